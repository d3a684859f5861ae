#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/models/playback/current_playlist_item.h"
#include "data/services/streaming/streaming_unavailable.h"
#include <QCoroTask>
#include <QList>

// Plays one of the service's play-queue entries on the player through the service's own device control.
// Every method's default answers as a service that does not offer it
// ("not available", StreamingUnavailable), so the registry's shared default
// is a plain instance of this class.
class APP_EXPORT StreamingQueuePlayer {
public:
    virtual ~StreamingQueuePlayer() = default;

    // `songId` is the service's song id in the entry's path or URL as the service's track identity
    // reads it (empty when it has none); `window` is the loaded stretch of the queue, `position` the entry's
    // place in it: the service's control re-sends the queue context its app needs.
    virtual QCoro::Task<Outcome<>> play(CurrentPlaylistItem entry, QString songId, QList<CurrentPlaylistItem> window,
                                        int position) {
        Q_UNUSED(entry);
        Q_UNUSED(songId);
        Q_UNUSED(window);
        Q_UNUSED(position);
        co_return StreamingUnavailable::failure();
    }
};
