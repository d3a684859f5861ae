#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"
#include "features/kugou_music/data/kugou_row_record.h"

class KugouSongActions;

// Kugou's song sheet for any of its rows (a list's, a search hit's, a recent
// play's): the row's typed fields, the rest from its `KugouRowRecord`. A recent play
// offers the singer and album only with a name to look them up by, and Remove.
class APP_EXPORT KugouRecentSongActions final : public StreamingSongActions {
public:
    explicit KugouRecentSongActions(KugouSongActions& service) : m_service(service) {}

    // What the sheet reads of a row beyond its own fields: its typed record.
    static KugouRowRecord recordOf(const StreamingRow& row);

    QCoro::Task<Outcome<StreamingSongActionStep>> openRecentSong(QPointer<QObject> page, StreamingRecentSong song) override;
    StreamingSongSheetRequest songSheetRequest(const StreamingRow& row, StreamingSongSheetPlace place) const override;
    QCoro::Task<Outcome<StreamingSongSheetAnswer>> openSongSheet(QPointer<QObject> page, StreamingRow row,
                                                                StreamingSongSheetPlace place) override;

private:
    KugouSongActions& m_service;
};
