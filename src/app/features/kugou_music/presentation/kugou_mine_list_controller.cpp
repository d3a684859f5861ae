/*
 * Backs one list page of the Kugou account, whose kind (songs, singers, albums, playlists or
 * recent plays) decides what is read and what a tap does. setKind installs a page source that
 * calls back into fetchPage, which turns each service reply into StreamingRow values; details a
 * row does not display travel in its KugouRowRecord and are read back for playing, the song sheet
 * and navigation. The coroutines hold a QPointer to the controller, as it may be gone when a reply
 * arrives. A favourite dropped in the sheet or in the player also removes its row from the liked
 * songs.
 */
#include "features/kugou_music/presentation/kugou_mine_list_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/detached_task.h"
#include "features/kugou_music/application/kugou_name_lookup.h"
#include "features/kugou_music/application/kugou_recent_song_actions.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/data/kugou_mine_account_service.h"
#include "features/kugou_music/data/kugou_music_home_service.h"
#include "features/kugou_music/data/kugou_recent_plays.h"
#include "features/kugou_music/data/kugou_row_record.h"
#include "features/kugou_music/presentation/kugou_mine_services.h"
#include "features/kugou_music/presentation/kugou_account_check.h"
#include "features/kugou_music/presentation/kugou_screen_rules.h"
#include "features/kugou_music/presentation/kugou_page_actions.h"
#include "features/kugou_music/presentation/kugou_song_sheet.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "core/async/clock.h"
#include "features/kugou_music/presentation/kugou_list_rows.h"
#include "presentation/widgets/streaming/streaming_song_sheet_host.h"
#include "features/kugou_music/domain/kugou_playback_hooks.h"
#include "data/models/streaming/third_party_music_info.h"
#include "domain/playback/playback_rules.h"
#include "providers/music_provider.h"

using KugouMineKind = KugouMinePaging::Kind;

namespace {
QString kugouMineFailureText(const QString& message, const QString& fallback) {
    const QString t = message.trimmed();
    return t.isEmpty() ? fallback : t;
}

// A favourites read keeps only whether an answer came: none is a connection the kit words as such.
Failure kugouMineFailureOf(const StreamingFavoriteFailure& failure) {
    // The read's own kind: an unavailable service is said as such, not as a refusal.
    if (failure.cause) return *failure.cause;
    return Failure{failure.transport ? OutcomeKind::Connection : OutcomeKind::Refused, failure.message};
}

// An account list pages by the platform's page number, which a page that carried nothing does not advance.
class KugouMineSource final : public StreamingPageSource {
public:
    using Fetch = std::function<QCoro::Task<Outcome<StreamingPage>>(int page)>;
    KugouMineSource(int pageSize, Fetch fetch) : m_pageSize(pageSize), m_fetch(std::move(fetch)) {}
    int pageSize() const override { return m_pageSize; }
    // The cursor is the page number that fetchPage wrote into nextCursor, as text. The first page
    // and an empty cursor both mean page 1; a later fetch with cursor 3 asks for page 3, whatever
    // its index is.
    QCoro::Task<Outcome<StreamingPage>> fetchPage(int index, QString cursor) override {
        return m_fetch(index == 0 || cursor.isEmpty() ? 1 : cursor.toInt());
    }

private:
    int m_pageSize;
    Fetch m_fetch;
};

// The placeholder for an unknown singer goes into the subtitle only. The record keeps the singer
// blank, so the placeholder is neither sent to the player as an artist nor used for a search by
// name. Ids are trimmed here, which is why removeSong trims its argument before looking for a row.
StreamingRow kugouMineSongRow(const QString& id, const QString& name, const QString& singer, const QString& singerId,
                              const QString& album, const QString& albumId, const QString& cover, const QString& quality,
                              qint64 duration, const QString& extraId) {
    const QString shownSinger = singer.trimmed().isEmpty() ? QStringLiteral("未知歌手") : singer.trimmed();
    const KugouRowRecord record{.singer = singer.trimmed(),
                                .singerId = singerId.trimmed(),
                                .album = album.trimmed(),
                                .albumId = albumId.trimmed(),
                                .duration = duration,
                                .extraId = extraId.trimmed()};
    return {.id = id.trimmed(),
            .title = name.trimmed().isEmpty() ? QStringLiteral("-") : name.trimmed(),
            .subtitle = KugouMinePaging::joinNonEmpty({shownSinger, album}),
            .cover = cover.trimmed(),
            .quality = KugouScreenRules::normalizeQualityLabel(quality),
            .record = record.toVariant()};
}
}  // namespace


