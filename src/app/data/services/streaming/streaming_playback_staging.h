#pragma once
#include "app_export.h"
#include <QString>

struct MusicModel;

// What a hand-over outside the search marks on the playback state: the song
// shows as preparing under its request id, and a refusal fails it later. The
// root keeps one over its playback rules.
class APP_EXPORT StreamingPlaybackStaging {
public:
    virtual ~StreamingPlaybackStaging() = default;
    virtual void stage(const MusicModel& song, const QString& songId, const QString& requestId) = 0;
    virtual void deferFailure(const QString& songId, const QString& message, const QString& requestId) = 0;
};
