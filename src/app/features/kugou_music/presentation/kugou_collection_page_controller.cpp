/*
 * Drives the detail page of one Kugou playlist or album, with `isPlaylist()` choosing between the
 * two wherever they differ. The shared list page asks `fetchPage` for rows and hands plays and the
 * song sheet's answers back to this controller, which turns them into device calls, routes, hints
 * and toasts. The extra facts of a song travel in the row's `record`, written when a page is read
 * and decoded again when the song is played, opened or removed. Work that waits runs as coroutines
 * holding a `QPointer` to the page, tested after an await before members are touched again.
 * Services are looked up through `m_services` when needed, so a page without them refuses, hints
 * or does nothing. `start()` begins the reads, so the id, source and services have to be set
 * before it.
 */
#include "features/kugou_music/presentation/kugou_collection_page_controller.h"
#include "presentation/widgets/app_clock.h"
#include "features/kugou_music/presentation/kugou_cover_palette.h"
#include "features/kugou_music/presentation/kugou_account_check.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "data/services/streaming/recent_song_actions.h"
#include "domain/playback/playback_rules.h"
#include "features/kugou_music/application/kugou_name_lookup.h"
#include "features/kugou_music/application/kugou_recent_song_actions.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_bi_report_service.h"
#include "features/kugou_music/data/kugou_catalogue_service.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/data/kugou_device_track_factories.h"
#include "features/kugou_music/data/kugou_favorite_operations.h"
#include "features/kugou_music/data/kugou_mine_account_service.h"
#include "features/kugou_music/data/kugou_music_home_service.h"
#include "features/kugou_music/data/kugou_row_record.h"
#include "features/kugou_music/presentation/kugou_mine_services.h"
#include "features/kugou_music/presentation/kugou_page_actions.h"
#include "features/kugou_music/presentation/kugou_list_rows.h"
#include "features/kugou_music/presentation/kugou_song_sheet.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "providers/music_provider.h"

namespace {
// Compared with `m_source`: a playlist with this source can be renamed and deleted, and its songs
// removed.
const QString kKugouSelfBuilt = QStringLiteral("selfBuilt");
// Keys of the "more" sheet's options. `runMore` puts them in the request and compares the answer
// with them, so the two uses have to stay in step.
const QString kKugouMoreQueue = QStringLiteral("queue");
const QString kKugouMoreFavorite = QStringLiteral("favorite");
const QString kKugouMoreRename = QStringLiteral("rename");
const QString kKugouMoreDelete = QStringLiteral("delete");

// Turns a failed rename or delete into the text key that `toastKey` carries; both mutations share
// this one table.
QString kugouMutationKey(KugouPlaylistMutationErrorCode code) {
    switch (code) {
    case KugouPlaylistMutationErrorCode::invalidPlaylistId: return QStringLiteral("kugouPlaylistIdInvalid");
    case KugouPlaylistMutationErrorCode::emptyPlaylistName: return QStringLiteral("kugouPlaylistNameRequired");
    case KugouPlaylistMutationErrorCode::loginRequired: return QStringLiteral("kugouLoginRequired");
    case KugouPlaylistMutationErrorCode::invalidPlaylistExtraId: return QStringLiteral("kugouPlaylistDeleteIdInvalid");
    case KugouPlaylistMutationErrorCode::renameFailed: return QStringLiteral("kugouPlaylistRenameFailed");
    case KugouPlaylistMutationErrorCode::deleteFailed: return QStringLiteral("kugouPlaylistDeleteFailed");
    }
    // Reached when the code matches none of the cases above, so the caller still has a key to
    // show.
    return QStringLiteral("kugouPlaylistRenameFailed");
}

// The data layer refuses a removal with one of these texts.
QString kugouRemovalKey(const QString& message) {
    // The match is on a part of the message, so words around the phrase do no harm. The first hit
    // decides, and a message with none of the phrases ends as the general removal failure.
    if (message.contains(QStringLiteral("请先登录"))) return QStringLiteral("kugouLoginRequired");
    if (message.contains(QStringLiteral("歌曲关联信息缺失"))) return QStringLiteral("kugouPlaylistSongExtraIdMissing");
    if (message.contains(QStringLiteral("歌曲信息缺失"))) return QStringLiteral("kugouPlaylistSongInvalid");
    if (message.contains(QStringLiteral("歌单信息缺失"))) return QStringLiteral("kugouPlaylistIdInvalid");
    return QStringLiteral("kugouRemoveSongFromPlaylistFailed");
}
}  // namespace


KugouCollectionPageController::KugouCollectionPageController(QObject* parent)
    : KugouCollectionPageController(AppClock::forPages(), parent) {}

