#pragma once
#include "app_export.h"

struct MusicModel;

// When two descriptions of a library track name the same song: used to keep a
// just-started track against late answers and to keep a precise CUE/ISO
// identity against a weak one. Pure.
class APP_EXPORT LocalTrackMatch {
public:
    static constexpr qint64 kDurationToleranceMs = 2000;

    // Same display title, compatible artists (unknown-artist labels match
    // anything), durations within 2 s or unknown.
    static bool matchesWeakMetadata(const MusicModel& a, const MusicModel& b);
    // Same display title, equal artists when both are given, durations within 2 s or unknown.
    static bool matchesTrackMetadata(const MusicModel& a, const MusicModel& b);
    // Does an HTTP answer describe the track the user just started?
    static bool matchesPendingSelection(const MusicModel& selection, const MusicModel& incoming);
};
