#include "presentation/screens/library/library_category_tab_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "presentation/screens/library/library_rows.h"

namespace {
const QStringList kCategoryFields{"name", "artist", "songCount", "coverArt", "followed", "singerPhoto"};
}  // namespace

LibraryCategoryTabController::LibraryCategoryTabController(QObject* parent)
    : QObject(parent), m_model(new PagedListModel(kCategoryFields, this)) {
    m_model->setPageSize(kLetterPageSize);
    m_model->setViewMayFetch(false);
    connect(m_model, &PagedListModel::pageRequested, this, &LibraryCategoryTabController::onPageRequested);
    for (auto changed : {&PagedListModel::countChanged, &PagedListModel::loadingChanged, &PagedListModel::hasMoreChanged})
        connect(m_model, changed, this, &LibraryCategoryTabController::stateChanged);
}

LibraryCategoryTabController::~LibraryCategoryTabController() {
    m_activeRequest.cancel(m_kind == Kind::Albums ? QStringLiteral("album tab disposed")
                                                  : QStringLiteral("artist tab disposed"));
}

QString LibraryCategoryTabController::tag() const {
    return m_kind == Kind::Albums ? QStringLiteral("AlbumsTab: ") : QStringLiteral("ArtistsTab: ");
}

void LibraryCategoryTabController::setServices(LibraryPageServices* services) {
    if (m_services == services) return;
    m_services = services;
    emit servicesChanged();
}

void LibraryCategoryTabController::setKind(Kind kind) {
    if (kind == m_kind) return;
    m_kind = kind;
    emit kindChanged();
}

bool LibraryCategoryTabController::replyHasMore(std::optional<bool> hasMore, std::optional<qint64> total,
                                                std::optional<qint64> offset, int count, int pageSize) {
    if (hasMore) return *hasMore;
    if (total && offset) return *offset + count < *total;
    return count >= pageSize;
}

LibraryCategoryTabController::ContentState LibraryCategoryTabController::contentState() const {
    // With entries on screen a failed reload keeps them.
    if (m_model->rowCount() > 0) return ContentState::Content;
    if (!m_errorText.isEmpty()) return ContentState::Error;
    if (m_model->loading() || !m_hasAnswered) return ContentState::Loading;
    return ContentState::Empty;
}

void LibraryCategoryTabController::setErrorText(const QString& text, bool isKey) {
    if (text == m_errorText && isKey == m_errorIsKey) return;
    m_errorText = text;
    m_errorIsKey = isKey;
    emit stateChanged();
}

void LibraryCategoryTabController::cancelRunning(const QString& reason) {
    m_activeRequest.cancel(reason);
    m_activeRequest = CancelToken();
}

void LibraryCategoryTabController::start() {
    if (m_started) return;
    m_started = true;
    if (m_active) loadFirstPage();
}

void LibraryCategoryTabController::setActive(bool active) {
    if (active == m_active) return;
    m_active = active;
    emit activeChanged();
    if (!active || !m_started) return;
    // The list is kept across tab switches; it loads when it has nothing or was asked to.
    if (m_model->rowCount() == 0 || m_pendingReload) {
        m_pendingReload = false;
        loadFirstPage();
    }
}

void LibraryCategoryTabController::setDeviceSn(const QString& sn) {
    if (sn == m_deviceSn) return;
    m_deviceSn = sn;
    emit deviceSnChanged();
    // Another player: nothing of the old one's list stays.
    cancelRunning(QStringLiteral("device changed"));
    m_model->clear();
    m_names.clear();
    m_hasAnswered = sn.trimmed().isEmpty();
    setErrorText({});
    emit stateChanged();
    loadFirstPage();
}

void LibraryCategoryTabController::setRefreshCounter(int counter) {
    if (counter == m_refreshCounter) return;
    m_refreshCounter = counter;
    emit refreshCounterChanged();
    if (m_active && m_started)
        loadFirstPage();
    else
        m_pendingReload = true;
}

void LibraryCategoryTabController::loadFirstPage() {
    // Without a serial there is no player to ask; the serial's arrival loads.
    if (!m_active || !m_started || !m_services || m_deviceSn.trimmed().isEmpty()) return;
    cancelRunning(m_kind == Kind::Albums ? QStringLiteral("album list force refresh")
                                         : QStringLiteral("artist list force refresh"));
    setErrorText({});
    m_model->reload();
}

void LibraryCategoryTabController::nearEnd() {
    if (!m_active || !m_model->hasMore() || m_model->loading() || m_model->rowCount() == 0) return;
    m_model->fetchNext();
}

