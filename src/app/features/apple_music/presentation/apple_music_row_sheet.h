#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"
#include "features/apple_music/data/apple_music_queue_hand_over.h"
#include <optional>

class AppleMusicSongSheets;
class StreamingRowModel;

// A page's own song sheet as the kit's song actions, so a page opens a row's
// sheet through the shared host with the row it shows: the song rides in the
// row's typed record (`AppleMusicRowRecord::queued`) and opens on the page's sheet.
class APP_EXPORT AppleMusicRowSheet final : public StreamingSongActions {
public:
    explicit AppleMusicRowSheet(AppleMusicSongSheets& sheets) : m_sheets(sheets) {}

    // The song a row's record carries; none for a row without one.
    static std::optional<AppleMusicQueueTrack> trackOf(const StreamingRow& row);

    QCoro::Task<Outcome<StreamingSongSheetAnswer>> openSongSheet(QPointer<QObject> page, StreamingRow row,
                                                                StreamingSongSheetPlace place) override;
    // A row of `model` (the list it stands in), through the shared host.
    static void open(StreamingSongActions& actions, QObject* page, StreamingRowModel* model, int index);

private:
    AppleMusicSongSheets& m_sheets;
};