// The list page, palette and account check are children of this object, so Qt deletes them with
// it. That keeps the bare `this` in the source's callback and in the connections below within the
// page's life.
KugouCollectionPageController::KugouCollectionPageController(Clock& clock, QObject* parent)
    : QObject(parent),
      m_list(new StreamingListPage(clock, *this,
                                   std::make_unique<KugouListSource>(kAlbumPageSize, [this](int index) { return fetchPage(index); }),
                                   this)),
      m_palette(new KugouCoverPalette(this)),
      m_account(new KugouAccountCheck(this)) {
    connect(m_palette, &KugouCoverPalette::changed, this, &KugouCollectionPageController::headerColorsChanged);
    connect(m_list, &StreamingListPage::said, this, &KugouCollectionPageController::hint);
    // The list does not navigate by itself; its wish for a sign-in becomes a route here.
    connect(m_list, &StreamingListPage::signInAsked, this, [this] {
        emit openRoute(QStringLiteral("KugouLoginPage"), {});
    });
}

// The palette has to get the same source as the page, as the header's colours come from it.
void KugouCollectionPageController::setArtwork(CoverArtworkSource* artwork) {
    if (m_artwork == artwork) return;
    m_artwork = artwork;
    m_palette->useSource(artwork);
    emit changed();
}

QList<QColor> KugouCollectionPageController::headerColors() const { return m_palette->colors(); }

KugouCollectionPageController::~KugouCollectionPageController() = default;

StreamingRowModel* KugouCollectionPageController::model() const { return m_list->rows(); }

// The account check takes its sign-in service from here and loses it again when the services are
// set to null. Nothing is read at this point; that waits for `start()` or `reload()`.
void KugouCollectionPageController::setServices(KugouMineServices* services) {
    if (m_services == services) return;
    m_services = services;
    m_account->useAuth(services ? services->links().auth : nullptr);
    emit changed();
}

void KugouCollectionPageController::setMusic(MusicProvider* music) {
    if (m_music == music) return;
    m_music = music;
    KugouListMarks::follow(*m_list, music, this);
    emit changed();
}

// `textsChanged` does more than refresh the labels: once `start()` has run, it also makes the
// palette look at the cover again.
void KugouCollectionPageController::setTitle(const QString& title) {
    if (m_title == title) return;
    m_title = title;
    emit textsChanged();
}

// A playlist's title is given as it stands, blank or not. An album's is trimmed and has a
// fallback, and the device cards, the sheet and the album rows all use this result.
QString KugouCollectionPageController::displayTitle() const {
    if (isPlaylist()) return m_title;
    return m_title.trimmed().isEmpty() ? QStringLiteral("专辑详情") : m_title.trimmed();
}

QString KugouCollectionPageController::displayArtist() const {
    return m_artist.trimmed().isEmpty() ? QStringLiteral("未知歌手") : m_artist.trimmed();
}

QString KugouCollectionPageController::emptyText() const {
    return isPlaylist() ? QStringLiteral("暂无歌曲") : QStringLiteral("专辑暂无歌曲");
}


QString KugouCollectionPageController::albumQualityLabel(const QString& raw) { return KugouPageActions::albumQualityLabel(raw); }

// Takes a loaded value only when it has text, so a sparse answer can't wipe what the page was
// opened with. With "Blue" held, a loaded "  " leaves "Blue", and " Red " makes it "Red". It
// writes to whatever string it is handed, so `openAlbumOf` uses it on its locals too.
void KugouCollectionPageController::merge(QString& into, const QString& loaded) const {
    if (!loaded.trimmed().isEmpty()) into = loaded.trimmed();
}

// Meant to run once the page's properties are in place. The list, the favourite state and the
// exposure report then go their own ways, and none waits for another.
void KugouCollectionPageController::start() {
    // The header follows the cover from now on, a loaded one included.
    m_palette->follow(paletteCover());
    connect(this, &KugouCollectionPageController::textsChanged, m_palette, [this] { m_palette->follow(paletteCover()); });
    // An album opened with an extra id shows as a favourite at once, and the id is kept for a
    // later un-favourite. The state read started below may still replace both.
    if (!isPlaylist() && !m_extraId.trimmed().isEmpty()) {
        m_favoriteExtraId = m_extraId.trimmed();
        m_favorite = true;
        emit favoriteChanged();
    }
    m_list->reload();
    if (showFavoriteActions()) Async::startDetached(runFavoriteState(), "kugou collection favourite state");
    if (KugouBiReportService* bi = m_services ? m_services->links().bi : nullptr) {
        // A playlist with the source "regular" counts as a playlist detail, and one with a
        // different source as a user playlist.
        const KugouBiPage page = !isPlaylist()                        ? KugouBiPage::albumDetail
                                 : m_source == QLatin1String("regular") ? KugouBiPage::playlistDetail
                                                                        : KugouBiPage::userPlaylist;
        // The service and page are parameters, not captures. A coroutine's parameters are copied
        // into its frame, while captures would live in the lambda object, which is gone after this
        // statement even if the report is still waiting.
        Async::startDetached([](KugouBiReportService* reports, KugouBiPage p) -> QCoro::Task<> {
            co_await reports->reportPageExposure(p);
        }(bi, page), "kugou collection exposure");
    }
}

