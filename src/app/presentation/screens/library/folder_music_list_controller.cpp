/*
 * Lists and plays the songs of a scan folder, either as one flat sorted list or folder by folder.
 * Opening, moving between folders, toggling the display and sorting all change the state first and
 * then call reload(), which starts the base class's paging again. The base then calls fetchPage(),
 * where requests wait for one another and m_load tells an overtaken one to give up. Token and
 * more-flag from each reply are stored for mayHaveMore() and the next page's query.
 */
#include "presentation/screens/library/folder_music_list_controller.h"
#include <algorithm>
#include <limits>
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include <QCoroFuture>
#include <QPromise>
#include <QScopeGuard>

// The empty result for an unknown key also serves open() and chooseSort() as the test for a valid
// one.
QString FolderMusicListController::deviceSortType(const QString& key) {
    if (key == u"addedTimeDesc") return QStringLiteral("CREATED_DESC");
    if (key == u"addedTimeAsc") return QStringLiteral("CREATED_ASC");
    if (key == u"nameAZ") return QStringLiteral("NAME_ASC");
    if (key == u"nameZA") return QStringLiteral("NAME_DESC");
    return {};
}

// The ready future lets the first request pass its wait at once. The model's page size must equal
// the one sent in the query, since a full page is what signals more songs.
FolderMusicListController::FolderMusicListController(QObject* parent)
    : DetailSongListController(parent), m_lastRequest(QtFuture::makeReadyFuture()) {
    model()->setPageSize(kPageSize);
}

void FolderMusicListController::setScan(ScanSourcesServices* scan) {
    if (m_scan == scan) return;
    m_scan = scan;
    emit scanChanged();
}

void FolderMusicListController::setFolderPath(const QString& path) {
    if (m_root.path == path) return;
    m_root.path = path;
    m_current = m_root;
    emit folderChanged();
}

void FolderMusicListController::setFolderName(const QString& name) {
    if (m_root.name == name) return;
    m_root.name = name;
    m_current = m_root;
    emit folderChanged();
}

void FolderMusicListController::open() {
    if (m_scan) {
        m_browse = m_scan->browseFolders();
        // A stored value outside the four keys reads as the player's order.
        const QString sort = m_scan->folderSort();
        m_sort = deviceSortType(sort).isEmpty() ? QString() : sort;
        emit displayChanged();
    }
    reload();
}

void FolderMusicListController::reload() {
    // Raised before start(), so requests still waiting see a different number and the new load's
    // request carries the current one.
    ++m_load;
    m_nextToken.clear();
    m_replyHasMore = false;
    m_childFolders.clear();
    emit folderChanged();
    start();
}

void FolderMusicListController::openChild(int index) {
    if (index < 0 || index >= m_childFolders.size()) return;
    // A copy, because reload() clears m_childFolders.
    const QVariantMap child = m_childFolders.at(index).toMap();
    const QString path = child.value("path").toString();
    if (path.isEmpty()) return;
    m_stack.append(m_current);
    m_current = {child.value("name").toString(), path};
    reload();
}

bool FolderMusicListController::goBack() {
    // False tells the caller that the list is already at the scan folder.
    if (m_stack.isEmpty()) return false;
    m_current = m_stack.takeLast();
    reload();
    return true;
}

void FolderMusicListController::toggleDisplay() {
    const qint64 now = services() ? services()->nowMs() : 0;
    if (m_lastToggleMs && now - *m_lastToggleMs < kToggleGuardMs) return;
    // Only an accepted toggle sets the time, so repeated early taps do not prolong the guard.
    m_lastToggleMs = now;
    m_browse = !m_browse;
    // Either display starts again at the scan folder itself.
    m_stack.clear();
    m_current = m_root;
    if (m_scan) m_scan->setBrowseFolders(m_browse);
    emit displayChanged();
    reload();
}

void FolderMusicListController::chooseSort(const QString& key) {
    if (m_browse || key == m_sort || deviceSortType(key).isEmpty()) return;
    m_sort = key;
    if (m_scan) m_scan->setFolderSort(key);
    emit displayChanged();
    reload();
}

// With tokens, both the flag and a token are needed to go on. Otherwise a full page counts as
// more, so a list ending exactly on a page boundary costs one further, empty reply.
bool FolderMusicListController::mayHaveMore(int replyCount, qint64, int) const {
    if (tokenPaging()) return m_replyHasMore && !m_nextToken.isEmpty();
    return replyCount >= kPageSize;
}

