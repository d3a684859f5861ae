/*
 * Opens a row's song sheet through the service's song actions and carries a changed favourite back
 * to the list. The row travels by value and the list by guarded pointer, since both are used after
 * the wait; the actions are held by reference and must outlive the call.
 */
#include "presentation/widgets/streaming/streaming_song_sheet_host.h"
#include "core/log/log_categories.h"
#include "presentation/widgets/streaming/streaming_row_model.h"

StreamingSongSheetRequest StreamingSongSheetHost::requestFor(const StreamingSongActions& actions, const StreamingRow& row,
                                                             StreamingSongSheetPlace place) {
    return actions.songSheetRequest(row, place);
}

QCoro::Task<Outcome<StreamingSongSheetAnswer>> StreamingSongSheetHost::open(StreamingSongActions& actions,
                                                                            QPointer<QObject> page, StreamingRow row,
                                                                            QPointer<StreamingRowModel> model,
                                                                            StreamingSongSheetPlace place) {
    const Outcome<StreamingSongSheetAnswer> answer = co_await actions.openSongSheet(page, row, place);
    if (!answer.ok()) co_return answer;
    // Tests whether the sheet reported a favourite state at all, so a song that stopped being a
    // favourite passes too.
    if (answer->favourite && model) {
        // Found again by id: the list may have paged or reloaded while the sheet was open.
        const int index = model->indexOfId(row.id);
        qCDebug(lcStreaming).noquote() << QStringLiteral("[StreamingSongSheet] song %1 is %2 a favourite now")
                                              .arg(row.id, *answer->favourite ? u""_qs : u"not "_qs);
        // The row may have left the list meanwhile; the answer is returned all the same.
        if (index >= 0) model->setFavourite(index, *answer->favourite);
    }
    co_return answer;
}