// Repeats the reads of `start()` without a second palette connection or exposure report.
void KugouCollectionPageController::reload() {
    m_list->reload();
    if (showFavoriteActions()) Async::startDetached(runFavoriteState(), "kugou collection favourite state");
}

// Reads one page for the list, with `index` counted from zero. A blank id or absent catalogue is
// refused before anything is sent. The links are copied first, so the code after an await does not
// go through `m_services` again.
QCoro::Task<Outcome<StreamingPage>> KugouCollectionPageController::fetchPage(int index) {
    QPointer<KugouCollectionPageController> self(this);
    const KugouMineServices::Links links = m_services ? m_services->links() : KugouMineServices::Links{};
    const QString id = m_id.trimmed();
    if (id.isEmpty() || !links.catalogue)
        co_return Outcome<StreamingPage>::failure(OutcomeKind::Refused,
                                                  isPlaylist() ? QStringLiteral("歌单ID无效") : QStringLiteral("专辑信息错误"));
    // Every page but a short last one is full, so the rows held are the pages before this one.
    const int offset = index * pageSize();
    // The services that read by page count from 1, so index 2 asks for page 3.
    const int page = index + 1;
    // The order in force when the read began. It is compared with `m_sort` after the await, so an
    // answer in the old order is not mixed into a list that has since been re-sorted.
    const int sort = m_sort;
    StreamingPage out;
    // Builds a row for each song, dropping none, so the row count stays equal to the songs
    // received; the numbering and the `hasMore` test below lean on that. A song without a name
    // shows as "-".
    const auto add = [&](const QString& songId, const QString& name, const QString& singer, const QString& singerId,
                         const QString& album, const QString& albumId, const QString& cover, const QString& quality,
                         qint64 duration, const QString& extra) {
        // The raw quality is kept beside the label shown on the row, because `playRow` has to hand
        // the raw value to the device. The number runs on across pages and is padded to two
        // digits: with offset 30 and four rows already added the next is "35", the very first is
        // "01", and a hundredth is simply "100".
        const KugouRowRecord record{.singer = singer.trimmed(),
                                    .singerId = singerId.trimmed(),
                                    .album = album.trimmed(),
                                    .albumId = albumId.trimmed(),
                                    .rawQuality = quality,
                                    .duration = duration,
                                    .extraId = extra.trimmed(),
                                    .number = QStringLiteral("%1").arg(offset + out.rows.size() + 1, 2, 10, QChar('0'))};
        out.rows << StreamingRow{.id = songId.trimmed(),
                                 .title = name.trimmed().isEmpty() ? QStringLiteral("-") : name.trimmed(),
                                 .subtitle = record.singer,
                                 .cover = cover.trimmed(),
                                 .quality = albumQualityLabel(quality),
                                 .record = record.toVariant()};
    };
    if (!isPlaylist()) {
        const auto read = co_await links.catalogue->fetchAlbumDetail(id, page);
        if (!self || sort != m_sort) co_return Outcome<StreamingPage>::failure(OutcomeKind::Cancelled);
        if (!read) co_return Outcome<StreamingPage>(read.failure());
        // The header is filled before the rows are built, because the album rows below take their
        // title and cover from it. A blank field in the answer leaves the present value alone.
        merge(m_title, read->albumName);
        merge(m_cover, read->coverUrl);
        merge(m_artist, read->singerName);
        merge(m_intro, read->intro);
        merge(m_quality, read->qualityLabel);
        merge(m_publishTime, read->publishTime);
        merge(m_singerId, read->singerId);
        merge(m_singerImage, read->singerImage);
        emit textsChanged();
        // An extra id in the answer marks the album as a favourite. A blank one changes nothing,
        // so it does not undo what is already known.
        if (!read->albumExtraId.trimmed().isEmpty()) {
            m_favoriteExtraId = read->albumExtraId.trimmed();
            m_favorite = true;
            emit favoriteChanged();
        }
        // Album songs bring no album, cover, duration or extra id of their own here, so the page's
        // title, id and cover stand in, with a duration of 0. The singer id is that of the first
        // singer listed, or empty when there is none.
        for (const KugouAlbumSongDto& s : read->songs)
            add(s.songId, s.songName, s.singerName, s.singers.isEmpty() ? QString() : s.singers.first().id, displayTitle(), id,
                m_cover, s.qualityLabel, 0, {});
        // A full page means there may be another, and a shorter one ends the list.
        out.hasMore = read->songs.size() >= kAlbumPageSize;
        co_return Outcome<StreamingPage>::success(std::move(out));
    }
    const bool regular = m_source == QLatin1String("regular");
    // A regular playlist is read by row offset and in the chosen order. The others are read by
    // page number and take no order, but need to be told whether the playlist is the user's own.
    const auto read = regular ? co_await links.catalogue->fetchPlaylistSongs(offset, id, sort)
                              : co_await links.catalogue->fetchFavoritePlaylistSongs(
                                    page, id, m_source == kKugouSelfBuilt ? QStringLiteral("self") : QStringLiteral("other"));
    if (!self || sort != m_sort) co_return Outcome<StreamingPage>::failure(OutcomeKind::Cancelled);
    if (!read) co_return Outcome<StreamingPage>(read.failure());
    for (const KugouPlaylistSongDto& s : *read)
        add(s.songId, s.songName, s.singerName, s.singerId, s.albumName, s.albumId, s.coverUrl, s.qualityLabel, s.duration,
            s.extraId);
    const int held = offset + int(out.rows.size());
    // Regular playlists, and those with no known count, go on while pages come back full.
    // Otherwise the known count decides: with 45 songs, an offset of 30 and 15 rows read, `held`
    // is 45 and the list ends. The empty test stops the paging when the count promises more songs
    // than the service returns.
    out.hasMore = regular || m_songCount <= 0 ? read->size() >= kPlaylistPageSize : held < m_songCount && !read->isEmpty();
    co_return Outcome<StreamingPage>::success(std::move(out));
}

