// The search page's row actions: plays, the pages a row opens, the song
// sheet and the album, playlist and singer sheets with their favourite and
// queue options.
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "features/kugou_music/application/kugou_name_lookup.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/data/kugou_row_record.h"
#include "features/kugou_music/presentation/kugou_account_check.h"
#include "features/kugou_music/presentation/kugou_mine_services.h"
#include "features/kugou_music/presentation/kugou_page_actions.h"
#include "features/kugou_music/presentation/kugou_search_page_controller.h"
#include "features/kugou_music/presentation/kugou_song_sheet.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "providers/music_provider.h"

namespace {
// The sheet answers with one of these ids, which runCollectionSheet compares to tell the two
// options apart.
const QString kKugouSearchMoreQueue = QStringLiteral("queue");
const QString kKugouSearchMoreFavorite = QStringLiteral("favorite");

// Names a kind inside the hints; a kind that is neither album nor playlist reads as singer.
QString kugouSearchWhat(const QString& kind) {
    return kind == u"album" ? QStringLiteral("专辑") : kind == u"playlist" ? QStringLiteral("歌单") : QStringLiteral("歌手");
}
}  // namespace

void KugouSearchPageController::openItem(int index) {
    const StreamingRow* shown = model()->rowAt(index);
    if (!shown) return;
    // Copied because shown points into the model, and the signals and tab change below may replace
    // its rows before the row is read again.
    const StreamingRow row = *shown;
    emit keyboardDismissAsked();
    const KugouRowRecord r = KugouRowRecord::of(row.record);
    // A row that leads to another tab leaves before the click report because selectTab sends its
    // own.
    if (r.kind == u"more") return openMoreTab(r.moreKind);
    reportClick(KugouBiPage::searchResult, Rules::elementOfKind(r.kind));
    if (r.kind != u"song") return openCollection(row);
    if (row.id.isEmpty()) return emit hint(QStringLiteral("歌曲信息缺失，暂时无法播放"));
    m_page->play(index);
}

// Opens the detail page for an album, playlist or singer row, passing on the id, name, cover and
// intro the result already holds. A row without an id gives a hint, and a kind outside these three
// does nothing.
void KugouSearchPageController::openCollection(const StreamingRow& row) {
    const KugouRowRecord r = KugouRowRecord::of(row.record);
    const QString& id = row.id;
    if (r.kind == u"album") {
        if (id.isEmpty()) return emit hint(QStringLiteral("专辑信息错误"));
        emit openRoute(QStringLiteral("KugouAlbumDetailPage"),
                       {{"albumId", id}, {"albumTitle", r.name}, {"albumImagePath", row.cover}, {"artistName", r.singer},
                        {"publishTime", r.publishTime}, {"qualityLabel", r.rawQuality}, {"intro", r.intro},
                        {"albumExtraId", QString()}});
    } else if (r.kind == u"playlist") {
        if (id.isEmpty()) return emit hint(QStringLiteral("歌单信息错误"));
        emit openRoute(QStringLiteral("KugouPlaylistDetailPage"),
                       {{"playlistId", id}, {"playlistExtraId", QString()}, {"playlistTitle", r.name}, {"coverUrl", row.cover},
                        {"intro", r.intro}, {"source", QStringLiteral("regular")}, {"songCount", 0}});
    } else if (r.kind == u"singer") {
        if (id.isEmpty()) return emit hint(QStringLiteral("歌手信息错误"));
        emit openRoute(QStringLiteral("KugouSingerDetailPage"),
                       {{"singerId", id}, {"singerName", r.name}, {"imageUrl", row.cover}, {"intro", r.intro}});
    }
}

QCoro::Task<Outcome<>> KugouSearchPageController::checkSignIn() { return m_account->signedIn(); }

QCoro::Task<Outcome<>> KugouSearchPageController::playList() {
    // The results have no Play All.
    co_return Outcome<>::failure(OutcomeKind::Unsupported);
}

// Plays one result. With m_keepQueuePlay set, only this track is sent; without it, or when the
// receipt says unsupported, runListPlay sends the song results as a list. Other failures are
// returned as they are, so a play that failed for another reason is not sent twice.
QCoro::Task<Outcome<>> KugouSearchPageController::playRow(StreamingRow row, int) {
    QPointer<KugouSearchPageController> self(this);
    if (!m_keepQueuePlay) co_return co_await runListPlay(row);
    // The micros give each request its own id, even for two taps on the same song.
    const qint64 micros = m_clock.uniqueWallMicros();
    const SearchPlayResult receipt =
        co_await m_keepQueuePlay(Rules::keepQueueItem(Rules::trackOf(row)),
                                 QStringLiteral("search_kugou_") + QString::number(micros), QStringLiteral("kugou"));
    // The controller may be gone after the await, and the fallback below runs on its members.
    if (!self) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    // A player that cannot keep its queue takes the song results as its list.
    if (receipt.isUnsupported()) co_return co_await runListPlay(row);
    co_return receipt.outcome();
}

