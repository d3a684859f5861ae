/*
 * Loads a player's playlist page by page and sends the player the commands the page offers. load()
 * and scrolled() go through the paged model, whose pageRequested signal starts runPage; that
 * writes the same songs to the model and to m_loaded, which the row actions index. User actions
 * check their preconditions and then start a detached coroutine, passing any song by value. After
 * a wait each coroutine tests a QPointer to the controller before touching it, because the page
 * may be gone by then. Generation counters for pages, playing and gradients let late answers be
 * dropped.
 */
#include "presentation/screens/playlist/playlist_songs_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/device_api/music_cover_url_builder.h"
#include "domain/playback/local_track_path_utils.h"
#include "presentation/widgets/library/local_default_artwork.h"
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

namespace {
const QString kPlaylistSongsTag = QStringLiteral("[PlaylistSongs] ");
const QString kPlaylistNotConnected = QStringLiteral("设备未连接，请先连接设备");
// Either code counts as accepted. Callers test it together with reply.ok(), so a page is used only
// when both the call and the code inside the reply report success.
bool playlistPageAccepted(qint64 code) { return code == 1 || code == 200; }
// A missing title and an empty one both fall back to song.name.
QString playlistSongName(const MusicModel& song) {
    const QString title = song.title.value_or(QString());
    return title.isEmpty() ? song.name : title;
}
// A song without a track id is sent as track 0. runToggleFavorite passes the optional itself
// instead.
int playlistSongTrack(const MusicModel& song) { return int(song.trackId.value_or(0)); }
}  // namespace

// With more to come, headerCount(250, 230, 100, true) gives 250, so the header does not drop
// between pages. After the last page the loaded count wins even if it is smaller.
int PlaylistSongsController::headerCount(int previous, qint64 total, int loaded, bool hasMore) {
    if (!hasMore) return loaded;
    return int(qMax<qint64>(qMax<qint64>(previous, total), loaded));
}

// Only a suffix at the very end whose number starts with 1 to 9 is cut: "a.cue||3" becomes
// "a.cue", while "a.cue||0" stays whole.
QString PlaylistSongsController::expectedPlaybackPath(const QString& playAllPath) {
    static const QRegularExpression suffix(QStringLiteral("\\|\\|[1-9][0-9]*$"));
    QString path = playAllPath;
    return path.remove(suffix);
}

// The caller must carry `seen` from page to page, or a song repeated on a later page gets through.
// `out` keeps the order of first appearance.
void PlaylistSongsController::appendDistinct(const QList<MusicModel>& page, QSet<QueuedSong>& seen,
                                             std::deque<QueuedSong>& out) {
    for (const MusicModel& song : page) {
        // Trimming is only for this test; the path is kept as it came.
        if (song.path.trimmed().isEmpty()) continue;
        // Equality ignores the name, so two entries with the same path, track and offset but
        // different titles collapse into the first one.
        QueuedSong kept{playlistSongName(song), song.path, song.trackId, song.startOffset};
        if (seen.contains(kept)) continue;
        // The set and the list share the texts.
        seen.insert(kept);
        out.push_back(std::move(kept));
    }
}

QList<PlaylistSongsController::QueuedSong> PlaylistSongsController::distinctSongs(const QList<MusicModel>& songs) {
    QSet<QueuedSong> seen;
    std::deque<QueuedSong> kept;
    appendDistinct(songs, seen, kept);
    return QList<QueuedSong>(kept.begin(), kept.end());
}