// The account is restored before the question is asked. If the read fails, the flag and extra id
// stay as they were.
QCoro::Task<> KugouCollectionPageController::runFavoriteState() {
    QPointer<KugouCollectionPageController> self(this);
    KugouFavoriteOperations* favorites = m_services ? m_services->links().favorites : nullptr;
    const QString id = m_id.trimmed();
    if (!favorites || id.isEmpty()) co_return;
    co_await m_account->restore();
    if (!self) co_return;
    const auto state = isPlaylist() ? co_await favorites->fetchPlaylistFavoriteState(id)
                                    : co_await favorites->fetchAlbumFavoriteState(id);
    if (!self || !state) co_return;
    m_favorite = state->isFavorite;
    m_favoriteExtraId = state->extraId;
    emit favoriteChanged();
}

// A press while an earlier one is still being answered is dropped, not queued.
void KugouCollectionPageController::toggleFavorite() {
    if (!showFavoriteActions() || m_id.trimmed().isEmpty() || m_favoriteBusy) return;
    Async::startDetached(runFavorite(), "kugou collection favourite");
}

QCoro::Task<> KugouCollectionPageController::runFavorite() {
    QPointer<KugouCollectionPageController> self(this);
    KugouFavoriteOperations* favorites = m_services ? m_services->links().favorites : nullptr;
    if (!favorites) co_return;
    // Set before the first await, so a second press finds it already raised.
    m_favoriteBusy = true;
    co_await m_account->restore();
    if (!self) co_return;
    const QString id = m_id.trimmed();
    // Worked out after the restore, so it turns over the flag as it stands then, including a state
    // read that finished in the meantime.
    const bool wanted = !m_favorite;
    const auto state =
        isPlaylist()
            ? co_await favorites->setPlaylistFavorite(
                  {QStringLiteral("/playlist/songs"), {},
                   m_source == QLatin1String("regular") ? KugouBiPage::playlistDetail : KugouBiPage::userPlaylist},
                  wanted, m_favoriteExtraId, id)
            : co_await favorites->setAlbumFavorite(id, wanted, m_favoriteExtraId,
                                                   {QStringLiteral("/album/songs"), {}, KugouBiPage::albumDetail});
    if (!self) co_return;
    // Cleared before the result is looked at; a failure that returned first would leave the button
    // dead.
    m_favoriteBusy = false;
    if (!state) co_return;  // the flag keeps its value, silently
    // The flag and extra id come from the service's answer, not from `wanted`. The new extra id is
    // what the next toggle will send.
    m_favorite = state->isFavorite;
    m_favoriteExtraId = state->extraId;
    emit favoriteChanged();
}

QCoro::Task<Outcome<>> KugouCollectionPageController::checkSignIn() { return m_account->signedIn(); }

