#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"
#include "features/kugou_music/data/kugou_row_record.h"

class KugouSongActions;

// Kugou's song sheet for any of its rows (a list's, a search hit's, a recent
// play's): the row's typed fields, the rest from its record. A recent play
// offers the singer and album only with a name to look them up by, and Remove.
class APP_EXPORT KugouRecentSongActions final : public StreamingSongActions {
public:
    // The record's keys the sheet reads besides the row's own fields.
    struct RecordKeys {
        static inline const QString album = QStringLiteral("album");
        static inline const QString albumId = QStringLiteral("albumId");
        static inline const QString singerId = QStringLiteral("singerId");
        static inline const QString extraId = QStringLiteral("extraId");
        // Optional: whether the singer and album entries open anything (default: the singer
        // always, with "未知歌手" for a row without one; the album with an album id).
        static inline const QString offersArtist = QStringLiteral("offersArtist");
        static inline const QString offersAlbum = QStringLiteral("offersAlbum");
        // The Remove entry's label where the list offers it (default: the recent list's).
        static inline const QString removeLabel = QStringLiteral("removeLabel");
    };

    explicit KugouRecentSongActions(KugouSongActions& service) : m_service(service) {}

    // What the sheet reads of a row beyond its own fields: its typed record (or the same fields of a map).
    static KugouRowRecord recordOf(const StreamingRow& row);

    QCoro::Task<Outcome<StreamingSongActionStep>> openRecentSong(QPointer<QObject> page, StreamingRecentSong song) override;
    StreamingSongSheetRequest songSheetRequest(const StreamingRow& row, StreamingSongSheetPlace place) const override;
    QCoro::Task<Outcome<StreamingSongSheetAnswer>> openSongSheet(QPointer<QObject> page, StreamingRow row,
                                                                StreamingSongSheetPlace place) override;

private:
    KugouSongActions& m_service;
};