// The role names here must match the keys rowOf() writes. The default pick draws from 0 to count -
// 1.
PlaylistSongsController::PlaylistSongsController(QObject* parent)
    : QObject(parent),
      m_model(new PagedListModel({QStringLiteral("title"), QStringLiteral("artist"), QStringLiteral("format"),
                                  QStringLiteral("coverArt"), QStringLiteral("path"), QStringLiteral("identity")},
                                 this)),
      m_pick([](int count) { return int(QRandomGenerator::global()->bounded(count)); }) {
    m_model->setPageSize(kPageSize);
    // The next page waits for the list to near its end.
    m_model->setViewMayFetch(false);
    // The generation travels with the request so that runPage can tell, after its wait, whether
    // the model has been reloaded since.
    connect(m_model, &PagedListModel::pageRequested, this, [this](int offset, int, quint64 generation) {
        Async::startDetached(runPage(offset, generation), "playlist songs page");
    });
    // Until the first page arrives songCount() returns the opener's count, which is one of the
    // inputs.
    connect(this, &PlaylistSongsController::inputsChanged, this, [this] {
        if (!m_countKnown) emit songCountChanged();
    });
}

PlaylistSongsController::~PlaylistSongsController() = default;

void PlaylistSongsController::setServices(PlaylistServices* services) {
    if (m_services == services) return;
    m_services = services;
    emit servicesChanged();
    // The cover address is built from the services' base URL, so the remembered one no longer
    // counts.
    m_gradientUrl.reset();
    updateGradient();
}

// Accepts a decimal 64-bit integer, with or without spaces around it; empty or non-numeric text
// fails. The range is not limited, so 0 and negative numbers pass. On failure *id is left as it
// was.
bool PlaylistSongsController::validId(qint64* id) const {
    bool ok = false;
    const qint64 value = m_playlistId.trimmed().toLongLong(&ok, 10);
    if (ok && id) *id = value;
    return ok;
}

// The three values share one signal, so all are written before it goes out and a handler never
// sees a new state with an old text. Leaving out text and key clears the previous error.
void PlaylistSongsController::setState(ViewState state, const QString& text, const QString& key) {
    if (m_state == state && m_errorText == text && m_errorKey == key) return;
    m_state = state;
    m_errorText = text;
    m_errorKey = key;
    emit stateChanged();
}

void PlaylistSongsController::setSongCount(int count) {
    // Read before m_countKnown flips, since songCount() switches its source at that moment. With
    // an opener count of 12, a first result of 12 emits nothing and 15 emits the signal.
    const int before = songCount();
    m_countKnown = true;
    m_songCount = count;
    if (count != before) emit songCountChanged();
}

// An empty identity means that no song is being prepared.
void PlaylistSongsController::setPreparing(const QString& identity) {
    if (m_preparing == identity) return;
    m_preparing = identity;
    emit preparingChanged();
}

// Add-all and delete share this flag, so each blocks the other while it runs.
void PlaylistSongsController::setBusy(bool busy) {
    if (m_busy == busy) return;
    m_busy = busy;
    emit busyChanged();
}

// Missing optional fields become empty strings, so every row has a value for each role.
QVariantMap PlaylistSongsController::rowOf(const MusicModel& song) {
    return {{QStringLiteral("title"), song.displayTitle()},
            {QStringLiteral("artist"), song.artist.value_or(QString())},
            {QStringLiteral("format"), song.format.value_or(QString())},
            {QStringLiteral("coverArt"), song.coverArt.value_or(QString())},
            {QStringLiteral("path"), song.path},
            {QStringLiteral("identity"), song.playbackIdentity()}};
}

QString PlaylistSongsController::gradientCoverPath(const QStringList& coverPaths, const QList<MusicModel>& songs) {
    if (!coverPaths.isEmpty()) return coverPaths.first().trimmed();
    for (const MusicModel& song : songs)
        if (const QString cover = song.coverArt.value_or(QString()).trimmed(); !cover.isEmpty()) return cover;
    return {};
}

void PlaylistSongsController::setArtwork(CoverArtworkSource* artwork) {
    if (artwork == m_artwork) return;
    m_artwork = artwork;
    m_gradientUrl.reset();  // a new source reads the cover again
    emit gradientInputsChanged();
    updateGradient();
}