KugouMineListController::KugouMineListController(QObject* parent)
    : KugouMineListController(AppClock::forPages(), parent) {}

KugouMineListController::KugouMineListController(Clock& clock, QObject* parent)
    : QObject(parent), m_list(new StreamingListPage(clock, *this, nullptr, this)), m_account(new KugouAccountCheck(this)) {
    m_list->setLocaleName(m_localeName);
    connect(m_list, &StreamingListPage::said, this, &KugouMineListController::toast);
    // A pull that fails over the rows keeps them; the playlists and singers also say why, once.
    connect(model()->state(), &StreamingLoadState::reloadFailed, this, [this](const QString& words) {
        if (m_kind == KugouMineKind::selfPlaylists || m_kind == KugouMineKind::savedPlaylists ||
            m_kind == KugouMineKind::favoriteSingers)
            emit toast(words);
    });
    // A confirmed tap: the player's word on its song from then on is what a later unfavourite turns.
    connect(feedback(), &StreamingPlayFeedback::changed, this, [this] { m_reported = playerReport(); });
    connect(m_list, &StreamingListPage::signInAsked, this, [this] { emit openRoute(QStringLiteral("KugouLoginPage"), {}, false); });
    setKind(QStringLiteral("favoriteSongs"));
}

void KugouMineListController::setLocaleName(const QString& name) {
    if (name.isEmpty() || m_localeName == name) return;
    m_localeName = name;
    m_list->setLocaleName(name);
    emit kindChanged();
}

KugouMineListController::~KugouMineListController() = default;

StreamingRowModel* KugouMineListController::model() const { return m_list->rows(); }

StreamingPlayFeedback* KugouMineListController::feedback() const { return m_list->feedback(); }

bool KugouMineListController::listsSongs() const {
    return m_kind == KugouMineKind::favoriteSongs || m_kind == KugouMineKind::recentPlays;
}

// The old sheet is disconnected before it is replaced, otherwise its songs would go on removing
// rows here. The connection outlives changes of kind, so the handler tests the kind when the
// signal arrives. Null services are accepted and take the login away from m_account.
void KugouMineListController::setServices(KugouMineServices* services) {
    if (m_services == services) return;
    if (m_services && m_services->links().sheet) disconnect(m_services->links().sheet, nullptr, this, nullptr);
    m_services = services;
    m_account->useAuth(services ? services->links().auth : nullptr);
    if (KugouSongSheet* sheet = services ? services->links().sheet : nullptr)
        connect(sheet, &KugouSongSheet::songFavoriteChanged, this, [this](const QString& songId, bool favorite) {
            if (!favorite && m_kind == KugouMineKind::favoriteSongs) removeSong(songId);
        });
    emit servicesChanged();
}

// The new player's current song becomes the baseline before its track changes are followed, so the
// first change is compared with this player and not with the one before.
void KugouMineListController::setMusic(MusicProvider* music) {
    if (m_music == music) return;
    if (m_music) disconnect(m_music, nullptr, this, nullptr);
    m_music = music;
    m_reported = playerReport();
    followPlayer();
    if (music) connect(music, &MusicProvider::appTrackChanged, this, [this] { dropUnfavoritedTrack(); });
    emit musicChanged();
}

// Only song lists follow the player; for other kinds it is passed as null. The outcome depends on
// both the kind and the player, so setKind and setMusic each call this.
void KugouMineListController::followPlayer() {
    KugouListMarks::follow(*m_list, listsSongs() ? m_music.data() : nullptr, this);
}

// m_kind has to be written before the lines that follow, as the page size, the empty text and the
// player marks are all taken from it. A page still being fetched for the former kind is discarded
// by the kind test near the end of fetchPage.
void KugouMineListController::setKind(const QString& kind) {
    if (m_kindName == kind) return;
    m_kindName = kind;
    KugouMinePaging::kindFromName(kind, &m_kind);
    model()->setSource(std::make_unique<KugouMineSource>(KugouMinePaging::pageSize(m_kind), [this](int page) { return fetchPage(page); }));
    model()->state()->setEmptyText(emptyText());
    followPlayer();
    emit kindChanged();
}