void KugouCollectionPageController::playAll() {
    // Checked ahead of the list, so the user gets a text that fits a playlist or an album.
    if (m_id.trimmed().isEmpty())
        return emit hint(isPlaylist() ? QStringLiteral("歌单信息缺失，暂时无法播放") : QStringLiteral("专辑信息缺失，暂时无法播放"));
    m_list->playAll();
}

// Sends the collection as a whole, by its id, so songs not yet paged in need not be loaded first.
// `queue` adds it to the device's current playlist instead of playing it. The list's play-all and
// the "more" sheet both need an outcome they can judge: no device is NotConnected, and a page
// closed meanwhile is Cancelled.
QCoro::Task<Outcome<>> KugouCollectionPageController::runPlayAll(bool queue) {
    QPointer<KugouCollectionPageController> self(this);
    KugouMusicDeviceControlService* device = m_services ? m_services->links().device : nullptr;
    if (!device) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    const QString id = m_id.trimmed();
    const QString title = displayTitle();
    const KugouDeviceCard card = isPlaylist() ? KugouDeviceCard::playlist(id, title, m_cover)
                                              : KugouDeviceCard::album(id, title, displayArtist(), m_cover);
    const KugouDeviceSource source{isPlaylist() ? QStringLiteral("playlist") : QStringLiteral("album"), id, title, {}};
    KugouMusicDeviceControlService::PlayReply reply;
    if (queue) reply = co_await device->addCollectionToCurrentPlaylist(card, title, m_cover, source);
    else reply = co_await device->playCollection(card, title, m_cover, source);
    if (!self) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    co_return KugouMusicDeviceControlService::playAnswer(reply, QStringLiteral("操作失败"));
}

void KugouCollectionPageController::play(int row) {
    const StreamingRow* r = model()->rowAt(row);
    if (!r) return;
    // Ids are trimmed when the rows are built, so this test catches ids made of spaces as well.
    if (r->id.isEmpty()) return emit hint(QStringLiteral("歌曲信息缺失，暂时无法播放"));
    m_list->play(row);
}

// Rebuilds a song from the row and its record, then plays it as a list of one from position 0. A
// playlist song carries its own album and cover, while an album song is given the page's. The card
// names the collection together with the track's id.
QCoro::Task<Outcome<>> KugouCollectionPageController::playRow(StreamingRow row, int) {
    QPointer<KugouCollectionPageController> self(this);
    KugouMusicDeviceControlService* device = m_services ? m_services->links().device : nullptr;
    if (!device) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    const KugouRowRecord r = KugouRowRecord::of(row.record);
    const QString id = m_id.trimmed();
    const QString title = displayTitle();
    KugouDeviceTrack track;
    if (isPlaylist()) {
        KugouPlaylistSongDto song;
        song.songId = row.id;
        song.songName = row.title;
        song.singerName = r.singer;
        song.albumName = r.album;
        song.coverUrl = row.cover;
        song.qualityLabel = r.rawQuality;
        song.duration = r.duration;
        track = KugouDeviceTracks::fromPlaylistSong(song);
    } else {
        KugouAlbumSongDto song;
        song.songId = row.id;
        song.songName = row.title;
        song.singerName = r.singer;
        song.qualityLabel = r.rawQuality;
        track = KugouDeviceTracks::fromAlbumSong(song, title, m_cover);
    }
    const KugouDeviceCard card = isPlaylist() ? KugouDeviceCard::playlist(id, title, m_cover, track.id)
                                              : KugouDeviceCard::album(id, title, displayArtist(), m_cover, track.id);
    const KugouDeviceSource source{isPlaylist() ? QStringLiteral("playlist") : QStringLiteral("album"), id, title, {}};
    const auto reply = co_await device->playTrackList({track}, 0, source, card, title, m_cover);
    if (!self) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    co_return KugouMusicDeviceControlService::playAnswer(reply, QStringLiteral("歌曲播放失败"));
}

StreamingSongActions* KugouCollectionPageController::songActions() const {
    return m_services ? m_services->sheetActions() : nullptr;
}

StreamingSongSheetPlace KugouCollectionPageController::sheetPlace() const {
    // Removal works on the user's own playlists, so the sheet offers it for no other place.
    return {.offersRemove = isPlaylist() && m_source == kKugouSelfBuilt};
}

// Prepares a copy of the row for the sheet; the list's own row is untouched. A song without a
// singer falls back to the page's artist on an album, and to an empty line on a playlist.
StreamingRow KugouCollectionPageController::sheetRow(StreamingRow song) const {
    KugouRowRecord record = KugouRowRecord::of(song.record);
    song.subtitle = record.singer.isEmpty() ? (isPlaylist() ? QString() : displayArtist()) : record.singer;
    // An album's songs are of the page's album and singer.
    if (!isPlaylist()) {
        song.cover = m_cover;
        record.album = displayTitle();
        record.albumId = m_id.trimmed();
        record.singerId = m_singerId;
    }
    record.offersAlbum = true;
    record.removeLabel = m_removeLabel;
    // The record is a decoded copy, so the changes above count only once it is packed back into
    // the row.
    song.record = record.toVariant();
    return song;
}