// m_gradientUrl is not reset here: new paths that lead to the same cover address need no new read.
void PlaylistSongsController::setCoverPaths(const QStringList& paths) {
    if (paths == m_coverPaths) return;
    m_coverPaths = paths;
    emit gradientInputsChanged();
    updateGradient();
}

void PlaylistSongsController::setDefaultCover(const QString& cover) {
    if (cover == m_defaultCover) return;
    m_defaultCover = cover;
    // The default picture is not part of the URL. Without the reset an unchanged URL would make
    // updateGradient() return before it used the new picture.
    m_gradientUrl.reset();
    emit gradientInputsChanged();
    updateGradient();
}

void PlaylistSongsController::updateGradient() {
    // Artwork and services may be set in either order: both setters call this method, and it
    // starts working once both are there.
    if (!m_artwork || !m_services) return;
    const QString path = gradientCoverPath(m_coverPaths, m_loaded);
    const QString url = MusicCoverUrlBuilder::build(path, m_services->coverBaseUrl()).value_or(QString());
    // m_gradientUrl holds no value before the first read and after a reset, which differs from an
    // empty URL. So a playlist without a cover still gets past this line once and takes the
    // default colour.
    if (m_gradientUrl == url) return;
    m_gradientUrl = url;
    // Raised for an empty URL too, so a read still running for the former cover cannot overwrite
    // the default colour.
    const quint64 generation = ++m_gradientGeneration;
    if (!url.isEmpty()) {
        Async::startDetached(loadGradient(url, generation), "playlist gradient");
        return;
    }
    // No cover of the player's: the default picture's own colour.
    if (m_defaultCover.endsWith(QStringLiteral(".svg")))
        setGradient({QVariant::fromValue(LocalDefaultArtwork::gradientColor(m_defaultCover))});
    else
        setGradient({});
}

// The URL is taken by value because the coroutine goes on after updateGradient() has returned.
QCoro::Task<> PlaylistSongsController::loadGradient(QString url, quint64 generation) {
    const QPointer<PlaylistSongsController> self(this);
    const QPointer<CoverArtworkSource> artwork(m_artwork);
    // The URL names the player too: another player's cover of the same path is another picture.
    const QString key = QStringLiteral("playlist:%1:%2").arg(m_playlistId, url);
    const std::optional<QList<QColor>> colors = co_await artwork->detailGradientColors(url, key);
    if (!self || generation != m_gradientGeneration) co_return;
    // If the cover gives no colours, an .svg default picture supplies one; otherwise the list
    // stays empty and clears the gradient.
    QVariantList next;
    if (colors)
        for (const QColor& color : *colors) next << QVariant::fromValue(color);
    else if (m_defaultCover.endsWith(QStringLiteral(".svg")))
        next << QVariant::fromValue(LocalDefaultArtwork::gradientColor(m_defaultCover));
    setGradient(next);
}

void PlaylistSongsController::setGradient(const QVariantList& colors) {
    if (colors == m_gradientColors) return;
    m_gradientColors = colors;
    emit gradientChanged();
}

// An invalid id empties both lists and ends in Error without a request. With a valid id m_loaded
// keeps its songs until the first page is applied.
void PlaylistSongsController::load() {
    if (!m_services) return;
    m_loadMoreFailed = false;
    if (!validId()) {
        m_model->clear();
        m_loaded.clear();
        setState(ViewState::Error, {}, QStringLiteral("invalidPlaylistId"));
        return;
    }
    // Set before the reload, so that Loading cannot overwrite a state set by the new request.
    setState(ViewState::Loading);
    m_model->reload();
}

void PlaylistSongsController::scrolled(qreal remaining) {
    // A negative distance counts as 0, so -20 and 250 both ask for the next page and 301 does not.
    // After a failed page scrolling asks for nothing until retryMore() or load() clears the flag.
    if (qMax<qreal>(0, remaining) > kLoadMoreDistance || m_loadMoreFailed || m_state != ViewState::List) return;
    m_model->fetchNext();
}

