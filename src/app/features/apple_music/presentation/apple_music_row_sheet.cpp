/*
 * Opens the song sheet for a list row by way of the shared sheet host. The static open takes the
 * row out of the model and passes it to the host along with the song actions; the override here
 * then reads the queue track from the row's record and opens the sheet on it.
 */
#include "features/apple_music/presentation/apple_music_row_sheet.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/streaming/streaming_unavailable.h"
#include "features/apple_music/application/apple_music_song_sheets.h"
#include "features/apple_music/presentation/apple_music_row_record.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "presentation/widgets/streaming/streaming_song_sheet_host.h"

// Gives nothing both for a row without an Apple Music record and for a record whose song was never
// filled in.
std::optional<AppleMusicQueueTrack> AppleMusicRowSheet::trackOf(const StreamingRow& row) {
    const std::optional<AppleMusicRowRecord> record = AppleMusicRowRecord::of(row);
    return record ? record->queued : std::nullopt;
}

QCoro::Task<Outcome<StreamingSongSheetAnswer>> AppleMusicRowSheet::openSongSheet(QPointer<QObject>, StreamingRow row,
                                                                                 StreamingSongSheetPlace) {
    const std::optional<AppleMusicQueueTrack> track = trackOf(row);
    if (!track) co_return StreamingUnavailable::failure();
    m_sheets.openSheet(*track);
    co_return StreamingSongSheetAnswer{};
}

void AppleMusicRowSheet::open(StreamingSongActions& actions, QObject* page, StreamingRowModel* model, int index) {
    // A missing model or an index with no row ends quietly, before any task starts.
    if (!model || !model->rowAt(index)) return;
    // The lambda captures nothing and takes all it needs as parameters, which live in the
    // coroutine frame once this call has returned. The page and model travel as guarded pointers,
    // the actions as a plain reference that must outlive the task.
    Async::startDetached(
        [](StreamingSongActions& actions, QPointer<QObject> page, StreamingRow row,
           QPointer<StreamingRowModel> model) -> QCoro::Task<> {
            const auto answer = co_await StreamingSongSheetHost::open(actions, page, std::move(row), model);
            if (!answer.ok()) qCDebug(lcStreaming).noquote() << QStringLiteral("[AppleMusicRowSheet] no sheet for the row");
        }(actions, page, model->rowValue(index), model),
        "apple music row sheet");
}
