/*
 * Keeps the songs of one detail page in step with the rows of its paged model. start() resets the
 * paging and reloads the model, whose page requests come back through onPageRequested() to
 * loadPage(); that coroutine asks the subclass's fetchPage(), then merges songs, rows and paging
 * state. The model's generation ties each reply to the load that asked for it, so a late reply is
 * dropped. reloadLoaded() follows a second path that rereads the loaded pages and changes rows in
 * place.
 */
#include "presentation/screens/library/detail_song_list_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "presentation/screens/library/library_rows.h"

namespace {
const QStringList kSongFields{"title", "artist", "album", "format", "path", "identity", "isFavorite", "coverArt"};

// Needs both a completed request and an accepted code, so a subclass can report a failure with its
// own message as a successful result holding another code.
bool goodReply(const ApiResult<CollectListResponse>& reply) {
    return reply.ok() && (reply->code == 1 || reply->code == 200);
}
}  // namespace

DetailSongListController::DetailSongListController(QObject* parent)
    : QObject(parent), m_model(new PagedListModel(kSongFields, this)) {
    m_model->setViewMayFetch(false);
    connect(m_model, &PagedListModel::pageRequested, this, &DetailSongListController::onPageRequested);
    // isLoadingMore and hasMore are read from the model, so its changes must be passed on as
    // stateChanged.
    for (auto changed : {&PagedListModel::countChanged, &PagedListModel::loadingChanged, &PagedListModel::hasMoreChanged})
        connect(m_model, changed, this, &DetailSongListController::stateChanged);
}

// A play request still waiting sees itself overtaken.
DetailSongListController::~DetailSongListController() { ++m_playRequest; }

void DetailSongListController::setServices(LibraryDetailServices* services) {
    if (m_services == services) return;
    m_services = services;
    emit servicesChanged();
}

DetailSongListController::ContentState DetailSongListController::contentState() const {
    // Until a first page has been answered the state is Loading, so an unread list never shows as
    // Empty.
    if (m_firstPageLoading || !m_answered) return ContentState::Loading;
    if (!m_errorText.isEmpty()) return ContentState::Error;
    return m_songs.isEmpty() ? ContentState::Empty : ContentState::Content;
}

void DetailSongListController::start() {
    if (!m_services) return;
    m_nextPage = 0;
    m_total = 0;
    m_firstPageLoading = true;
    m_errorText.clear();
    emit stateChanged();
    m_model->reload();
}

void DetailSongListController::nearEnd() {
    if (m_firstPageLoading || m_songs.isEmpty()) return;
    m_model->fetchNext();
}

void DetailSongListController::onPageRequested(int offset, int, quint64 generation) {
    Async::startDetached(loadPage(m_nextPage, offset, generation), "detail songs page");
}

QCoro::Task<> DetailSongListController::loadPage(int page, int offset, quint64 generation) {
    const QPointer<DetailSongListController> self(this);
    const QPointer<LibraryDetailServices> services(m_services);
    if (!services) co_return;
    const auto reply = co_await fetchPage(*services, page);
    // The object may be gone after the wait, so self is tested before m_model is touched.
    if (!self || generation != m_model->generation()) co_return;
    if (!goodReply(reply)) {
        const QString message = reply.ok() ? reply->message : QStringLiteral("获取收藏列表失败");
        qCWarning(lcUi).noquote() << "[DetailSongs] page" << page << "failed:" << message;
        // A later page only logs: the list keeps what it has and may ask again.
        m_model->failPage(generation, message);
        if (page == 0) {
            m_firstPageLoading = false;
            m_answered = true;
            m_errorText = firstPageError(message.isEmpty() ? QStringLiteral("获取收藏列表失败") : message);
        }
        emit stateChanged();
        co_return;
    }
    const QList<MusicModel>& songs = reply->data;
    // A reply without a total keeps the one an earlier page gave.
    if (reply->total > 0) m_total = reply->total;
    // An empty later page ends the list where the earlier pages ended.
    const bool more = mayHaveMore(int(songs.size()), reply->total, offset + int(songs.size()));
    // The songs go in before the rows, because applyPage can make the model signal and listeners
    // then read songs().
    mergeSongs(offset, songs, !more);
    QList<QVariantMap> rows;
    rows.reserve(songs.size());
    for (const MusicModel& song : songs) rows << LibraryRows::song(song);
    m_model->applyPage(generation, offset, rows, more);
    // Moves on only after success, so a failed page is asked for again under the same number.
    m_nextPage = page + 1;
    m_firstPageLoading = false;
    m_answered = true;
    m_errorText.clear();
    songsChanged();
    emit stateChanged();
    // With five prefetch pages, page 3 sets m_nextPage to 4 and asks once more; page 4 sets it to
    // 5 and the chain stops.
    if (more && m_nextPage < prefetchPages()) m_model->fetchNext();
}