void PlaylistSongsController::retryMore() {
    if (m_state != ViewState::List) return;
    m_loadMoreFailed = false;
    // loadMoreFailed shares this signal with the state. The state stays List here, so setState()
    // would emit nothing.
    emit stateChanged();
    m_model->fetchNext();
}

QCoro::Task<> PlaylistSongsController::runPage(int offset, quint64 generation) {
    const QPointer<PlaylistSongsController> self(this);
    // Pages count from 0: offset 200 is page 2.
    const int page = offset / kPageSize;
    const ApiResult<CollectListResponse> reply = co_await m_services->playlistPage(m_playlistId, m_playlistName, page);
    // A changed generation means the list was reloaded during the wait. The old answer is dropped,
    // failures included, before it can touch the new list.
    if (!self || !m_services || m_model->generation() != generation) co_return;
    const bool ok = reply.ok() && playlistPageAccepted(reply->code);
    if (!ok) {
        const QString message = reply.ok() ? reply->message : reply.error.message;
        qCWarning(lcUi).noquote() << kPlaylistSongsTag + QStringLiteral("page %1 failed: ").arg(page) + message;
        m_model->failPage(generation, message);
        // A failed first page turns the whole view into an error, with a fallback key when there
        // is no message. A later failure keeps the songs already listed and only raises the flag.
        if (offset == 0) {
            if (message.isEmpty()) setState(ViewState::Error, {}, QStringLiteral("loadFailed"));
            else setState(ViewState::Error, message);
        } else {
            m_loadMoreFailed = true;
            emit stateChanged();
        }
        co_return;
    }
    const QList<MusicModel>& songs = reply->data;
    // A full page is taken to mean that more may follow. With exactly 200 songs, pages 0 and 1 are
    // full and page 2 comes back empty, which ends the list.
    const bool hasMore = songs.size() >= kPageSize;
    QList<QVariantMap> rows;
    rows.reserve(songs.size());
    for (const MusicModel& song : songs) rows << rowOf(song);
    // m_loaded is touched only after the model has taken the page, so a refused page does not
    // change it.
    if (!m_model->applyPage(generation, offset, rows, hasMore)) co_return;
    // Cutting back to the offset first means that page 0 drops the songs of the previous load, and
    // a page applied again replaces its songs instead of doubling them.
    m_loaded.resize(qMin<qsizetype>(m_loaded.size(), offset));
    m_loaded.append(songs);
    setSongCount(headerCount(songCount(), reply->total, int(m_loaded.size()), hasMore));
    setState(m_loaded.isEmpty() ? ViewState::Empty : ViewState::List);
    // A playlist without cover paths takes its first song's cover.
    if (offset == 0) updateGradient();
}

QVariantMap PlaylistSongsController::songRecord(int row) const {
    return row >= 0 && row < m_loaded.size() ? m_loaded.at(row).toJson().toVariantMap() : QVariantMap{};
}

void PlaylistSongsController::playRow(int row) {
    if (row < 0 || row >= m_loaded.size()) return;
    Async::startDetached(runPlay(m_loaded.at(row), false, false), "playlist song play");
}

void PlaylistSongsController::playAll(bool shuffle) {
    if (m_loaded.isEmpty()) {
        emit noticeText(QStringLiteral("歌单中没有歌曲"));
        return;
    }
    // A pick set from outside may return any number, so it is clamped: with 3 songs, 5 becomes 2.
    // The empty check has to come first, because no index is valid then.
    const int start = shuffle ? qBound(0, m_pick(int(m_loaded.size())), int(m_loaded.size()) - 1) : 0;
    Async::startDetached(runPlay(m_loaded.at(start), true, shuffle), "playlist play all");
}

