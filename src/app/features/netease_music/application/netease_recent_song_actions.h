#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"

class NetEaseSongActions;

// A recently played NetEase Cloud Music song: the service's own sheet with
// artist, album and Remove added, and the pages those lead to.
class APP_EXPORT NeteaseRecentSongActions final : public StreamingSongActions {
public:
    explicit NeteaseRecentSongActions(NetEaseSongActions& service) : m_service(service) {}

    QCoro::Task<Outcome<StreamingSongActionStep>> openRecentSong(QPointer<QObject> page, StreamingRecentSong song) override;

private:
    NetEaseSongActions& m_service;
};