// Acts on the choice made in the song's sheet. Removal is detached, while the album and singer
// roads are awaited as the last step, so the page is not touched after them and needs no guard
// here.
QCoro::Task<> KugouCollectionPageController::sheetAnswered(StreamingRow song, StreamingSongSheetAnswer answered) {
    const KugouRowRecord row = KugouRowRecord::of(song.record);
    KugouSongSheet* sheet = m_services ? m_services->links().sheet : nullptr;
    const QString singer = row.singer;
    const QString chosen = answered.chosen;
    if (chosen == StreamingSongSheetChoice::kRemove) {
        Async::startDetached(runRemove(song.id, row.extraId), "kugou collection remove song");
    } else if (chosen == StreamingSongSheetChoice::kAlbum) {
        if (!isPlaylist()) emit hint(QStringLiteral("已在专辑详情页"));
        else co_await openAlbumOf(song);
    } else if (chosen == StreamingSongSheetChoice::kArtist) {
        // A singer picked in the sheet wins if it has an id or a name. Otherwise a playlist uses
        // the row's singer, and an album uses the page's singer, whose image is known too.
        if (const KugouSongSingerDto picked = sheet ? sheet->chosenSinger() : KugouSongSingerDto{};
            !picked.id.isEmpty() || !picked.name.isEmpty())
            co_await openSingerOf(picked.id, picked.name, picked.imageUrl);
        else if (isPlaylist()) co_await openSingerOf(row.singerId, singer, {});
        else co_await openSingerOf(m_singerId, singer.isEmpty() ? displayArtist() : singer, m_singerImage);
    }
}

// Opens the album a playlist song belongs to. The row is taken by value, so it outlives the wait
// even if the list changes. With neither an id nor a name there is nothing to look up, and the
// user gets the hint.
QCoro::Task<> KugouCollectionPageController::openAlbumOf(StreamingRow song) {
    QPointer<KugouCollectionPageController> self(this);
    const KugouRowRecord row = KugouRowRecord::of(song.record);
    QString albumId = row.albumId.trimmed();
    QString name = row.album.trimmed();
    QString cover = song.cover;
    QString singer = row.singer;
    QString quality = row.rawQuality;
    QString publishTime, intro;
    KugouMusicHomeService* home = m_services ? m_services->links().home : nullptr;
    if (albumId.isEmpty() && !name.isEmpty()) {
        // Without an id the album is found by its name.
        const auto hit = co_await KugouNameLookup::findAlbum(home, name, singer);
        if (!self) co_return;
        if (hit) {
            // The hit's name and singer replace the row's, so they agree with the id found. The
            // cover and quality are merged, keeping the row's values where the hit has none.
            albumId = hit->id;
            name = hit->name;
            merge(cover, hit->cover);
            singer = hit->singer;
            merge(quality, hit->quality);
            publishTime = hit->publishTime;
            intro = hit->intro;
        }
    }
    if (albumId.isEmpty()) co_return emit hint(QStringLiteral("专辑信息缺失，暂时无法打开"));
    emit openRoute(QStringLiteral("KugouAlbumDetailPage"),
                   {{"albumId", albumId}, {"albumTitle", name.isEmpty() ? QStringLiteral("专辑详情") : name},
                    {"albumImagePath", cover}, {"artistName", singer}, {"publishTime", publishTime},
                    {"qualityLabel", quality}, {"intro", intro}, {"albumExtraId", QString()}});
}

QCoro::Task<> KugouCollectionPageController::openSingerOf(QString id, QString name, QString image) {
    QPointer<KugouCollectionPageController> self(this);
    // Without an id the singer is found by the name.
    const auto properties =
        co_await KugouNameLookup::singerPageOf(m_services ? m_services->links().home : nullptr, id, name, image);
    if (!self) co_return;
    if (!properties) co_return emit hint(QStringLiteral("歌手信息缺失，暂时无法打开"));
    emit openRoute(QStringLiteral("KugouSingerDetailPage"), *properties);
}

void KugouCollectionPageController::openSinger() {
    // The id may arrive only with the album's first page, through `merge` in `fetchPage`; until
    // then the user is asked to try again.
    if (m_singerId.trimmed().isEmpty()) return emit hint(QStringLiteral("歌手信息加载中，请稍后重试"));
    emit openRoute(QStringLiteral("KugouSingerDetailPage"),
                   {{"singerId", m_singerId}, {"singerName", displayArtist()}, {"imageUrl", m_singerImage}, {"intro", QString()}});
}