// Works in stages: the player gets the playlist from this song on, play-all also starts the song
// itself, and the song is marked as playing only after the wait for playback succeeds.
QCoro::Task<> PlaylistSongsController::runPlay(MusicModel song, bool playAll, bool shuffle) {
    if (!m_services) co_return;
    if (!m_services->isPrimaryControlAvailable()) {
        emit notice(QStringLiteral("deviceNotConnectedError"), {});
        co_return;
    }
    const QString path = LocalTrackPathUtils::buildPlayMusicAllPath(song.path, song.trackId);
    if (path.isEmpty()) {
        emit noticeText(QStringLiteral("歌曲路径无效"));
        co_return;
    }
    const QString expectedPath = expectedPlaybackPath(path);
    const int expectedTrack = int(LocalTrackPathUtils::parseComparablePlaybackPath(path, song.trackId).trackId.value_or(0));
    const QString name = playlistSongName(song);
    // Counted after the checks, so a rejected tap does not cancel a request that is already
    // waiting.
    const quint64 request = ++m_playGeneration;
    const QPointer<PlaylistSongsController> self(this);
    // self is tested first because the rest reads members. A superseded request returns without
    // clearing m_preparing, which by then belongs to the newer one.
    const auto current = [&] { return self && m_services && m_playGeneration == request; };
    setPreparing(song.playbackIdentity());
    // Uses members without a check, so call it only after current() has returned true.
    const auto fail = [&](const QString& key) {
        emit notice(key, {});
        setPreparing({});
    };

    const Outcome<> listed = co_await m_services->playPlaylistFrom(m_playlistId, path);
    if (!current()) co_return;
    if (!listed) co_return fail(playAll ? QStringLiteral("addFailedCheckConnection") : QStringLiteral("playFailed"));
    if (playAll) {
        const Outcome<> played = co_await m_services->playSong(name, song.path, playlistSongTrack(song));
        if (!current()) co_return;
        if (!played) co_return fail(QStringLiteral("playFailed"));
    }
    const Outcome<> ready = co_await m_services->waitForPlayback(expectedPath, name, expectedTrack);
    if (!current()) co_return;
    if (!ready) co_return fail(QStringLiteral("playFailed"));
    m_services->markPlaying(song);
    // A refused shuffle only gives a notice; the song stays marked as playing.
    if (shuffle) {
        const Outcome<> mode = co_await m_services->shuffleWhenReady(expectedPath, name, expectedTrack);
        if (!current()) co_return;
        if (mode) m_services->markShuffle();
        else emit notice(QStringLiteral("playModeSwitchFailed"), {});
    }
    setPreparing({});
}

QCoro::Task<PlaylistSongsController::Collected> PlaylistSongsController::collectAll() {
    Collected out;
    if (!validId()) {
        out.failureKey = QStringLiteral("playlistMenuInvalidId");
        co_return out;
    }
    const QPointer<PlaylistSongsController> self(this);
    // Each page is de-duplicated as it comes: the GUI thread never walks the whole list at once.
    QSet<QueuedSong> seen;
    // One read past the last allowed page: a playlist that fills exactly the
    // allowed pages is only known to end when the page after them is empty.
    for (int page = 0; page <= kMaxPages; ++page) {
        const ApiResult<CollectListResponse> reply = co_await m_services->playlistPage(m_playlistId, m_playlistName, page);
        if (!self || !m_services) co_return out;
        if (!reply.ok() || !playlistPageAccepted(reply->code)) {
            out.failure = reply.ok() ? reply->message : reply.error.message;
            co_return out;
        }
        // Pages 0 to 499 hold up to 50,000 songs, duplicates included. Page 500 is a probe: if
        // empty it ends in the short-page return below, and with any song in it the limit is
        // exceeded.
        if (page == kMaxPages && !reply->data.isEmpty()) break;
        appendDistinct(reply->data, seen, out.songs);
        if (reply->data.size() < kPageSize) co_return out;
    }
    // What was gathered is dropped, so an over-long playlist is refused whole and not added in
    // part.
    out.songs.clear();
    out.failureKey = QStringLiteral("playlistMenuSongsLimitExceeded");
    co_return out;
}

