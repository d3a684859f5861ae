#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"
#include <QObject>
#include <QVariant>

class NetEaseSongActions;

// What a NetEase row's sheet knows beyond the row (its `record`): the album it
// names, and whether the artist entry stands without an artist's text.
struct NetEaseSheetRecord {
    Q_GADGET

public:
    bool operator==(const NetEaseSheetRecord&) const = default;

    QString album;
    bool offersArtist = false;
};

// A recently played NetEase Cloud Music song: the service's own sheet with
// artist, album and Remove added, and the pages those lead to. Every NetEase
// row's sheet (the hub's, the search's) opens through it, so it knows the
// song's favourite state.
class APP_EXPORT NeteaseRecentSongActions final : public StreamingSongActions {
public:
    explicit NeteaseRecentSongActions(NetEaseSongActions& service) : m_service(service) {}

    QCoro::Task<Outcome<StreamingSongActionStep>> openRecentSong(QPointer<QObject> page, StreamingRecentSong song) override;
    // A NetEase row: its record may name the album; the album entry is always offered (found by its texts),
    // the artist entry too when the record says so (`offersArtist`), else only with an artist to show.
    StreamingSongSheetRequest songSheetRequest(const StreamingRow& row, StreamingSongSheetPlace place) const override;
    QCoro::Task<Outcome<StreamingSongSheetAnswer>> openSongSheet(QPointer<QObject> page, StreamingRow row,
                                                                StreamingSongSheetPlace place) override;

    // A row's record that offers the artist entry even without an artist's text.
    static QVariant recordOfferingArtist(const QString& album = {});

private:
    NetEaseSongActions& m_service;
};
