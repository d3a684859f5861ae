#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"

class KugouSongActions;

// A recently played Kugou song: the service's own sheet, offering the singer
// and album only with a name to look them up by, and Remove.
class APP_EXPORT KugouRecentSongActions final : public StreamingSongActions {
public:
    explicit KugouRecentSongActions(KugouSongActions& service) : m_service(service) {}

    QCoro::Task<Outcome<StreamingSongActionStep>> openRecentSong(QPointer<QObject> page, StreamingRecentSong song) override;

private:
    KugouSongActions& m_service;
};