void KugouMineListController::setTotal(int total) {
    if (m_total == total) return;
    m_total = total;
    emit totalChanged();
}

QString KugouMineListController::emptyText() const {
    switch (m_kind) {
    case KugouMineKind::favoriteSongs: return QStringLiteral("暂无收藏歌曲");
    case KugouMineKind::favoriteSingers: return QStringLiteral("暂无收藏歌手");
    case KugouMineKind::recentPlays: return QStringLiteral("暂无最近播放");
    default: return QString();  // the page shows its catalogue text
    }
}

int KugouMineListController::loadMoreDistance() const {
    if (m_kind == KugouMineKind::favoriteAlbums) return 240;
    if (m_kind == KugouMineKind::selfPlaylists || m_kind == KugouMineKind::savedPlaylists) return 320;
    return 220;
}

void KugouMineListController::reload() {
    m_force = false;
    m_list->reload();
}

// Sets a one-shot force flag for recent plays, which fetchPage takes with the next page it reads.
// It must be raised before the reload, which may start that read at once. reload() lowers it, so
// that an ordinary load does not inherit it.
void KugouMineListController::refresh() {
    m_force = m_kind == KugouMineKind::recentPlays;
    m_list->reload();
}

// Recent plays arrive whole in one answer that takes no page number, so reading further would add
// the same songs again.
void KugouMineListController::loadMore() {
    if (m_kind != KugouMineKind::recentPlays) m_list->loadMore();
}