void KugouCollectionPageController::openMore() { Async::startDetached(runMore(), "kugou collection more sheet"); }

// Builds the options from the page's present state, waits for the choice and acts on it. Adding to
// the queue is always offered, favouriting where the page allows it, and renaming only for the
// user's own playlist.
QCoro::Task<> KugouCollectionPageController::runMore() {
    QPointer<KugouCollectionPageController> self(this);
    KugouSongSheet* sheet = m_services ? m_services->links().sheet : nullptr;
    if (!sheet) co_return;
    QList<StreamingSongSheetOption> rows{
        {kKugouMoreQueue, QStringLiteral("添加到当前播放列表"), QStringLiteral("assets/images/svg/icon_kugou_add_play.svg")}};
    if (showFavoriteActions())
        rows.append(m_favorite ? StreamingSongSheetOption{kKugouMoreFavorite, QStringLiteral("取消收藏"),
                                                          QStringLiteral("assets/images/svg/icon_kugou_collection_yes.svg")}
                               : StreamingSongSheetOption{kKugouMoreFavorite, QStringLiteral("收藏"),
                                                          QStringLiteral("assets/images/svg/icon_add_net_collection.svg")});
    if (isPlaylist() && m_source == kKugouSelfBuilt) {
        rows.append({kKugouMoreRename, m_renameLabel, QStringLiteral("assets/images/home_v14/header_edit.svg")});
        // `deletePlaylist` works by the extra id, so without one the option is left out.
        if (!m_extraId.trimmed().isEmpty())
            rows.append({kKugouMoreDelete, m_deleteLabel, QStringLiteral("assets/images/svg/icon_delete.svg")});
    }
    // The sheet's second line shows the intro for a playlist and the artist for an album.
    StreamingSongSheetRequest request{.title = displayTitle(),
                                      .artist = isPlaylist() ? m_intro.trimmed() : displayArtist(),
                                      .artwork = usesDefaultCover() ? QString() : m_cover,
                                      .options = rows};
    const auto chosen = co_await sheet->showSongActionSheet(request);
    if (!self || !chosen.ok()) co_return;
    const QString key = chosen.value();
    if (key == kKugouMoreQueue) {
        if (m_id.trimmed().isEmpty())
            co_return emit hint(isPlaylist() ? QStringLiteral("歌单信息缺失，暂时无法添加") : QStringLiteral("专辑信息缺失，暂时无法添加"));
        const Outcome<> queued = co_await runPlayAll(true);
        // A cancelled outcome means the page went away, so it is not told as a failure.
        if (self && !queued.ok() && queued.kind() != OutcomeKind::Cancelled) emit hint(queued.message());
    } else if (key == kKugouMoreFavorite) {
        // Goes through the same checks as the button, since the state may have changed while the
        // sheet was open.
        toggleFavorite();
    } else if (key == kKugouMoreRename) {
        // Only asks the page for a new name; the change itself begins when `rename` is called. The
        // editing test is made here because a rename or delete may have begun while the sheet was
        // open.
        if (!m_editing) emit renameAsked(m_title);
    } else if (key == kKugouMoreDelete) {
        if (!m_editing) emit deleteAsked(m_title);
    }
}

// Two orders exist, 0 and 1. The new one is stored before the reload so that `fetchPage` picks it
// up, and so that a page still being read in the old order is dropped: begun with 0, it finds 1 on
// its return and ends as Cancelled.
void KugouCollectionPageController::chooseSort(int index) {
    if (index < 0 || index > 1 || index == m_sort) return;
    m_sort = index;
    emit sortChanged();
    model()->clear();
    m_list->reload();
}

// Raised while a rename or delete is running. It keeps the two from overlapping and holds the page
// open through `requestClose`.
void KugouCollectionPageController::setEditing(bool editing) {
    if (m_editing == editing) return;
    m_editing = editing;
    emit editingChanged();
}

// A blank name is ignored without a word, while an unchanged one gets a toast and sends nothing.
void KugouCollectionPageController::rename(const QString& name) {
    const QString trimmed = name.trimmed();
    if (m_editing || trimmed.isEmpty()) return;
    if (trimmed == m_title.trimmed()) return emit toastKey(QStringLiteral("kugouPlaylistNameUnchanged"));
    Async::startDetached(runRename(trimmed), "kugou playlist rename");
}

