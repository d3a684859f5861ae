#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"

class QqMusicSongSheets;

// A recently played QQ Music song opens QQ Music's own song sheet; its album
// and singer pages are not there yet.
class APP_EXPORT QqMusicRecentSongActions final : public StreamingSongActions {
public:
    explicit QqMusicRecentSongActions(QqMusicSongSheets& sheets) : m_sheets(sheets) {}
    QCoro::Task<Outcome<StreamingSongActionStep>> openRecentSong(QPointer<QObject> page, StreamingRecentSong song) override;

private:
    QqMusicSongSheets& m_sheets;
};
