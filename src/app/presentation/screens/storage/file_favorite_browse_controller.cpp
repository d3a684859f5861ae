/*
 * Browses one file favourite by node reference and cursor, and plays its files. Opening a folder,
 * crumbs, back, refresh and retry all end in navigate, which fetches a first page and, on success,
 * replaces entries, cursor and breadcrumb together. runLoadMore appends further pages with the
 * cursor that navigate or the page before left. Both compare m_requestGeneration after waiting,
 * but navigate alone raises it, so a navigation cancels a pending page and never the reverse.
 */
#include "presentation/screens/storage/file_favorite_browse_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "generated/l10n/message_catalogue.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"

namespace {
const QString kFavoriteBrowseTag = QStringLiteral("[FileFavoriteBrowse] ");
}  // namespace

FileFavoriteBrowseController::FileFavoriteBrowseController(QObject* parent)
    : QObject(parent), m_entries(new FileFavoriteEntryModel(this)) {}

// Answers still out find their generation gone.
FileFavoriteBrowseController::~FileFavoriteBrowseController() { ++m_requestGeneration; }

void FileFavoriteBrowseController::setServices(StorageBrowseServices* services) {
    if (m_services == services) return;
    m_services = services;
    emit servicesChanged();
}

QStringList FileFavoriteBrowseController::crumbs() const {
    QStringList out;
    for (const Location& step : m_history) out << step.name;
    return out;
}

// The text is made when the failure happens and stored, so a later change of localeName doesn't
// translate an error already shown.
QString FileFavoriteBrowseController::failureText(const QString& message) const {
    const MessageCatalogue catalogue = MessageCatalogue::lookup(QLocale(m_localeName));
    return localizeUiError(UiTextContext::forLocale(QLocale(m_localeName)), message,
                           catalogue.message(QStringLiteral("favoriteFolderLoadFailed")));
}

// Emits nothing: callers send stateChanged once their other fields are set too, so the view never
// sees a half-updated state.
void FileFavoriteBrowseController::setLoading(bool loading, bool loadingMore) {
    m_loading = loading;
    m_loadingMore = loadingMore;
}

void FileFavoriteBrowseController::start() {
    // The root has no node reference; navigate sends an empty string for it.
    m_history = {Location{m_favoriteName, std::nullopt}};
    emit crumbsChanged();
    startNavigation({std::nullopt, m_history});
}

// The wrapper drops the bool result for callers that don't need it, and holds the running task as
// a parameter so that it lives as long as the wait.
void FileFavoriteBrowseController::startNavigation(Navigation navigation) {
    Async::startDetached([](QCoro::Task<bool> run) -> QCoro::Task<> { co_await std::move(run); }(navigate(std::move(navigation))),
                         "favourite folder");
}

// Carries the breadcrumb to be shown on success inside the request, so m_history stays true to the
// entries on the page until then.
QCoro::Task<bool> FileFavoriteBrowseController::navigate(Navigation navigation) {
    const QPointer<FileFavoriteBrowseController> self(this);
    const QPointer<StorageBrowseServices> services(m_services);
    if (!services) co_return false;
    const quint64 generation = ++m_requestGeneration;
    // Also clears loadingMore: a further page overtaken by this navigation returns without
    // resetting it, and the footer would otherwise load forever.
    setLoading(true, false);
    m_error.reset();
    m_loadMoreError.reset();
    emit stateChanged();
    const ApiResult<FileFavoriteBrowseResponse> reply =
        co_await services->browseFileFavorite(m_favoriteId, navigation.nodeRef.value_or(QString()), {});
    // A navigation started later decides what the page shows.
    if (!self || generation != m_requestGeneration) co_return false;
    // A failed call is replaced by an error response, so one branch handles both kinds of failure;
    // the call's own message goes to the log.
    const FileFavoriteBrowseResponse page = reply.ok() ? *reply : FileFavoriteBrowseResponse::error();
    setLoading(false, false);
    if (!page.isSuccess) {
        // The breadcrumb and the entries shown stay; Retry repeats this navigation.
        qCInfo(lcUi).noquote() << kFavoriteBrowseTag + QStringLiteral("folder failed: ") +
                                      (reply.ok() ? page.message : reply.error.message);
        // Paging stops although the old entries stay. m_currentNodeRef is kept, so refresh still
        // lists the folder they belong to.
        m_hasMore = false;
        m_nextCursor.reset();
        m_error = failureText(page.message);
        m_retry = std::move(navigation);
        emit stateChanged();
        co_return false;
    }
    m_entries->replace(page.folders, page.files);
    // The player's own reference wins; without one, the reference asked for is kept. refresh and
    // runLoadMore use the result.
    m_currentNodeRef = page.currentNodeRef.isEmpty() ? navigation.nodeRef : std::optional<QString>(page.currentNodeRef);
    m_nextCursor = page.nextCursor;
    // A reply that promises more but brings no cursor, or an empty one, counts as the last page.
    m_hasMore = page.hasMore && m_nextCursor && !m_nextCursor->isEmpty();
    m_history = std::move(navigation.history);
    m_retry.reset();
    emit crumbsChanged();
    emit stateChanged();
    co_return true;
}

void FileFavoriteBrowseController::loadMore() {
    // These checks are what allows runLoadMore to dereference m_nextCursor, and they keep a second
    // request for the same page from starting.
    if (m_loading || m_loadingMore || !m_hasMore || !m_nextCursor) return;
    Async::startDetached(runLoadMore(), "favourite page");
}

