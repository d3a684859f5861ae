#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"
#include "data/services/streaming/recent_song_actions.h"
#include <QCoroTask>

// What Kugou's song actions need of the service; every call answers "not
// available" until the service's client lands.
class APP_EXPORT KugouSongActions {
public:
    virtual ~KugouSongActions() = default;
    virtual QCoro::Task<Outcome<QString>> showSongActionSheet(StreamingSongSheetRequest request);
    // The same sheet, also saying the song's new favourite state after a favourite press the platform took.
    virtual QCoro::Task<Outcome<StreamingSongSheetAnswer>> showSongSheet(StreamingSongSheetRequest request);
    // The service finds the singer or album by the names a recent record carries.
    virtual QCoro::Task<Outcome<>> openSinger(QString songId, QString title, QString singerName);
    virtual QCoro::Task<Outcome<>> openAlbum(QString songId, QString title, QString albumName, QString singerName);
};