QCoro::Task<> KugouCollectionPageController::runRename(QString name) {
    QPointer<KugouCollectionPageController> self(this);
    KugouMineAccountService* mine = m_services ? m_services->links().mine : nullptr;
    if (!mine) co_return;
    setEditing(true);
    co_await m_account->restore();
    if (!self) co_return;
    const auto renamed = co_await mine->renameMinePlaylist(name, m_id.trimmed());
    if (!self) co_return;
    // Lowered before the result is judged, so a failed rename leaves the page free to try again or
    // close.
    setEditing(false);
    if (!renamed) co_return emit toastKey(kugouMutationKey(renamed.error()));
    // Stays set for the rest of the page's life; `requestClose` reports it when the page closes.
    m_renamed = true;
    setTitle(name);
    emit toastKey(QStringLiteral("kugouPlaylistRenameSuccess"));
}

// Deleting needs the playlist's extra id, not the id its songs are read with.
void KugouCollectionPageController::deletePlaylist() {
    if (m_editing) return;
    if (m_extraId.trimmed().isEmpty()) return emit toastKey(QStringLiteral("kugouPlaylistDeleteIdInvalidRetry"));
    Async::startDetached(runDelete(), "kugou playlist delete");
}

QCoro::Task<> KugouCollectionPageController::runDelete() {
    QPointer<KugouCollectionPageController> self(this);
    KugouMineAccountService* mine = m_services ? m_services->links().mine : nullptr;
    if (!mine) co_return;
    setEditing(true);
    co_await m_account->restore();
    if (!self) co_return;
    const auto deleted = co_await mine->deleteMinePlaylist(m_extraId.trimmed());
    if (!self) co_return;
    setEditing(false);
    if (!deleted) co_return emit toastKey(kugouMutationKey(deleted.error()));
    emit toastKey(QStringLiteral("deleteSuccess"));
    // Closes the page directly with its own result, without passing through `requestClose`.
    emit closed(QStringLiteral("deleted"));
}

// Shares `runRemove` with the song's sheet, so both roads get the same checks and toasts.
void KugouCollectionPageController::removeSong(int row) {
    if (const StreamingRow* r = model()->rowAt(row))
        Async::startDetached(runRemove(r->id, KugouRowRecord::of(r->record).extraId), "kugou playlist remove song");
}

// Takes one song out of the user's playlist. Both ids are needed, and a song id of "0" counts as
// missing; each gap has its own toast and nothing is sent.
QCoro::Task<> KugouCollectionPageController::runRemove(QString songId, QString extra) {
    QPointer<KugouCollectionPageController> self(this);
    KugouMineAccountService* mine = m_services ? m_services->links().mine : nullptr;
    const QString id = m_id.trimmed();
    songId = songId.trimmed();
    extra = extra.trimmed();
    if (id.isEmpty()) co_return emit toastKey(QStringLiteral("kugouPlaylistIdInvalid"));
    if (songId.isEmpty() || songId == u"0") co_return emit toastKey(QStringLiteral("kugouPlaylistSongInvalid"));
    if (extra.isEmpty()) co_return emit toastKey(QStringLiteral("kugouPlaylistSongExtraIdMissing"));
    // Playlist id and extra id together name the entry, such as "12|345". A second request for it
    // is dropped while the first runs, but other songs can be removed at the same time.
    const QString key = id + u'|' + extra;
    if (!mine || m_removing.contains(key)) co_return;
    m_removing.insert(key);
    co_await m_account->restore();
    if (!self) co_return;
    const auto removed = co_await mine->removeSongFromMinePlaylist(id, extra, songId);
    if (!self) co_return;
    // Released on failure too, or the song could not be tried again.
    m_removing.remove(key);
    if (!removed) co_return emit toastKey(kugouRemovalKey(removed.message()));
    const QList<StreamingRow>& held = model()->rows();
    // The row is searched for afresh by its extra id, because the list may have moved or reloaded
    // during the wait. If it is no longer there, nothing is taken out.
    const auto at = std::find_if(held.cbegin(), held.cend(),
                                 [&](const StreamingRow& r) { return KugouRowRecord::of(r.record).extraId == extra; });
    if (at != held.cend()) model()->removeRow(int(at - held.cbegin()));
    emit toastKey(QStringLiteral("kugouRemoveSongFromPlaylistSuccess"));
    // The row numbers were written into the records when the pages were read, so the rows after
    // the gap keep their old ones until this reload.
    m_list->reload();
}

// Refuses while a rename or delete is under way, so its answer still finds the page. The result is
// "renamed" after a successful rename and empty otherwise.
void KugouCollectionPageController::requestClose() {
    if (m_editing) return emit toastKey(QStringLiteral("kugouPlaylistMutationInProgress"));
    emit closed(m_renamed ? QStringLiteral("renamed") : QString());
}
#include "moc_kugou_collection_page_controller.cpp"