// Reads one page for the current kind and converts it to rows. The links, the kind and the number
// of rows held are taken before the first suspension, because they can change while a reply is
// awaited. Each branch fills the answer with the items the reply carried, the rows held once this
// page is added, and the reported total; KugouMinePaging::next decides from these whether there is
// more.
QCoro::Task<Outcome<StreamingPage>> KugouMineListController::fetchPage(int page) {
    QPointer<KugouMineListController> self(this);
    const KugouMineServices::Links links = m_services ? m_services->links() : KugouMineServices::Links{};
    const KugouMineKind kind = m_kind;
    const int size = KugouMinePaging::pageSize(kind);
    // Page 1 starts the list afresh, so it counts from zero. With 30 rows held, page 2 starts at
    // 30, and 28 new rows make the second value of the answer 58.
    const int offset = page > 1 ? model()->rowCount() : 0;
    const bool force = std::exchange(m_force, false);
    QList<StreamingRow> rows;
    KugouMinePaging::Answer answer;
    using Page = Outcome<StreamingPage>;
    // The flag goes up before the first suspension, so a fetch that starts meanwhile does not
    // repeat the restore and the sync. hasUserAuth is asked after both, so a login they bring
    // counts.
    if (links.auth && !m_loginTaken) {
        // The account's lists read under the login the player holds, asked once per page.
        m_loginTaken = true;
        co_await m_account->restore();
        if (!self) co_return Page::failure(OutcomeKind::Cancelled);
        co_await links.auth->syncAuthFromDevice();
        if (!self) co_return Page::failure(OutcomeKind::Cancelled);
    }
    // Signed out (a switched account, say): the page offers the sign-in, made in this app, not an empty list.
    if (links.auth && page == 1 && !links.auth->hasUserAuth()) co_return Page::failure(OutcomeKind::NotSignedIn);
    if (!links.home || !links.recent) {
        co_return Page::failure(OutcomeKind::NotConfigured);
    } else if (kind == KugouMineKind::favoriteSongs) {
        // These rows are built without singer and album ids; sheetAnswered looks either up by name
        // when it is asked to open one.
        const auto read = co_await links.home->fetchMineFavoriteSongs(page, size);
        if (!self) co_return Page::failure(OutcomeKind::Cancelled);
        if (!read) co_return Page(kugouMineFailureOf(read.error()));
        for (const KugouFavoriteSong& s : read->items)
            rows.append(kugouMineSongRow(s.songId, s.name, s.singer, {}, s.albumName, {}, s.image, s.qualityLabel,
                                         s.duration, s.extraId));
        answer = {int(read->items.size()), offset + int(rows.size()), read->total};
    } else if (kind == KugouMineKind::recentPlays) {
        const auto read = co_await links.recent->fetchMineRecentPlayedSongs(force);
        if (!self) co_return Page::failure(OutcomeKind::Cancelled);
        if (!read) co_return Page(read.failure());
        for (const KugouMineRecentSongDto& s : read->songs)
            rows.append(kugouMineSongRow(s.songId, s.songName, s.singerName, s.singerId, s.albumName, s.albumId,
                                         s.coverUrl, s.qualityLabel, s.duration, {}));
        answer = {int(read->songs.size()), int(rows.size()), read->total};
    } else if (kind == KugouMineKind::selfPlaylists || kind == KugouMineKind::savedPlaylists) {
        const auto read = co_await links.home->fetchMinePlaylists(kind == KugouMineKind::selfPlaylists, page, size, false);
        if (!self) co_return Page::failure(OutcomeKind::Cancelled);
        if (!read) co_return Page(read.failure());
        for (const KugouMinePlaylistDto& p : read->playlists)
            rows.append({.id = p.playlistId.trimmed(),
                         .title = p.name.trimmed().isEmpty() ? QStringLiteral("我的歌单") : p.name.trimmed(),
                         .subtitle = p.intro,
                         .cover = p.coverUrl.trimmed(),
                         .record = KugouRowRecord{.extraId = p.playlistExtraId.trimmed(), .count = qMax<qint64>(0, p.songCount)}
                                       .toVariant()});
        // A reported item count of 1 or more goes before the number of playlists handed over. With
        // pageItemCount 30 and 12 playlists, the paging step hears that 30 items came while the
        // rows held grow by 12, so paging is not judged by the 12.
        const int pageRows = read->pageItemCount >= 1 ? read->pageItemCount : int(read->playlists.size());
        answer = {pageRows, offset + int(rows.size()), read->total};
    } else {
        const bool albums = kind == KugouMineKind::favoriteAlbums;
        const auto read = co_await (albums ? links.home->fetchMineFavoriteAlbumList(page, size)
                                           : links.home->fetchMineFavoriteSingerList(page, size));
        if (!self) co_return Page::failure(OutcomeKind::Cancelled);
        if (!read) co_return Page(kugouMineFailureOf(read.error()));
        for (const KugouFavoriteCollection& c : read->items) {
            const QString name = c.name.trimmed().isEmpty() ? QStringLiteral("-") : c.name.trimmed();
            if (albums) {
                // As with songs, the placeholder stays in the subtitle and the record keeps the
                // real, possibly blank, names. A song count below 1 is left out of the subtitle:
                // 12 gives 12首, 0 gives nothing.
                const QString singers = c.singerNames.trimmed().isEmpty() ? QStringLiteral("未知歌手") : c.singerNames;
                rows.append({.id = c.id.trimmed(),
                             .title = name,
                             .subtitle = KugouMinePaging::joinNonEmpty(
                                 {singers, c.songCount >= 1 ? QString::number(c.songCount) + QStringLiteral("首") : QString()}),
                             .cover = c.image.trimmed(),
                             .quality = KugouScreenRules::normalizeQualityLabel(c.qualityLabel),
                             .record = KugouRowRecord{.singer = c.singerNames.trimmed(),
                                                      .rawQuality = c.qualityLabel,
                                                      .extraId = c.extraId.trimmed(),
                                                      .count = c.songCount}
                                           .toVariant()});
            } else {
                // The colour is derived from the id, and from the name when there is no id. The
                // row's own id stays empty in that case, and open() refuses such a row.
                const QString key = c.id.trimmed().isEmpty() ? name : c.id.trimmed();
                rows.append({.id = c.id.trimmed(),
                             .title = name,
                             .cover = c.image.trimmed(),
                             .record = KugouRowRecord{.avatarText = KugouScreenRules::avatarText(name),
                                                      .avatarColor = KugouScreenRules::avatarColor(key).name(QColor::HexArgb)}
                                           .toVariant()});
            }
        }
        answer = {int(read->items.size()), offset + int(rows.size()), read->total};
    }
    // Has to come before anything is published: after a change of kind these rows and their total
    // belong to another list.
    if (kind != m_kind) co_return Page::failure(OutcomeKind::Cancelled);
    const KugouMinePaging::Step step = KugouMinePaging::next(kind, answer);
    StreamingPage out;
    out.rows = std::move(rows);
    // A liked song is a favourite until its sheet says otherwise.
    if (kind == KugouMineKind::favoriteSongs)
        for (StreamingRow& row : out.rows) row.favourite = true;
    out.hasMore = step.hasMore;
    // KugouMineSource turns this text back into a page number. From page 2 it is 3 when the step
    // advances and 2 when it does not.
    out.nextCursor = QString::number(step.advancesPage ? page + 1 : page);
    out.total = int(step.total);
    setTotal(int(step.total));
    co_return Page::success(std::move(out));
}