// Sends the shown results as a track list that starts at the tapped one. Rules::listPlay gives
// both the tracks and the start index, so the two belong together. Without a device service the
// answer is NotConnected.
QCoro::Task<Outcome<>> KugouSearchPageController::runListPlay(StreamingRow row) {
    QPointer<KugouSearchPageController> self(this);
    KugouMusicDeviceControlService* device = m_services ? m_services->links().device : nullptr;
    if (!device) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    const Rules::ListPlay list = Rules::listPlay(model()->rows(), row);
    const KugouDeviceSource source{QStringLiteral("search"), QStringLiteral("search_song_") + m_keyword.trimmed(),
                                   QStringLiteral("搜索结果-单曲"), m_keyword};
    const auto reply = co_await device->playTrackList(list.tracks, list.startIndex, source);
    if (!self) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    co_return KugouMusicDeviceControlService::playAnswer(reply, QStringLiteral("歌曲播放失败"));
}

// Songs go through the list page's own sheet; albums, playlists and singers get
// runCollectionSheet, and the row that leads to another tab has no sheet. The row is passed by
// value, since the pointer into the model may not last beyond the first await.
void KugouSearchPageController::openItemMore(int index) {
    const StreamingRow* row = model()->rowAt(index);
    if (!row) return;
    emit keyboardDismissAsked();
    const QString kind = Rules::kindOf(*row);
    if (kind == u"song") m_page->openMore(index);
    else if (kind != u"more") Async::startDetached(runCollectionSheet(*row), "kugou search more sheet");
}

StreamingSongActions* KugouSearchPageController::songActions() const {
    return m_services ? m_services->sheetActions() : nullptr;
}

// Changes a copy, so the sheet's subtitle is the singer's name alone while the row in the list
// keeps its own.
StreamingRow KugouSearchPageController::sheetRow(StreamingRow song) const {
    song.subtitle = KugouRowRecord::of(song.record).singer.trimmed();
    return song;
}

// Follows the two choices that lead to a page. The singer comes from the sheet, as a song may have
// several and the sheet holds the one picked; other choices end here with nothing done.
QCoro::Task<> KugouSearchPageController::sheetAnswered(StreamingRow song, StreamingSongSheetAnswer answered) {
    KugouSongSheet* sheet = m_services ? m_services->links().sheet : nullptr;
    if (!sheet) co_return;
    if (answered.chosen == StreamingSongSheetChoice::kArtist) co_await openSongSinger(song, sheet->chosenSinger());
    else if (answered.chosen == StreamingSongSheetChoice::kAlbum) openSongAlbum(song);
}

void KugouSearchPageController::openSongAlbum(const StreamingRow& song) {
    const KugouPageActions::Opening opening = KugouPageActions::albumPageOfSong(song);
    if (opening.route.isEmpty()) return emit hint(opening.hint);
    emit openRoute(opening.route, opening.properties);
}

QCoro::Task<> KugouSearchPageController::openSongSinger(StreamingRow song, KugouSongSingerDto chosen) {
    QPointer<KugouSearchPageController> self(this);
    const KugouRowRecord r = KugouRowRecord::of(song.record);
    // An id or a name is enough to count as picked, and then all three values come from the chosen
    // singer. Picked by name alone, the lookup gets a blank id rather than the row's singerId,
    // which may belong to another singer of the song.
    const bool picked = !chosen.id.trimmed().isEmpty() || !chosen.name.trimmed().isEmpty();
    // Known by name only: the exact name among five hits, else the first with an id.
    const auto properties = co_await KugouNameLookup::singerPageOf(m_services ? m_services->links().home : nullptr,
                                                                   picked ? chosen.id : r.singerId,
                                                                   picked ? chosen.name : r.singer,
                                                                   picked ? chosen.imageUrl : QString());
    if (!self) co_return;
    if (!properties) co_return emit hint(QStringLiteral("歌手信息缺失，暂时无法打开"));
    emit openRoute(QStringLiteral("KugouSingerDetailPage"), *properties);
}

