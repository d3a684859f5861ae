#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"
#include "data/services/streaming/recent_song_actions.h"
#include "features/netease_music/data/netease_queue_hand_over.h"
#include <QCoroTask>

// What NetEase Cloud Music's song actions need of the service; every call
// answers "not available" until the service's client lands.
class APP_EXPORT NetEaseSongActions {
public:
    virtual ~NetEaseSongActions() = default;
    // The service's song sheet: the caller's entry the user chose, or empty, and the song's
    // favourite state when a like press changed it.
    virtual QCoro::Task<Outcome<StreamingSongSheetAnswer>> showSongSheet(StreamingSongSheetRequest request);
    // The same sheet for callers that only follow the chosen entry.
    QCoro::Task<Outcome<QString>> showSongActionSheet(StreamingSongSheetRequest request);
    virtual QCoro::Task<Outcome<>> openArtist(NetEaseQueueCard card);
    virtual QCoro::Task<Outcome<>> openAlbum(NetEaseQueueCard card);
};