void LibraryCategoryTabController::refresh() {
    m_notifyAfterReload = true;
    loadFirstPage();
}

void LibraryCategoryTabController::onPageRequested(int offset, int, quint64 generation) {
    m_activeRequest = CancelToken();
    Async::startDetached(loadPage(offset, generation, m_activeRequest), "library category page");
}

QCoro::Task<LibraryCategoryTabController::Page> LibraryCategoryTabController::fetch(int page, CancelToken token) {
    const auto convert = [](const auto& reply) {
        Page p;
        if (!reply.ok()) {
            p.message = reply.error.message;
            return p;
        }
        p.ok = true;
        p.code = reply->code;
        p.message = reply->message;
        p.rows.reserve(reply->data.size());
        for (const auto& item : reply->data) {
            if constexpr (std::is_same_v<std::decay_t<decltype(item)>, AlbumItem>)
                p.rows << LibraryRows::album(item);
            else
                p.rows << LibraryRows::artist(item);
        }
        p.hasMore = reply->hasMore;
        p.total = reply->total;
        p.offset = reply->offset;
        return p;
    };
    if (m_kind == Kind::Albums)
        co_return convert(co_await m_services->albumPage(page, m_pageSize, m_usesCategoryPaging, token));
    co_return convert(co_await m_services->artistPage(page, m_pageSize, m_usesCategoryPaging, token));
}

QCoro::Task<> LibraryCategoryTabController::loadPage(int offset, quint64 generation, CancelToken token) {
    const QPointer<LibraryCategoryTabController> self(this);
    if (!m_services) co_return;
    const bool first = offset == 0;
    const auto stale = [&] { return !self || token.isCancelled() || generation != m_model->generation(); };
    const auto failFirst = [&](const QString& text, bool isKey) {
        m_model->failPage(generation, text);
        m_hasAnswered = true;
        m_notifyAfterReload = false;
        const QString prefix = m_kind == Kind::Albums ? QStringLiteral("加载专辑列表失败: ") : QStringLiteral("加载艺人列表失败: ");
        setErrorText(isKey ? text : prefix + text, isKey);
        emit stateChanged();
    };
    if (first) {
        if (!m_services->isPrimaryControlAvailable()) {
            failFirst(QStringLiteral("pleaseConnectDeviceFirst"), true);
            co_return;
        }
        const std::optional<bool> letterPaging = co_await m_services->categoryPagingSupported();
        if (stale()) co_return;
        if (!letterPaging) {
            failFirst(QStringLiteral("initializationFailedRetry"), true);
            co_return;
        }
        m_usesCategoryPaging = *letterPaging;
        m_pageSize = m_usesCategoryPaging ? kLetterPageSize : kLegacyPageSize;
        m_model->setPageSize(m_pageSize);
        qCDebug(lcUi).noquote() << tag() + (m_usesCategoryPaging ? "category-paging-v1" : "legacy");
    }
    const int page = first ? 0 : m_nextPage;
    if (!m_services) co_return;
    const Page reply = co_await fetch(page, token);
    if (stale()) {
        if (self) qCDebug(lcUi).noquote() << tag() + "dropped a superseded page";
        co_return;
    }
    if (!reply.ok || (reply.code != 1 && reply.code != 200)) {
        if (first) {
            failFirst(reply.message, false);
        } else {
            // Nothing to show; the next scroll near the end asks again.
            qCDebug(lcUi).noquote() << tag() + "next page failed: " + reply.message;
            m_model->failPage(generation, {});
        }
        co_return;
    }
    if (first) m_names.clear();
    QList<QVariantMap> kept;
    kept.reserve(reply.rows.size());
    for (const QVariantMap& row : reply.rows) {
        const QString key = row.value(QStringLiteral("name")).toString().toLower();
        if (m_names.contains(key)) continue;
        m_names.insert(key);
        kept << row;
    }
    const int count = int(reply.rows.size());
    // Without letter paging a page of known names means the device has run out.
    const bool more = (first || m_usesCategoryPaging || !kept.isEmpty()) &&
                      replyHasMore(reply.hasMore, reply.total, reply.offset, count, m_pageSize);
    m_model->applyPage(generation, offset, kept, more);
    m_nextPage = page + 1;
    m_hasAnswered = true;
    setErrorText({});
    emit stateChanged();
    if (first && std::exchange(m_notifyAfterReload, false)) emit libraryChanged();
}