// Says which Kugou song the player holds and whether it is marked as liked. There is no report
// while a tapped song is still pending, nor for a track of another source or one without an id.
// The result is kept in m_reported as the baseline for the next comparison.
std::optional<KugouMinePaging::FavoriteReport> KugouMineListController::playerReport() const {
    if (!m_music || !feedback()->pendingId().isEmpty()) return std::nullopt;
    const std::optional<ThirdPartyMusicInfo>& current = m_music->state().app.thirdPartyMusicInfo;
    const KugouPlaybackHooks hooks;
    if (!current || !hooks.ownsTrack(*current)) return std::nullopt;
    const QString id = hooks.songId(*current).value_or(QString()).trimmed();
    if (id.isEmpty()) return std::nullopt;
    return KugouMinePaging::FavoriteReport{id, current->collect};
}

// The baseline moves on before the kind is tested. Were it left behind while another list is
// shown, a later comparison would start from a song reported long before.
void KugouMineListController::dropUnfavoritedTrack() {
    const std::optional<KugouMinePaging::FavoriteReport> before = std::exchange(m_reported, playerReport());
    if (m_kind != KugouMineKind::favoriteSongs || model()->rowCount() == 0) return;
    const QString id = KugouMinePaging::unfavoritedBetween(before, m_reported);
    // A song outside the loaded rows is ignored here, because removeSong answers an unknown id
    // with a full reload.
    if (!id.isEmpty() && model()->indexOfId(id) >= 0) removeSong(id);
}

// Takes the row out without a new read and lowers the total by one: 120 becomes 119, and 0 stays 0
// instead of going negative. An id that is not among the loaded rows leads to a reload, since
// there is no row to take out.
void KugouMineListController::removeSong(const QString& songId) {
    const int row = model()->indexOfId(songId.trimmed());
    if (row < 0) {
        reload();
        return;
    }
    model()->removeRow(row);
    if (m_total > 0) setTotal(int(m_total) - 1);
}

void KugouMineListController::play(int row) {
    const StreamingRow* r = model()->rowAt(row);
    if (!r) return;
    if (r->id.isEmpty()) return emit toast(QStringLiteral("歌曲信息缺失，暂时无法播放"));
    m_list->play(row);
}

QCoro::Task<Outcome<>> KugouMineListController::checkSignIn() { return m_account->signedIn(); }

QCoro::Task<Outcome<>> KugouMineListController::playRow(StreamingRow, int index) { return runPlay(index); }

QCoro::Task<Outcome<>> KugouMineListController::playList() { return runPlay(0); }