QCoro::Task<ApiResult<CollectListResponse>> FolderMusicListController::fetchPage(LibraryDetailServices&, int page) {
    const QPointer<FolderMusicListController> self(this);
    const QPointer<ScanSourcesServices> scan(m_scan);
    const quint64 load = m_load;
    const bool tokens = tokenPaging();
    // The query is filled before the first wait and so describes the folder, display and sort at
    // the time of asking.
    FolderApi::ScanMusicListQuery query;
    query.folderName = m_current.name;
    query.folderPath = m_current.path;
    query.page = tokens ? 0 : page;
    query.pageSize = kPageSize;
    query.hierarchyMode = m_browse;
    query.sortType = m_browse ? QString() : deviceSortType(m_sort);
    query.pageToken = tokens && page > 0 ? m_nextToken : QString();

    // One request at a time, in the order asked.
    const QFuture<void> previous = m_lastRequest;
    auto turn = std::make_shared<QPromise<void>>();
    turn->start();
    m_lastRequest = turn->future();
    // Runs on every way out, early returns included; without it the next request would wait
    // forever. For requests A, B and C, B waits on A's future and C on B's.
    const auto done = qScopeGuard([turn] { turn->finish(); });
    co_await previous;
    CollectListResponse out;
    // Failures travel as a successful result with code -1, because loadPage() reads the message
    // only from such a result and would otherwise show its own fixed text.
    out.code = -1;
    // A request overtaken while it waited ends here without reaching the player.
    if (!self || !scan || load != m_load) co_return ApiResult<CollectListResponse>::success(out);

    const ApiResult<ScanMusicListResponse> reply = co_await scan->folderSongs(query);
    if (!self || load != m_load) co_return ApiResult<CollectListResponse>::success(out);
    if (!reply.ok()) {
        // The client's own words: a failed request, or a player without this display or sort.
        out.message = reply.error.message;
        co_return ApiResult<CollectListResponse>::success(out);
    }
    if (reply->code != 0 && reply->code != 1) {
        // A silent refusal shows the catalogue's text.
        out.message = reply->message.isEmpty() ? QStringLiteral("getMusicListFailed") : reply->message;
        co_return ApiResult<CollectListResponse>::success(out);
    }
    // The player's 0 and 1 both become 1, as the base class does not accept 0.
    out.code = 1;
    out.data = reply->data;
    // Stored before returning, because loadPage() calls mayHaveMore() as soon as it has the reply.
    m_nextToken = reply->nextPageToken;
    m_replyHasMore = reply->hasMore;
    // Child folders are taken from the first page only; later pages leave them as they are.
    if (page == 0) {
        m_childFolders.clear();
        for (const ScanChildFolder& child : reply->folders)
            m_childFolders.append(QVariantMap{{"name", child.name}, {"path", child.path}, {"musicCount", child.musicCount}});
        emit folderChanged();
    }
    co_return ApiResult<CollectListResponse>::success(out);
}

void FolderMusicListController::playRow(int row) {
    if (!services() || !m_scan || row < 0 || row >= songs().size()) return;
    if (!services()->isPrimaryControlAvailable()) {
        emit toastRequested(QStringLiteral("设备未连接，请先连接设备"), false);
        return;
    }
    const MusicModel& song = songs().at(row);
    const int request = beginPlay(song.playbackIdentity());
    const QString scope = m_browse ? QStringLiteral("DIRECTORY") : QStringLiteral("LIBRARY");
    // DIRECTORY goes with the folder now open, LIBRARY with the scan folder itself.
    Async::startDetached(runPlay(song, scope, m_browse ? m_current.path : m_root.path, request), "folder song play");
}

// Takes its arguments by value, since it outlives playRow() and the list may change while it
// waits. It sends the list command and then the song, testing after each wait whether this is
// still the newest request. If row 7 is tapped while row 3 is pending, row 3's outcome shows no
// toast and leaves row 7's mark.
QCoro::Task<> FolderMusicListController::runPlay(MusicModel song, QString scope, QString root, int request) {
    const QPointer<FolderMusicListController> self(this);
    const QPointer<LibraryDetailServices> services(this->services());
    const QPointer<ScanSourcesServices> scan(m_scan);
    const auto current = [&] { return self && services && scan && self->isNewestPlay(request); };
    const auto fail = [&] {
        if (!current()) return;
        emit toastRequested(QStringLiteral("播放失败，请检查设备连接"), false);
        endPlay(request);
    };
    const Outcome<> listed = co_await scan->playInFolder(song, scope, root);
    if (!current()) co_return;
    if (!listed) co_return fail();
    // Nothing goes out for this right after the list command of the same song.
    const Outcome<> played = co_await services->playSong(song);
    if (!current()) co_return;
    if (!played) co_return fail();
    services->showPlaying(song);
    endPlay(request);
}

void FolderMusicListController::scrolledNearEnd() {
    // After a failed later page, scrolling alone does not ask again.
    if (!loadMoreFailed()) nearEnd();
}

// Maps a position on a track to a scroll offset: y 150 of height 600 over extents 0 to 4000 gives
// 1000, and y 700 is clamped to give 4000. With no height or nothing to scroll the result is NaN,
// which callers must test with an is-NaN check, as it equals nothing.
double FolderMusicListController::jumpOffset(double y, double height, double minExtent, double maxExtent) {
    if (height <= 0 || maxExtent <= minExtent) return std::numeric_limits<double>::quiet_NaN();
    return minExtent + (maxExtent - minExtent) * std::clamp(y, 0.0, height) / height;
}
#include "moc_folder_music_list_controller.cpp"
