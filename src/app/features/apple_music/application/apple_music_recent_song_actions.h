#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"

class AppleMusicSongActions;
struct AppleMusicItem;
class AppleMusicSongSheets;

// A recently played Apple Music song: the service's entries (library,
// playlist, queue, artist, album) in the window's Apple Music sheet, else in
// the page's menu, each run through the service.
class APP_EXPORT AppleMusicRecentSongActions final : public StreamingSongActions {
public:
    explicit AppleMusicRecentSongActions(AppleMusicSongActions& service, AppleMusicSongSheets* sheets = nullptr)
        : m_service(service), m_sheets(sheets) {}

    QCoro::Task<Outcome<StreamingSongActionStep>> openRecentSong(QPointer<QObject> page, StreamingRecentSong song) override;
    QCoro::Task<Outcome<StreamingSongActionStep>> chooseRecentEntry(QPointer<QObject> page, StreamingRecentSong song,
                                                                    QString key) override;
    // A song item as an Apple Music row; its typed record holds the item and the song whole.
    static StreamingRow rowOf(const AppleMusicItem& song);
    // The window's sheet, its entries running themselves (their outcome in its snack bar). The row's
    // typed record carries the song whole; a global search hit's map record is the item.
    QCoro::Task<Outcome<StreamingSongSheetAnswer>> openSongSheet(QPointer<QObject> page, StreamingRow row,
                                                                StreamingSongSheetPlace place) override;

private:
    AppleMusicSongActions& m_service;
    AppleMusicSongSheets* m_sheets;
};