QVariantMap DetailSongListController::songRecord(int row) const {
    return row >= 0 && row < m_songs.size() ? m_songs.at(row).toJson().toVariantMap() : QVariantMap{};
}

void DetailSongListController::reloadLoaded() {
    if (!m_services || m_firstPageLoading || m_songs.isEmpty()) return;
    // After a failed restart m_nextPage is 0 while old songs may remain, so at least one page is
    // read.
    Async::startDetached(rereadPages(qMax(m_nextPage, 1), m_model->generation()), "detail songs reload");
}

QCoro::Task<> DetailSongListController::rereadPages(int pages, quint64 generation) {
    const QPointer<DetailSongListController> self(this);
    const QPointer<LibraryDetailServices> services(m_services);
    QList<MusicModel> fresh;
    for (int page = 0; page < pages && services; ++page) {
        const auto reply = co_await fetchPage(*services, page);
        if (!self || generation != m_model->generation()) co_return;
        if (!goodReply(reply)) {
            qCWarning(lcUi).noquote() << "[DetailSongs] reload of page" << page << "failed; the list stays";
            co_return;
        }
        fresh << reply->data;
    }
    // Nothing is changed until every page has arrived, and a page load now under way takes
    // precedence.
    if (!self || fresh.isEmpty() || generation != m_model->generation() || m_model->loading()) co_return;
    // Rows change in place; songs gone from the list leave it, and the paging
    // goes on after what is now loaded.
    const int kept = int(qMin(fresh.size(), m_songs.size()));
    for (int i = 0; i < kept; ++i) {
        m_songs[i] = fresh.at(i);
        const QVariantMap row = LibraryRows::song(fresh.at(i));
        for (auto it = row.cbegin(); it != row.cend(); ++it) m_model->setField(i, it.key(), it.value());
    }
    // With 400 songs loaded and 398 read, the last two go. After removeLast() the new size is the
    // index of the row to remove.
    while (m_songs.size() > kept) {
        m_songs.removeLast();
        m_model->removeRowAt(int(m_songs.size()));
    }
    songsChanged();
    emit stateChanged();
}

// The songs placed by position, as the model places their rows.
void DetailSongListController::mergeSongs(int offset, const QList<MusicModel>& songs, bool last) {
    for (int i = 0; i < songs.size(); ++i) {
        if (offset + i < m_songs.size())
            m_songs[offset + i] = songs.at(i);
        else
            m_songs.append(songs.at(i));
    }
    // A final page of 30 songs at offset 200 cuts a list of 260 to 230.
    if (last && m_songs.size() > offset + songs.size()) m_songs.resize(offset + songs.size());
}

int DetailSongListController::beginPlay(const QString& identity) {
    const int request = ++m_playRequest;
    m_preparingIdentity = identity;
    emit playbackChanged();
    return request;
}

void DetailSongListController::endPlay(int request) {
    // With requests 1 and 2 begun, endPlay(1) leaves the mark of request 2 alone.
    if (request != m_playRequest || m_preparingIdentity.isEmpty()) return;
    m_preparingIdentity.clear();
    emit playbackChanged();
}
#include "moc_detail_song_list_controller.cpp"
