/*
 * Turns the song maps an opener hands over into one finished page of rows, and lets a single row
 * be played or its sheet opened. chartRows packs the whole song into each row's record up front,
 * so playRow reads it back from the row and needs neither the index nor a second lookup. The
 * screens object found through the opening supplies the clients; without it the rows still build,
 * but playing a row ends as NotConnected.
 */
#include "features/apple_music/presentation/apple_music_chart_list.h"
#include "features/apple_music/data/apple_music_clients.h"
#include "features/apple_music/data/apple_music_device_hand_over.h"
#include "features/apple_music/data/apple_music_row_record.h"
#include "features/apple_music/presentation/apple_music_detail_page_controller.h"
#include "features/apple_music/presentation/apple_music_list_road.h"
#include "features/apple_music/presentation/apple_music_screens.h"
#include "features/apple_music/presentation/apple_music_song_actions_controller.h"
#include "presentation/widgets/streaming/streaming_list_controller.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include <QJsonObject>

namespace AppleMusicChartList {
namespace {
// May be null, so callers test it before reading the clients from it.
AppleMusicScreens* screensOf(const StreamingListOpening& opening) { return opening.servicesOf<AppleMusicScreens>(); }

// The chart's songs as rows: title, subtitle, a web cover, and the record's letter, song and queued track.
QList<StreamingRow> chartRows(const QVariantList& songs) {
    QList<StreamingRow> rows;
    for (const QVariant& map : songs) {
        const AppleMusicItem s = AppleMusicItem::fromJson(QJsonObject::fromVariantMap(map.toMap()));
        const QString title = s.title.trimmed();
        const QString cover = s.artworkUrl.trimmed();
        // Any other address leaves the cover empty, and the record's letter is there to stand in
        // for it.
        const bool web = cover.startsWith(u"https://") || cover.startsWith(u"http://");
        StreamingRow row;
        row.id = s.id;
        row.title = s.title;
        row.subtitle = s.subtitle.trimmed().isEmpty() ? QString() : s.subtitle;
        row.cover = web ? cover : QString();
        AppleMusicRowRecord record;
        record.letter = title.isEmpty() ? QStringLiteral("\u266A") : title.left(1);
        record.item = s;
        record.queued = AppleMusicDeviceHandOver::queueTrackOf(s, s.subtitle);
        row.record = QVariant::fromValue(record);
        rows << row;
    }
    return rows;
}
}  // namespace

std::vector<std::unique_ptr<StreamingPageSource>> sources(const StreamingListOpening& opening) {
    // The chart comes whole from its opener: its one page is what was handed over.
    std::vector<std::unique_ptr<StreamingPageSource>> pages;
    // The lambda owns its copy of the rows, so the page can be answered after the opening is gone.
    // It ignores the index, and the false says that no page follows.
    pages.push_back(std::make_unique<AppleMusicPageSource>(
        [rows = chartRows(opening.values<AppleMusicChartGiven>().songs)](int) -> QCoro::Task<Outcome<StreamingPage>> {
            co_return Outcome<StreamingPage>::success(StreamingPage{rows, false});
        }));
    return pages;
}

QCoro::Task<Outcome<>> checkSignIn(StreamingListOpening opening) {
    AppleMusicScreens* screens = screensOf(opening);
    return AppleMusicListRoad::checkSignIn(screens ? screens->clients() : nullptr);
}

QCoro::Task<Outcome<>> playRow(StreamingListOpening opening, StreamingRow row, int) {
    AppleMusicScreens* screens = screensOf(opening);
    AppleMusicClients* clients = screens ? screens->clients() : nullptr;
    if (!clients) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    const std::optional<AppleMusicRowRecord> record = AppleMusicRowRecord::of(row);
    // A row that carries no song has nothing to play and ends as Cancelled; this test also guards
    // the dereference below.
    if (!record || !record->item) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    // The record is a local of the coroutine, so the item stays valid while the player's reply is
    // awaited.
    const auto reply = co_await clients->deviceControl.playSingleFromItem(*record->item);
    co_return AppleMusicListRoad::playAnswer(reply, AppleMusicDetailPageController::kPlayFailed);
}

StreamingListAside attach(StreamingListPage& list, const StreamingListOpening& opening) {
    AppleMusicScreens* screens = screensOf(opening);
    // The opening's owner is the parent and so deletes the sheet; the AppleMusicRowSheet returned
    // below is built on a reference to it.
    auto* sheet = new AppleMusicSongActionsController(opening.owner);
    if (screens) screens->attachSheet(*sheet);
    // With the sheet as context object, the connection ends when either the list or the sheet is
    // destroyed.
    QObject::connect(&list, &StreamingListPage::said, sheet, [sheet](const QString& text) { sheet->showSnack(false, text); });
    AppleMusicListRoad::useMarks(list, screens, &list);
    return {sheet, std::make_shared<AppleMusicRowSheet>(*sheet)};
}
}  // namespace AppleMusicChartList
#include "moc_apple_music_chart_list.cpp"
