#pragma once
#include "app_export.h"
#include "data/models/streaming/third_party_music_info.h"
#include <QJsonObject>

class PlaybackRules;
struct MusicModel;

// Applies a device-player metadata frame ("hirdPartyMusicTypeVSN"): the
// local player's full description of what it plays. Confirms or replaces the
// library track a play command showed, tells a new track from a replay and
// keeps the richer of two descriptions of the same track.
class APP_EXPORT DevicePlayerFrameHandler {
public:
    static constexpr qint64 kDuplicateWindowMs = 2'000;
    static constexpr double kNearEndPercent = 95;

    explicit DevicePlayerFrameHandler(PlaybackRules& rules) : m_rules(rules) {}

    // `isFallback`: a streaming-app frame that only announced the local player.
    void handle(const QJsonObject& frame, bool isFallback = false);

    // A CD reports no audio parameters; it always is 44.1 kHz, 2 channels, 16 bit.
    static ThirdPartyMusicInfo withCdDefaults(ThirdPartyMusicInfo info);
    static bool matchesWeakVsnInfo(const ThirdPartyMusicInfo& info, const MusicModel& local);

private:
    bool clearCurrentLocalMusicIfDifferent(const ThirdPartyMusicInfo& info);

    PlaybackRules& m_rules;
};