void PlaylistSongsController::addAllToQueue() {
    if (m_busy || !m_services) return;
    if (!m_services->isPrimaryControlAvailable()) {
        emit noticeText(kPlaylistNotConnected);
        return;
    }
    setBusy(true);
    Async::startDetached(runAddAll(), "playlist add all");
}

QCoro::Task<> PlaylistSongsController::runAddAll() {
    const QPointer<PlaylistSongsController> self(this);
    // Remembers which device the add-all was started for.
    const std::optional<QString> serial = m_services->currentDeviceSn();
    Collected collected = co_await collectAll();
    if (!self || !m_services) co_return;
    if (!collected.failureKey.isEmpty() || !collected.failure.isEmpty()) {
        // The catalogue's own failures are whole sentences; the player's text goes inside ours.
        if (!collected.failureKey.isEmpty()) emit notice(collected.failureKey, {});
        else emit notice(QStringLiteral("playlistMenuAddSongsFailed"), {collected.failure});
        setBusy(false);
        co_return;
    }
    if (collected.songs.empty()) {
        emit notice(QStringLiteral("playlistMenuNoSongsToAdd"), {});
        setBusy(false);
        co_return;
    }
    const int total = int(collected.songs.size());
    int added = 0;
    while (!collected.songs.empty()) {
        // Checked before every song, so that after a switch of device the rest does not land in
        // another player's queue. Leaving the loop early leads to the partial notice, for example
        // 40 of 120.
        if (!m_services->isPrimaryControlAvailable() || m_services->currentDeviceSn() != serial) break;
        // Each song is let go once sent, so the list is not freed all at once at the end.
        const QueuedSong song = std::move(collected.songs.front());
        collected.songs.pop_front();
        const Outcome<> sent = co_await m_services->addToQueue(song.name, song.path, int(song.trackId.value_or(0)));
        if (!self || !m_services) co_return;
        if (!sent) break;
        ++added;
    }
    if (added == total) emit notice(QStringLiteral("addedSongsToCurrentPlaylist"), {added});
    else emit notice(QStringLiteral("playlistMenuAddedSongsPartial"), {added, total});
    setBusy(false);
}

void PlaylistSongsController::deletePlaylist() {
    if (m_busy || !m_services) return;
    // Deleting and removing ask for this, while playing, queueing and favouriting ask for primary
    // control.
    if (!m_services->isUsableForPlaylistCommand()) {
        emit noticeText(kPlaylistNotConnected);
        return;
    }
    setBusy(true);
    Async::startDetached(runDelete(), "playlist delete");
}

QCoro::Task<> PlaylistSongsController::runDelete() {
    const QPointer<PlaylistSongsController> self(this);
    const Outcome<> sent =
        co_await m_services->updatePlaylist(QStringLiteral("delete"), m_playlistId, m_playlistName, {});
    if (!self) co_return;
    // Cleared before the result is looked at, so both outcomes free the page.
    setBusy(false);
    if (!sent) {
        qCWarning(lcUi).noquote() << kPlaylistSongsTag + QStringLiteral("delete refused: ") + sent.message();
        emit notice(QStringLiteral("playlistMenuDeleteFailed"), {});
        co_return;
    }
    emit notice(QStringLiteral("playlistDeleted"), {m_playlistName});
    emit closeRequested(true);
}

// There is no busy flag here, so several single songs can be on their way at once.
void PlaylistSongsController::addRowToQueue(int row) {
    if (row < 0 || row >= m_loaded.size() || !m_services) return;
    if (!m_services->isPrimaryControlAvailable()) {
        emit noticeText(kPlaylistNotConnected);
        return;
    }
    Async::startDetached(runAddOne(m_loaded.at(row)), "playlist song to queue");
}

QCoro::Task<> PlaylistSongsController::runAddOne(MusicModel song) {
    const QPointer<PlaylistSongsController> self(this);
    const Outcome<> sent = co_await m_services->addToQueue(playlistSongName(song), song.path, playlistSongTrack(song));
    if (!self) co_return;
    emit noticeText(sent ? QStringLiteral("已添加到播放列表") : QStringLiteral("添加失败，请检查设备连接"));
}