// Sends every loaded song that has an id to the device as one queue. The start position counts in
// tracks, not in rows, because rows without an id are skipped: for rows blank, A, B, row 2 gives
// the tracks A, B and start 1, while row 0 gives the same tracks and start 0. Songs not loaded yet
// are not part of the queue.
QCoro::Task<Outcome<>> KugouMineListController::runPlay(int row) {
    QPointer<KugouMineListController> self(this);
    KugouMusicDeviceControlService* device = m_services ? m_services->links().device : nullptr;
    if (!device) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    const bool liked = m_kind == KugouMineKind::favoriteSongs;
    QList<KugouDeviceTrack> tracks;
    int start = -1;
    const QList<StreamingRow>& held = model()->rows();
    for (int i = 0; i < held.size(); ++i) {
        const StreamingRow& r = held.at(i);
        if (r.id.isEmpty()) continue;
        // Play All starts at the first song there is.
        if (i == row || (row == 0 && start < 0)) start = int(tracks.size());
        const KugouRowRecord record = KugouRowRecord::of(r.record);
        KugouDeviceTrack t;
        t.id = r.id;
        t.title = r.title;
        // The singer comes from the record, since the subtitle joins the singer with the album and
        // may show the placeholder.
        t.artist = record.singer;
        t.album = record.album;
        t.coverUrl = r.cover;
        t.qualityLabel = r.quality;
        t.duration = record.duration;
        if (liked) t.collect = true;
        tracks.append(t);
    }
    // Nothing to start with: no loaded song has an id, or the chosen row has none or does not
    // exist. It ends as cancelled before the device or the remembered like is touched.
    if (start < 0) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    if (liked) KugouPageActions::rememberLiked(m_music, tracks.at(start).id);
    const KugouDeviceSource source =
        liked ? KugouDeviceSource{QStringLiteral("favorite_song"), QStringLiteral("favorite_song"), QStringLiteral("收藏歌曲"), {}}
              : KugouDeviceSource{QStringLiteral("recent_play"), QStringLiteral("recent_play"), QStringLiteral("最近播放"), {}};
    const auto reply = co_await device->playTrackList(tracks, start, source);
    if (!self) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    co_return KugouMusicDeviceControlService::playAnswer(reply, QStringLiteral("歌曲播放失败"));
}

void KugouMineListController::openActions(int row) {
    if (listsSongs()) m_list->openMore(row);
}

StreamingSongActions* KugouMineListController::songActions() const {
    return m_services ? m_services->sheetActions() : nullptr;
}

// Works on a copy of the row and cuts its subtitle, singer and album in the list, down to the
// singer. KugouRowRecord::of gives a separate record, so the changed one has to be written back
// into the row.
StreamingRow KugouMineListController::sheetRow(StreamingRow song) const {
    KugouRowRecord record = KugouRowRecord::of(song.record);
    song.subtitle = record.singer;
    // A liked song's album is found by its name when the row has no id.
    record.offersAlbum = m_kind == KugouMineKind::favoriteSongs || !record.albumId.isEmpty() || !record.album.isEmpty();
    song.record = record.toVariant();
    return song;
}

// Handles the two choices that open another page. Both follow the same path: use the id at hand,
// else search by name, and show a toast when there is still no id. The parameters are copies,
// since the list may be reloaded during the search.
QCoro::Task<> KugouMineListController::sheetAnswered(StreamingRow song, StreamingSongSheetAnswer answered) {
    QPointer<KugouMineListController> self(this);
    const KugouRowRecord row = KugouRowRecord::of(song.record);
    const KugouMineServices::Links links = m_services ? m_services->links() : KugouMineServices::Links{};
    KugouSongSheet* sheet = links.sheet;
    KugouMusicHomeService* home = links.home;
    const QString singer = row.singer;
    const QString albumId = row.albumId;
    const QString chosen = answered.chosen;
    if (chosen == StreamingSongSheetChoice::kArtist) {
        const KugouSongSingerDto picked = sheet ? sheet->chosenSinger() : KugouSongSingerDto{};
        // A picked singer counts as soon as the id or the name is there, and the two are then
        // taken together. If B is picked with a name only, the id stays empty and B is searched
        // for; falling back to row.singerId could open a different singer.
        const bool wasPicked = !picked.id.isEmpty() || !picked.name.isEmpty();
        QString id = wasPicked ? picked.id : row.singerId;
        QString name = wasPicked ? picked.name : singer;
        QString image = picked.imageUrl;
        if (id.isEmpty()) {
            // Without an id the singer is found by the name first.
            const auto hit = co_await KugouNameLookup::findSinger(home, name);
            if (!self) co_return;
            if (hit) std::tie(id, name, image) = std::tie(hit->id, hit->name, hit->image);
        }
        if (id.isEmpty()) emit toast(QStringLiteral("歌手信息缺失，暂时无法打开"));
        else emit openRoute(QStringLiteral("KugouSingerDetailPage"), {{"singerId", id}, {"singerName", name}, {"imageUrl", image}}, false);
    } else if (chosen == StreamingSongSheetChoice::kAlbum) {
        QVariantMap album{{"albumId", albumId}, {"albumTitle", row.album}, {"artistName", singer}};
        if (albumId.isEmpty()) {
            const auto hit = co_await KugouNameLookup::findAlbum(home, row.album, singer);
            if (!self) co_return;
            // A hit replaces the whole map, so the title, cover and singer belong to the album
            // whose id is opened.
            if (hit)
                album = {{"albumId", hit->id}, {"albumTitle", hit->name}, {"albumImagePath", hit->cover},
                         {"artistName", hit->singer}, {"qualityLabel", hit->quality}, {"publishTime", hit->publishTime},
                         {"intro", hit->intro}};
        }
        if (album.value("albumId").toString().isEmpty()) emit toast(QStringLiteral("专辑信息缺失，暂时无法打开"));
        else emit openRoute(QStringLiteral("KugouAlbumDetailPage"), album, false);
    }
}