QCoro::Task<> FileFavoriteBrowseController::runLoadMore() {
    const QPointer<FileFavoriteBrowseController> self(this);
    const QPointer<StorageBrowseServices> services(m_services);
    if (!services) co_return;
    const QString cursor = *m_nextCursor;
    // Read, not raised: a further page belongs to the navigation whose entries it extends.
    const quint64 generation = m_requestGeneration;
    m_loadingMore = true;
    m_loadMoreError.reset();
    emit stateChanged();
    const ApiResult<FileFavoriteBrowseResponse> reply =
        co_await services->browseFileFavorite(m_favoriteId, m_currentNodeRef.value_or(QString()), cursor);
    if (!self || generation != m_requestGeneration) co_return;
    const FileFavoriteBrowseResponse page = reply.ok() ? *reply : FileFavoriteBrowseResponse::error();
    m_loadingMore = false;
    // Cursor and m_hasMore are untouched here, so the next loadMore asks for the same page again.
    if (!page.isSuccess) {
        // The entries stay; the footer offers Retry.
        m_loadMoreError = failureText(page.message);
        emit stateChanged();
        co_return;
    }
    m_entries->appendUnique(page.folders, page.files);
    m_nextCursor = page.nextCursor;
    // If "c2" was sent and "c2" comes back, paging ends, as the same page would be fetched
    // endlessly; "c3" goes on.
    m_hasMore = page.hasMore && m_nextCursor && !m_nextCursor->isEmpty() && *m_nextCursor != cursor;
    emit stateChanged();
}

void FileFavoriteBrowseController::openEntry(int row) {
    const std::optional<FileFavoriteNode> node = m_entries->nodeAt(row);
    if (!node || m_loading) return;
    if (m_entries->isFolder(row)) {
        // A copy is extended, so a folder that fails to open leaves no trace in the breadcrumb.
        QList<Location> history = m_history;
        history.append(Location{node->name, node->nodeRef});
        startNavigation({node->nodeRef, std::move(history)});
        return;
    }
    if (!m_playSupported) {
        emit toastRequested(QStringLiteral("fileFavoritesPlayUnsupported"));
        return;
    }
    // One play request at a time: further taps are ignored until the player has answered.
    if (m_playingNodeRef || node->nodeRef.isEmpty()) return;
    Async::startDetached(runPlay(*node), "favourite play");
}

// No generation check here: a play outlasts navigation, so its answer is applied even when another
// folder is shown by then.
QCoro::Task<> FileFavoriteBrowseController::runPlay(FileFavoriteNode node) {
    const QPointer<FileFavoriteBrowseController> self(this);
    const QPointer<StorageBrowseServices> services(m_services);
    if (!services) co_return;
    m_playingNodeRef = node.nodeRef;
    emit playingChanged();
    const ApiResult<FileFavoritePlayResponse> reply = co_await services->playFileFavorite(m_favoriteId, node.nodeRef);
    if (!self) co_return;
    // Released before the outcome is looked at, so a failed play can be tapped again.
    m_playingNodeRef.reset();
    emit playingChanged();
    const FileFavoritePlayResponse played = reply.ok() ? *reply : FileFavoritePlayResponse::error();
    if (played.isSuccess) co_return;
    qCInfo(lcUi).noquote() << kFavoriteBrowseTag + QStringLiteral("play failed: ") +
                                  (reply.ok() ? played.message : reply.error.message);
    const MessageCatalogue catalogue = MessageCatalogue::lookup(QLocale(m_localeName));
    emit toastTextRequested(localizeUiError(UiTextContext::forLocale(QLocale(m_localeName)), played.message,
                                            catalogue.message(QStringLiteral("playFailedRetry"))));
}

// Index 0 is the root entry that the view puts before m_history, so index i means m_history[i -
// 1]. With favourite/A/B, index 2 opens A and keeps favourite/A; index 3 is the folder shown and
// does nothing, yet returns true so that the page stays.
bool FileFavoriteBrowseController::openCrumb(int index) {
    if (index <= 0) return false;
    const int step = index - 1;
    if (step >= m_history.size() - 1) return true;
    startNavigation({m_history.at(step).nodeRef, m_history.mid(0, step + 1)});
    return true;
}

void FileFavoriteBrowseController::goBack(bool leaveOnFailure) {
    if (m_history.size() < 2) {
        emit closeRequested();
        return;
    }
    Async::startDetached(runBack(leaveOnFailure), "favourite back");
}

QCoro::Task<> FileFavoriteBrowseController::runBack(bool leaveOnFailure) {
    const QPointer<FileFavoriteBrowseController> self(this);
    // goBack has checked that there are at least two steps, so parent is never negative. With
    // favourite/A/B it is 1, and mid(0, 2) leaves favourite/A.
    const qsizetype parent = m_history.size() - 2;
    const bool moved = co_await navigate({m_history.at(parent).nodeRef, m_history.mid(0, parent + 1)});
    if (self && !moved && leaveOnFailure) emit closeRequested();
}

void FileFavoriteBrowseController::refresh() { startNavigation({m_currentNodeRef, m_history}); }

void FileFavoriteBrowseController::retry() {
    // navigate gets a copy, because it resets m_retry on success. Until a navigation succeeds, the
    // last failed one stays available.
    if (m_retry) startNavigation(*m_retry);
}
#include "moc_file_favorite_browse_controller.cpp"