void PlaylistSongsController::removeRow(int row) {
    if (m_removing || row < 0 || row >= m_loaded.size() || !m_services) return;
    if (!m_services->isUsableForPlaylistCommand()) {
        emit noticeText(kPlaylistNotConnected);
        return;
    }
    if (m_loaded.at(row).path.isEmpty()) {
        emit noticeText(QStringLiteral("歌曲路径无效"));
        return;
    }
    // Refuses a second removal until the first is answered; it is independent of m_busy.
    m_removing = true;
    Async::startDetached(runRemove(m_loaded.at(row)), "playlist song removal");
}

QCoro::Task<> PlaylistSongsController::runRemove(MusicModel song) {
    const QPointer<PlaylistSongsController> self(this);
    // The command names no playlist ("playlistId" 0): the player finds it by the song.
    const Outcome<> sent = co_await m_services->removeFromPlaylist(song.path, playlistSongTrack(song));
    if (!self) co_return;
    m_removing = false;
    if (!sent) {
        emit noticeText(QStringLiteral("移出失败，请检查设备连接"));
        co_return;
    }
    // Found by value and not by row, since the list may have changed during the wait. If the song
    // is no longer there, the count stays.
    const qsizetype at = m_loaded.indexOf(song);
    if (at >= 0) {
        m_loaded.removeAt(at);
        // The count must drop before load(): headerCount() takes the largest value while more
        // pages are due, so an old 250 would hide a new total of 249.
        if (songCount() > 0) setSongCount(songCount() - 1);
    }
    // Gathers up to four different paths from the songs left: A, A, B gives A, B.
    QStringList covers;
    for (const MusicModel& left : m_loaded) {
        if (covers.size() == 4) break;
        if (!left.path.isEmpty() && !covers.contains(left.path)) covers << left.path;
    }
    emit coverPathsChanged(covers);
    emit noticeText(QStringLiteral("已从歌单移出"));
    // The model still has the removed row; the reload brings it back in line with the player's
    // list.
    load();
}

// A missing flag counts as not a favourite.
bool PlaylistSongsController::isFavoriteRow(int row) const {
    return row >= 0 && row < m_loaded.size() && m_loaded.at(row).isFavorite.value_or(0) == 1;
}

void PlaylistSongsController::toggleFavoriteRow(int row) {
    if (row < 0 || row >= m_loaded.size() || !m_services) return;
    if (!m_services->isPrimaryControlAvailable()) {
        emit noticeText(kPlaylistNotConnected);
        return;
    }
    // The wanted value is fixed here, before the wait, and the same value is later written to
    // m_loaded.
    Async::startDetached(runToggleFavorite(m_loaded.at(row), !isFavoriteRow(row)), "playlist song favourite");
}

QCoro::Task<> PlaylistSongsController::runToggleFavorite(MusicModel song, bool favourite) {
    const QPointer<PlaylistSongsController> self(this);
    const Outcome<> sent = co_await m_services->collectSong(favourite, playlistSongName(song), song.path,
                                                            song.startOffset, song.trackId);
    if (!self) co_return;
    if (!sent) {
        emit noticeText(QStringLiteral("操作失败，请检查设备连接"));
        co_return;
    }
    // The sheet offers the other action next time without waiting for a reload.
    for (MusicModel& loaded : m_loaded)
        if (loaded == song) loaded.isFavorite = favourite ? 1 : 0;
    // isFavoriteRow() is a plain call that QML cannot watch, so this number tells it to ask again.
    ++m_favoriteRevision;
    emit favoriteRevisionChanged();
    emit noticeText(favourite ? QStringLiteral("已添加到收藏") : QStringLiteral("已取消收藏"));
}
#include "moc_playlist_songs_controller.cpp"