// The kinds without songs open a detail page, and each tests the id first because that page is
// requested by it. Song rows fall to the default and start playing. The source entry tells saved
// playlists from the user's own.
void KugouMineListController::open(int row) {
    const StreamingRow* shown = model()->rowAt(row);
    if (!shown) return;
    const KugouRowRecord r = KugouRowRecord::of(shown->record);
    const QString id = shown->id;
    switch (m_kind) {
    case KugouMineKind::favoriteAlbums:
        if (id.isEmpty()) return emit toast(QStringLiteral("专辑信息缺失，暂时无法打开"));
        emit openRoute(QStringLiteral("KugouAlbumDetailPage"),
                       {{"albumId", id}, {"albumTitle", shown->title}, {"albumImagePath", shown->cover},
                        {"artistName", r.singer}, {"qualityLabel", shown->quality}, {"albumExtraId", r.extraId}},
                       true);
        return;
    case KugouMineKind::favoriteSingers:
        if (id.isEmpty()) return emit toast(QStringLiteral("歌手信息缺失，暂时无法打开"));
        emit openRoute(QStringLiteral("KugouSingerDetailPage"),
                       {{"singerId", id}, {"singerName", shown->title}, {"imageUrl", shown->cover}}, true);
        return;
    case KugouMineKind::selfPlaylists:
    case KugouMineKind::savedPlaylists:
        if (id.isEmpty()) return emit toastKey(QStringLiteral("kugouPlaylistIdInvalid"));
        emit openRoute(QStringLiteral("KugouPlaylistDetailPage"),
                       {{"playlistId", id}, {"playlistExtraId", r.extraId}, {"playlistTitle", shown->title},
                        {"coverUrl", shown->cover}, {"songCount", r.count},
                        {"source", m_kind == KugouMineKind::savedPlaylists ? QStringLiteral("favorite") : QStringLiteral("selfBuilt")}},
                       m_kind == KugouMineKind::selfPlaylists);
        return;
    default: play(row);
    }
}

void KugouMineListController::createPlaylist(const QString& name) {
    const QString accepted = KugouScreenRules::acceptedPlaylistName(name);
    if (m_kind != KugouMineKind::selfPlaylists || m_creating || accepted.isEmpty()) return;
    Async::startDetached(runCreate(accepted), "kugou mine create playlist");
}

// A QCoro task runs to its first suspension as soon as it is called, so m_creating is already set
// when createPlaylist returns and a second call is turned away. It is lowered before the outcome
// is looked at, so a failure also allows a new attempt.
QCoro::Task<> KugouMineListController::runCreate(QString name) {
    QPointer<KugouMineListController> self(this);
    KugouMineAccountService* mine = m_services ? m_services->links().mine : nullptr;
    if (!mine) co_return;
    m_creating = true;
    emit stateChanged();
    const auto created = co_await mine->createMinePlaylist(name);
    if (!self) co_return;
    m_creating = false;
    emit stateChanged();
    if (!created) {
        emit toast(kugouMineFailureText(created.message(), QStringLiteral("新建歌单失败")));
        co_return;
    }
    emit toast(QStringLiteral("歌单创建成功"));
    // The new playlist is read back with the list instead of being inserted as a row made here.
    reload();
}
#include "moc_kugou_mine_list_controller.cpp"
