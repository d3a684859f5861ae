#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"

class AppleMusicSongActions;

// A recently played Apple Music song: the service's entries in the page's
// menu (library, playlist, queue, artist, album), each run through the service.
class APP_EXPORT AppleMusicRecentSongActions final : public StreamingSongActions {
public:
    explicit AppleMusicRecentSongActions(AppleMusicSongActions& service) : m_service(service) {}

    QCoro::Task<Outcome<StreamingSongActionStep>> openRecentSong(QPointer<QObject> page, StreamingRecentSong song) override;
    QCoro::Task<Outcome<StreamingSongActionStep>> chooseRecentEntry(QPointer<QObject> page, StreamingRecentSong song,
                                                                    QString key) override;

private:
    AppleMusicSongActions& m_service;
};