// Runs the sheet of an album, playlist or singer: read the favourite state, show the options, then
// act on the choice. The state has to come first because it decides the second option's label and
// icon. An await can outlast the controller, so self is tested before members are used again.
QCoro::Task<> KugouSearchPageController::runCollectionSheet(StreamingRow row) {
    QPointer<KugouSearchPageController> self(this);
    const KugouMineServices::Links links = m_services ? m_services->links() : KugouMineServices::Links{};
    if (!links.sheet) co_return;
    const KugouRowRecord r = KugouRowRecord::of(row.record);
    const QString& id = row.id;
    KugouFavoriteState state;
    if (!id.isEmpty() && links.favorites) {
        // The account is restored before the favourite state is asked for, as runFavorite does
        // before changing it.
        co_await m_account->restore();
        if (!self) co_return;
        const auto read = r.kind == u"album"      ? co_await links.favorites->fetchAlbumFavoriteState(id)
                          : r.kind == u"playlist" ? co_await links.favorites->fetchPlaylistFavoriteState(id)
                                                  : co_await links.favorites->fetchSingerFavoriteState(id);
        if (!self) co_return;
        // A state that cannot be read shows as not a favourite.
        if (read) state = *read;
    }
    QString subtitle = r.kind == u"album"      ? r.singer.trimmed()
                       : r.kind == u"playlist" ? r.author
                                               : QStringLiteral("歌手");
    // A blank singer or author falls back to the line the list shows.
    if (subtitle.isEmpty()) subtitle = row.subtitle;
    const QList<StreamingSongSheetOption> options{
        {kKugouSearchMoreQueue, QStringLiteral("添加到当前播放列表"), QStringLiteral("assets/images/svg/icon_kugou_add_play.svg")},
        state.isFavorite ? StreamingSongSheetOption{kKugouSearchMoreFavorite, QStringLiteral("取消收藏"),
                                                    QStringLiteral("assets/images/svg/icon_kugou_collection_yes.svg")}
                         : StreamingSongSheetOption{kKugouSearchMoreFavorite, QStringLiteral("收藏"),
                                                    QStringLiteral("assets/images/svg/icon_add_net_collection.svg")}};
    StreamingSongSheetRequest request{.title = row.title, .artist = subtitle, .artwork = row.cover, .options = options};
    const auto chosen = co_await links.sheet->showSongActionSheet(request);
    if (!self || !chosen.ok()) co_return;
    if (chosen.value() == kKugouSearchMoreQueue) co_await runAddToQueue(row);
    else if (chosen.value() == kKugouSearchMoreFavorite) toggleFavorite(row, state);
}

void KugouSearchPageController::toggleFavorite(const StreamingRow& row, const KugouFavoriteState& state) {
    if (row.id.isEmpty() || m_favoriteBusy) return;
    // Set before the task starts, so a second tap is dropped until runFavorite clears the flag.
    m_favoriteBusy = true;
    Async::startDetached(runFavorite(row, state), "kugou search favourite");
}

// Turns the favourite to the opposite of the state the sheet showed. While the controller lives,
// each way out must clear m_favoriteBusy, or toggleFavorite would ignore every later tap; when the
// controller is gone, the flag went with it.
QCoro::Task<> KugouSearchPageController::runFavorite(StreamingRow row, KugouFavoriteState state) {
    QPointer<KugouSearchPageController> self(this);
    KugouFavoriteOperations* favorites = m_services ? m_services->links().favorites : nullptr;
    if (!favorites) {
        m_favoriteBusy = false;
        co_return;
    }
    co_await m_account->restore();
    if (!self) co_return;
    const QString kind = Rules::kindOf(row);
    const QString& id = row.id;
    const bool wanted = !state.isFavorite;
    const auto changed =
        kind == u"album"
            ? co_await favorites->setAlbumFavorite(id, wanted, state.extraId,
                                                   {QStringLiteral("/search/album"), m_keyword, KugouBiPage::searchResult, m_requestId})
        : kind == u"playlist"
            ? co_await favorites->setPlaylistFavorite({QStringLiteral("/search/playlist"), m_keyword, KugouBiPage::searchResult, m_requestId},
                                                      wanted, state.extraId, id)
            : co_await favorites->setSingerFavorite(wanted, id);
    if (!self) co_return;
    m_favoriteBusy = false;
    if (changed) co_return;
    // Success is silent; a failure names the act and the kind, so an album that could not be
    // removed passes 取消收藏专辑失败 to failureText.
    emit hint(KugouPageActions::failureText(
        changed.failure(),
        (state.isFavorite ? QStringLiteral("取消收藏") : QStringLiteral("收藏")) + kugouSearchWhat(kind) + QStringLiteral("失败")));
}

QCoro::Task<> KugouSearchPageController::runAddToQueue(StreamingRow row) {
    QPointer<KugouSearchPageController> self(this);
    KugouMusicDeviceControlService* device = m_services ? m_services->links().device : nullptr;
    const KugouRowRecord r = KugouRowRecord::of(row.record);
    const QString& id = row.id;
    // Checked before the device, so a missing id is told to the user while a missing device
    // service ends quietly.
    if (id.isEmpty()) co_return emit hint(kugouSearchWhat(r.kind) + QStringLiteral("信息缺失，暂时无法添加"));
    if (!device) co_return;
    const QString name = r.name.isEmpty() ? row.title : r.name;
    const KugouDeviceCard card = r.kind == u"album"      ? KugouDeviceCard::album(id, name, r.singer, row.cover)
                                 : r.kind == u"playlist" ? KugouDeviceCard::playlist(id, name, row.cover)
                                                         : KugouDeviceCard::singer(id, name, {}, row.cover);
    const auto reply = co_await device->addCollectionToCurrentPlaylist(
        card, card.title, card.imageUrl, KugouDeviceSource{QStringLiteral("search"), {}, QStringLiteral("搜索结果"), {}});
    // Only a failure is spoken of. The self test comes first because emitting needs the
    // controller.
    if (self && !KugouMusicDeviceControlService::isSuccess(reply))
        emit hint(KugouMusicDeviceControlService::messageOf(reply, QStringLiteral("添加到当前播放失败")));
}
