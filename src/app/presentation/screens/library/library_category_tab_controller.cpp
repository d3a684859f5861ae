/*
 * Lists a player's albums or artists page by page and lets a letter bar jump within them. The
 * model asks for pages through onPageRequested, which applies a prepared letter view or starts
 * loadPage. letterSelected scrolls to a listed letter, restores a kept view or, after a rest, has
 * loadFromLetter fetch one; loadEarlier then puts the preceding letters above it. Cancel tokens
 * and generation counters are checked after the waits, so overtaken answers are dropped. A reload
 * or another serial resets the letter state first.
 */
#include "presentation/screens/library/library_category_tab_controller.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "presentation/screens/library/artist_photo_loader.h"
#include "presentation/screens/library/library_rows.h"
#include "presentation/widgets/app_clock.h"
#include "presentation/widgets/library/alphabet_index.h"
#include <limits>

namespace {
// The player's rows do not bring the last two fields in this form: fetch adds "letter", and
// "photo" is written once a card is built or its picture changes.
const QStringList kCategoryFields{"name", "artist", "songCount", "coverArt", "followed", "singerPhoto", "letter", "photo"};

// The arguments are taken by value, so the coroutine owns them across its wait. Without services
// it answers with a Cancelled failure and sends nothing.
QCoro::Task<ApiResult<SingerPhotoResponse>> fetchSingerPhotos(QPointer<LibraryPageServices> services,
                                                              QList<QPair<QString, QString>> artists, CancelToken token) {
    if (!services)
        co_return ApiResult<SingerPhotoResponse>::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("no services")));
    co_return co_await services->singerPhotos(std::move(artists), std::move(token));
}
}  // namespace

LibraryCategoryTabController::LibraryCategoryTabController(QObject* parent) : LibraryCategoryTabController(AppClock::forPages(), parent) {}

LibraryCategoryTabController::LibraryCategoryTabController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_model(new PagedListModel(kCategoryFields, this)) {
    // This size is provisional: loadPage sets the real one when it knows which kind of paging the
    // player supports.
    m_model->setPageSize(kLetterPageSize);
    // Further pages are asked for through nearEnd, which also checks that the tab is active.
    m_model->setViewMayFetch(false);
    connect(m_model, &PagedListModel::pageRequested, this, &LibraryCategoryTabController::onPageRequested);
    // contentState is worked out from the model, so a change of its rows or loading flag has to be
    // passed on as a state change here.
    for (auto changed : {&PagedListModel::countChanged, &PagedListModel::loadingChanged, &PagedListModel::hasMoreChanged})
        connect(m_model, changed, this, &LibraryCategoryTabController::stateChanged);
}

LibraryCategoryTabController::~LibraryCategoryTabController() {
    const QString reason = m_kind == Kind::Albums ? QStringLiteral("album tab disposed")
                                                  : QStringLiteral("artist tab disposed");
    m_activeRequest.cancel(reason);
    m_letterToken.cancel(reason);
    m_earlierToken.cancel(reason);
    // The loader's callback holds this controller and reads m_services, so the loader goes before
    // the members do.
    m_photos.reset();
}

QString LibraryCategoryTabController::tag() const {
    return m_kind == Kind::Albums ? QStringLiteral("[AlbumsTab] ") : QStringLiteral("[ArtistsTab] ");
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

// The most explicit answer wins. Without a flag, offset 100 plus 50 rows against a total of 160
// means more, and against 150 it means the end. With neither, a full page is taken to mean more.
// The count is that of the rows received, before duplicates are dropped.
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
    // Until a first answer has come the tab counts as loading, so it does not claim to be empty
    // before the player was asked.
    if (m_model->loading() || !m_hasAnswered) return ContentState::Loading;
    return ContentState::Empty;
}

void LibraryCategoryTabController::setErrorText(const QString& text, bool isKey) {
    if (text == m_errorText && isKey == m_errorIsKey) return;
    m_errorText = text;
    m_errorIsKey = isKey;
    emit stateChanged();
}

// A fresh token takes the cancelled one's place, otherwise the next request would start out
// cancelled.
void LibraryCategoryTabController::cancelRunning(const QString& reason) {
    m_activeRequest.cancel(reason);
    m_activeRequest = CancelToken();
}

// start and setActive may come in either order: the later of the two makes the first load.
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
    resetLetterNavigation();
    m_model->clear();
    m_names.clear();
    // With a blank serial no request will follow, so the tab counts as answered and shows as empty
    // instead of loading without end.
    m_hasAnswered = sn.trimmed().isEmpty();
    setErrorText({});
    emit stateChanged();
    // On a hidden tab this does nothing; the list is empty now, so the next setActive loads it.
    loadFirstPage();
}

void LibraryCategoryTabController::setRefreshCounter(int counter) {
    if (counter == m_refreshCounter) return;
    m_refreshCounter = counter;
    emit refreshCounterChanged();
    // A hidden tab only notes the reload and makes it when it is shown again.
    if (m_active && m_started)
        loadFirstPage();
    else
        m_pendingReload = true;
}

void LibraryCategoryTabController::loadFirstPage() {
    // Without a serial there is no player to ask; the serial's arrival loads.
    if (!m_active || !m_started || !m_services || m_deviceSn.trimmed().isEmpty()) return;
    resetLetterNavigation();
    // The old request is cancelled before the model reloads. The reload asks for a page and stores
    // a new token, which a later cancel would hit instead.
    cancelRunning(m_kind == Kind::Albums ? QStringLiteral("album list force refresh")
                                         : QStringLiteral("artist list force refresh"));
    setErrorText({});
    m_model->reload();
}

void LibraryCategoryTabController::nearEnd() {
    // An empty list is left to loadFirstPage; scrolling only continues a list that has rows.
    if (!m_active || !m_model->hasMore() || m_model->loading() || m_model->rowCount() == 0) return;
    m_model->fetchNext();
}

void LibraryCategoryTabController::refresh() {
    // The flag waits for the outcome of the first page: success announces the library change,
    // failure drops the flag.
    m_notifyAfterReload = true;
    loadFirstPage();
}

// Answers the model's request. Offset 0 with a view prepared by applyLetterView is served from
// memory, and the view is taken out so that the next reload asks the player again. Its page number
// is restored with it, so scrolling on continues where that view had stopped.
void LibraryCategoryTabController::onPageRequested(int offset, int, quint64 generation) {
    if (offset == 0 && m_viewToApply) {
        // A letter view is shown as it was read or kept.
        const LetterView view = *std::exchange(m_viewToApply, std::nullopt);
        m_model->applyPage(generation, 0, view.rows, view.hasMore);
        m_nextPage = view.nextPage;
        m_hasAnswered = true;
        emit stateChanged();
        return;
    }
    m_activeRequest = CancelToken();
    Async::startDetached(loadPage(offset, generation, m_activeRequest), "library category page");
}

// Brings the four kinds of request, album or artist and with or without a letter, into one Page.
// ok only says that a reply came; callers must also check its code, where 1 and 200 mean success.
// The paging hints stay optional so that replyHasMore can tell a missing one from zero or false.
QCoro::Task<LibraryCategoryTabController::Page> LibraryCategoryTabController::fetch(int page, CancelToken token,
                                                                                   QString letter) {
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
            // Each row gets its bar letter here, from the player's first letter and the name.
            // Letter jumps and earlier loads compare this field, so a row without it could not be
            // found.
            p.rows.last().insert(QStringLiteral("letter"),
                                 AlphabetIndex::indexLetter(item.firstLetter.value_or(QString()), item.name));
        }
        p.letter = reply->letter.value_or(QString());
        p.hasMore = reply->hasMore;
        p.total = reply->total;
        p.offset = reply->offset;
        return p;
    };
    if (!letter.isEmpty()) {
        if (m_kind == Kind::Albums)
            co_return convert(co_await m_services->albumLetterPage(page, m_pageSize, letter, token));
        co_return convert(co_await m_services->artistLetterPage(page, m_pageSize, letter, token));
    }
    if (m_kind == Kind::Albums)
        co_return convert(co_await m_services->albumPage(page, m_pageSize, m_usesCategoryPaging, token));
    co_return convert(co_await m_services->artistPage(page, m_pageSize, m_usesCategoryPaging, token));
}

QCoro::Task<> LibraryCategoryTabController::loadPage(int offset, quint64 generation, CancelToken token) {
    const QPointer<LibraryCategoryTabController> self(this);
    if (!m_services) co_return;
    const bool first = offset == 0;
    // self comes first because the last test reads the model through this object.
    const auto stale = [&] { return !self || token.isCancelled() || generation != m_model->generation(); };
    // A key is stored as it is, while a player's message gets the prefix for the tab's kind. The
    // refresh flag is dropped too, so a later ordinary load does not announce a change.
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
        // The answer has three cases: true selects letter paging, false the legacy lists, and no
        // answer fails the load, since the page size could not be chosen.
        const std::optional<bool> letterPaging = co_await m_services->categoryPagingSupported();
        if (stale()) co_return;
        if (!letterPaging) {
            failFirst(QStringLiteral("initializationFailedRetry"), true);
            co_return;
        }
        m_usesCategoryPaging = *letterPaging;
        m_pageSize = m_usesCategoryPaging ? kLetterPageSize : kLegacyPageSize;
        // The size must be settled before the request below: fetch sends it and replyHasMore
        // measures the reply against it.
        m_model->setPageSize(m_pageSize);
        qCDebug(lcUi).noquote() << tag() + (m_usesCategoryPaging ? "category-paging-v1" : "legacy");
    }
    // The page number is counted apart from the row offset because dropped duplicates shift the
    // offset: if a first page of 50 loses 3 rows, the next offset is 47 while the next page is
    // still 1.
    const int page = first ? 0 : m_nextPage;
    if (!m_services) co_return;
    // The next pages of a letter view continue its letter.
    const Page reply = co_await fetch(page, token, first ? QString() : m_anchor);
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
    if (first) {
        // The known names are cleared only when a new first page has arrived, so after a failed
        // reload they still match the old list.
        m_names.clear();
        // The rows are kept as received; loadEarlierSteps looks here for entries of the first
        // letter.
        m_topRows = reply.rows;
    }
    QList<QVariantMap> kept;
    kept.reserve(reply.rows.size());
    for (const QVariantMap& row : reply.rows) {
        // Names are compared in lower case: of "ABBA" and "Abba" the first one received stays.
        const QString key = row.value(QStringLiteral("name")).toString().toLower();
        if (m_names.contains(key)) continue;
        m_names.insert(key);
        kept << row;
    }
    // This counts the rows before filtering. With the filtered number a full page holding one
    // duplicate would look short and end the list early.
    const int count = int(reply.rows.size());
    // Without letter paging a page of known names means the device has run out.
    const bool more = (first || m_usesCategoryPaging || !kept.isEmpty()) &&
                      replyHasMore(reply.hasMore, reply.total, reply.offset, count, m_pageSize);
    if (first) prunePhotos(kept);
    m_model->applyPage(generation, offset, kept, more);
    m_nextPage = page + 1;
    m_hasAnswered = true;
    setErrorText({});
    emit stateChanged();
    if (first && std::exchange(m_notifyAfterReload, false)) emit libraryChanged();
}

Clock& LibraryCategoryTabController::letterClock() const { return m_clock; }

std::unique_ptr<ClockTimer> LibraryCategoryTabController::makeTimer(void (LibraryCategoryTabController::*fired)()) {
    std::unique_ptr<ClockTimer> timer = letterClock().createTimer(this);
    timer->setSingleShot(true);
    connect(timer.get(), &ClockTimer::timeout, this, fired);
    return timer;
}

void LibraryCategoryTabController::setHighlighted(const QString& letter) {
    if (letter == m_highlighted) return;
    m_highlighted = letter;
    emit letterChanged();
}

// The result counts from the start of the main segment. With 30 earlier rows and the letter at row
// 42 it is 12; a caller that scrolls adds the 30 again, while a cached view uses the 12 as it is.
int LibraryCategoryTabController::mainIndexOf(const QString& letter) const {
    // The earlier segment is not searched: a restored view starts at its own letter.
    for (int row = m_previousCount; row < m_model->rowCount(); ++row)
        if (m_model->rowAt(row).value(QStringLiteral("letter")).toString() == letter) return row - m_previousCount;
    return -1;
}

// Stops a further page but not a first one, which has no rows to fall back on. Failing the page
// without a text ends the model's wait with no error shown, so scrolling can ask again.
void LibraryCategoryTabController::cancelNextPage(const QString& reason) {
    if (!m_model->loading() || m_model->rowCount() == 0) return;
    cancelRunning(reason);
    m_model->failPage(m_model->generation(), {});
}

void LibraryCategoryTabController::cancelEarlierLoad(const QString& reason) {
    m_prefetched.reset();
    m_earlierQueued = false;
    m_earlierToken.cancel(reason);
    m_earlierToken = CancelToken();
    // The raised number tells a cancelled loadEarlier, when it wakes, that the flags no longer
    // belong to it.
    ++m_earlierSequence;
    m_loadingEarlier = false;
}

void LibraryCategoryTabController::setReachedFirst(bool reached) {
    if (reached == m_reachedFirst) return;
    m_reachedFirst = reached;
    emit letterChanged();
}

// Handles each letter the finger passes, from the cheapest answer to the dearest: a row already
// listed, a kept view, a letter known to be empty, and last a request after a rest.
void LibraryCategoryTabController::letterSelected(const QString& letter) {
    if (!m_restTimer) m_restTimer = makeTimer(&LibraryCategoryTabController::onRestTimer);
    if (!m_clearTimer) m_clearTimer = makeTimer(&LibraryCategoryTabController::onClearTimer);
    m_clearTimer->stop();
    setHighlighted(letter);
    // A finger staying on a letter that is waiting or being fetched must not restart the wait or
    // the request.
    if (m_selected == letter && (m_pending == letter || m_letterInFlight)) return;
    m_restTimer->stop();
    m_pending.clear();
    // The view being left is stored under the old letter, so this has to come before m_selected
    // changes.
    cacheCurrentView(m_selected);
    const QString reason = tag() + "navigation moved to " + letter;
    m_letterToken.cancel(reason);
    m_letterToken = CancelToken();
    ++m_letterGeneration;
    m_letterInFlight = false;
    cancelEarlierLoad(reason);
    cancelNextPage(reason);
    m_requestedThisDrag = false;
    m_selected = letter;
    const int index = mainIndexOf(letter);
    if (index >= 0) {
        cacheCurrentView(letter);
        emit scrollToRow(m_previousCount + index);
        return;
    }
    // Without letter paging only what is listed can be reached.
    if (!m_usesCategoryPaging) return;
    // Raised before another view is looked for, so that work queued for the old one does nothing.
    ++m_viewGeneration;
    if (const std::optional<LetterView> kept = m_letterViews.get(letter)) {
        applyLetterView(letter, *kept);
        return;
    }
    // A letter the player answered with nothing is not asked for again until the letter state is
    // reset.
    if (m_emptyLetters.contains(letter)) return;
    m_pending = letter;
    // Sliding from A to M sets this wait anew for each unlisted letter, and a letter passed sooner
    // than kLetterRestMs sends no request.
    m_restTimer->start(kLetterRestMs);
}

// Lifting the finger starts the rest anew and begins the time after which the highlight goes.
// letterSelected makes both timers together, so testing one is enough.
void LibraryCategoryTabController::letterReleased(const QString& letter) {
    if (m_selected != letter || !m_restTimer) return;
    if (m_pending == letter) m_restTimer->start(kLetterRestMs);
    m_clearTimer->start(kHighlightMs);
}

void LibraryCategoryTabController::onRestTimer() {
    if (!m_pending.isEmpty() && m_pending == m_selected)
        Async::startDetached(loadFromLetter(m_pending), "library letter page");
}

void LibraryCategoryTabController::onClearTimer() { setHighlighted({}); }

// Stores the main segment with the letter's place in it. If the list runs from its top and "C"
// begins at row 40, all its rows are kept under "C" with an empty anchor and scroll index 40, so
// coming back shows the same list at the same place.
void LibraryCategoryTabController::cacheCurrentView(const QString& letter) {
    if (letter.isEmpty() || m_model->rowCount() <= m_previousCount) return;
    const int index = mainIndexOf(letter);
    if (index < 0) return;
    // The earlier rows are not kept: they load again when the user scrolls up.
    LetterView view;
    view.rows.reserve(m_model->rowCount() - m_previousCount);
    for (int row = m_previousCount; row < m_model->rowCount(); ++row) view.rows << m_model->rowAt(row);
    view.nextPage = m_nextPage;
    view.hasMore = m_model->hasMore();
    view.anchor = m_anchor;
    view.scrollIndex = index;
    m_letterViews.put(letter, std::move(view));
}

// Replaces the list by a letter view through the model's usual page request, so that the rows
// carry a current generation. Rows above the view are forgotten, and the known names are rebuilt
// from the view alone.
void LibraryCategoryTabController::applyLetterView(const QString& letter, const LetterView& view) {
    cancelRunning(tag() + "letter view " + letter);
    const quint64 generation = ++m_viewGeneration;
    m_requestedThisDrag = false;
    m_earlierQueued = false;
    m_anchor = view.anchor;
    m_earliest = view.anchor;
    m_reachedFirst = view.anchor == u"A";
    m_previousCount = 0;
    emit letterChanged();
    m_names.clear();
    for (const QVariantMap& row : view.rows) m_names.insert(row.value(QStringLiteral("name")).toString().toLower());
    // The view must be in place before reload, whose request for offset 0 picks it up; otherwise
    // that request would go to the player.
    m_viewToApply = view;
    prunePhotos(view.rows);
    m_model->clear();
    m_model->reload();
    // A fresh letter page fetches the earlier letters ahead; a restored one waits for the user.
    const bool prefetch = !m_reachedFirst && view.scrollIndex == 0;
    // The scroll is queued so that it runs after this call has finished replacing the rows. If
    // another letter was chosen by then, neither the scroll nor the fetch ahead takes place.
    QMetaObject::invokeMethod(
        this,
        [this, letter, generation, prefetch, row = view.scrollIndex] {
            if (m_selected != letter) return;
            emit scrollToRow(row);
            if (prefetch && generation == m_viewGeneration)
                Async::startDetached(loadEarlier(true), "library earlier letters");
        },
        Qt::QueuedConnection);
}

QCoro::Task<> LibraryCategoryTabController::loadFromLetter(QString letter) {
    const QPointer<LibraryCategoryTabController> self(this);
    if (!m_services || !m_usesCategoryPaging || m_selected != letter || m_emptyLetters.contains(letter)) co_return;
    if (m_model->loading() && m_model->rowCount() == 0) co_return;  // the first page is still on its way
    // The letter stops waiting here and m_letterInFlight takes over, so letterSelected still
    // ignores repeats of it.
    m_pending.clear();
    const quint64 generation = ++m_letterGeneration;
    m_letterToken = CancelToken();
    const CancelToken token = m_letterToken;
    m_letterInFlight = true;
    ++m_viewGeneration;
    cancelNextPage(tag() + "letter request " + letter);
    const Page reply = co_await fetch(0, token, letter);
    // A cancelled or overtaken request leaves m_letterInFlight alone, since a newer one may have
    // set it.
    if (!self || token.isCancelled() || generation != m_letterGeneration || m_selected != letter) co_return;
    m_letterInFlight = false;
    if (!reply.ok || (reply.code != 1 && reply.code != 200)) {
        // Nothing is shown: moving to the letter again asks again.
        qCDebug(lcUi).noquote() << tag() + "字母定位失败 letter=" + letter + ", error=" + reply.message;
        co_return;
    }
    // The player may answer with a neighbouring letter. If "Q" was asked for and both the reply's
    // letter and its rows say "R", then "Q" is noted as empty and the list stays as it is.
    bool listed = reply.letter.toUpper() == letter.toUpper();
    for (const QVariantMap& row : reply.rows) listed = listed || row.value(QStringLiteral("letter")).toString() == letter;
    if (reply.rows.isEmpty() || !listed) {
        m_emptyLetters.insert(letter);
        co_return;
    }
    LetterView view;
    // Only repeats within this page are dropped. m_names is not consulted, because the view
    // replaces the list those names belong to.
    QSet<QString> names;
    for (const QVariantMap& row : reply.rows) {
        const QString key = row.value(QStringLiteral("name")).toString().toLower();
        if (names.contains(key)) continue;
        names.insert(key);
        view.rows << row;
    }
    view.hasMore = replyHasMore(reply.hasMore, reply.total, reply.offset, int(reply.rows.size()), m_pageSize);
    view.anchor = letter;
    m_letterViews.put(letter, view);
    applyLetterView(letter, view);
}

// A new drag may ask again, but not while a load is running: that load still counts as the request
// already made.
void LibraryCategoryTabController::dragStarted() {
    if (!m_loadingEarlier) m_requestedThisDrag = false;
}

// An empty anchor means the list begins at its own top, so there is no earlier letter to ask for.
void LibraryCategoryTabController::requestEarlierLetter() {
    // One request per drag; one that comes while a load runs is served when it ends.
    if (m_anchor.isEmpty() || m_reachedFirst || m_requestedThisDrag) return;
    m_requestedThisDrag = true;
    if (m_loadingEarlier)
        m_earlierQueued = true;
    else
        Async::startDetached(loadEarlier(false), "library earlier letter");
}

// Guards and numbers one load of earlier rows; loadEarlierSteps does the work. Only one runs at a
// time. The view generation lets the steps notice a changed view, while the sequence number
// decides who may reset the flags afterwards.
QCoro::Task<> LibraryCategoryTabController::loadEarlier(bool prefetchOnly) {
    const QPointer<LibraryCategoryTabController> self(this);
    const QString view = viewLetter();
    if (!m_services || view.isEmpty() || m_loadingEarlier || (m_model->loading() && m_model->rowCount() == 0)) co_return;
    const int position = int(AlphabetIndex::letters().indexOf(view));
    // Both 0, the first letter, and -1, a letter outside the table, mean that nothing comes
    // before.
    if (position <= 0) {
        setReachedFirst(true);
        co_return;
    }
    m_loadingEarlier = true;
    cancelNextPage(tag() + "previous letter navigation");
    const quint64 generation = ++m_viewGeneration;
    m_earlierToken = CancelToken();
    const quint64 sequence = ++m_earlierSequence;
    co_await loadEarlierSteps(view, position, generation, m_earlierToken, prefetchOnly);
    // A newer load or a cancel took over: it owns the flags now.
    if (!self || sequence != m_earlierSequence) co_return;
    m_earlierToken = CancelToken();
    m_loadingEarlier = false;
    // A scroll that came during a fetch ahead was only queued; the direct load started now can
    // take the batch just fetched.
    if (prefetchOnly && std::exchange(m_earlierQueued, false))
        Async::startDetached(loadEarlier(false), "library earlier letter");
}

// Collects the rows of one letter from fromPage on, over at most the given number of pages. No
// value means failure or cancellation, while empty rows mean that nothing new was found. nextPage
// is set only when the page limit stopped the reading: from page 0 with a limit of 1 it becomes 1.
// Accepted names are added to the caller's seen set, which must outlive the waits.
QCoro::Task<std::optional<LibraryCategoryTabController::LetterRows>> LibraryCategoryTabController::letterRows(
    QString letter, int fromPage, int pages, CancelToken token, QSet<QString>* seen) {
    const QPointer<LibraryCategoryTabController> self(this);
    LetterRows out;
    for (int page = fromPage;; ++page) {
        const Page reply = co_await fetch(page, token, letter);
        if (!self || token.isCancelled()) co_return std::nullopt;
        if (!reply.ok || (reply.code != 1 && reply.code != 200)) {
            qCDebug(lcUi).noquote() << tag() + "加载上一个字母失败 error=" + reply.message;
            co_return std::nullopt;
        }
        // Rows of the letter and new rows are counted apart. A page with no new name ends the
        // loop, which would otherwise not stop if the player repeated the same page with more
        // announced.
        int ofLetter = 0, kept = 0;
        for (const QVariantMap& row : reply.rows) {
            if (row.value(QStringLiteral("letter")).toString() != letter) continue;
            ++ofLetter;
            const QString key = row.value(QStringLiteral("name")).toString().toLower();
            if (seen->contains(key)) continue;
            seen->insert(key);
            out.rows << row;
            ++kept;
        }
        // A page that runs on into the next letter ends this one.
        if (ofLetter == 0 || kept == 0 || ofLetter < reply.rows.size() ||
            !replyHasMore(reply.hasMore, reply.total, reply.offset, int(reply.rows.size()), m_pageSize))
            break;
        if (page + 1 - fromPage >= pages) {
            out.nextPage = page + 1;
            break;
        }
    }
    co_return out;
}

// Looks upward from the view's letter for the nearest one with new rows. A direct load shows them;
// a fetch ahead only stores them in m_prefetched for the next direct load.
QCoro::Task<> LibraryCategoryTabController::loadEarlierSteps(QString view, int position, quint64 generation,
                                                             CancelToken token, bool prefetchOnly) {
    const QPointer<LibraryCategoryTabController> self(this);
    const auto stale = [&] {
        return !self || token.isCancelled() || m_viewGeneration != generation || viewLetter() != view;
    };
    constexpr int kWholeLetter = std::numeric_limits<int>::max();
    if (!prefetchOnly) {
        // A direct load takes a batch fetched ahead for this view, and drops any other.
        if (std::optional<EarlierBatch> batch = std::exchange(m_prefetched, std::nullopt);
            batch && batch->anchor == view) {
            if (batch->nextPage >= 0) {
                // Only its letter's first page was fetched ahead: the rest comes now, before any of it shows,
                // so scrolling on up finds the whole letter.
                QSet<QString> seen = m_names;
                // The batch is not listed yet, so m_names lacks its rows; they are added here so
                // that the remaining pages cannot bring them twice.
                for (const QVariantMap& row : std::as_const(batch->rows))
                    seen.insert(row.value(QStringLiteral("name")).toString().toLower());
                const auto rest = co_await letterRows(batch->letter, batch->nextPage, kWholeLetter, token, &seen);
                // If the rest fails, nothing of the batch is shown. It has already left
                // m_prefetched, so a later request reads the letter afresh.
                if (stale() || !rest) co_return;
                batch->rows += rest->rows;
            }
            // An empty batch is stored only when the fetch ahead got to the first letter and found
            // nothing, so the top is reached.
            if (batch->rows.isEmpty())
                setReachedFirst(true);
            else
                prependEarlier(batch->reachedFirst, batch->rows, batch->letter, generation);
            co_return;
        }
    }
    const QStringList& letters = AlphabetIndex::letters();
    QSet<QString> seen = m_names;
    // Fetching ahead costs one request, the next earlier letter's first page, so a
    // jump is two requests at most; the rest of that letter waits until it is shown.
    for (int at = position - 1; at >= 0; --at) {
        // From position 3 the loop tries 2, 1 and 0, and stops at the first letter that brings
        // rows.
        const QString letter = letters.at(at);
        const bool first = at == 0;
        // "A" is always asked: the list's own first page may hold its entries.
        if (!first && m_emptyLetters.contains(letter)) continue;
        const auto got = co_await letterRows(letter, 0, prefetchOnly ? 1 : kWholeLetter, token, &seen);
        // A failure ends the walk without marking the letter as empty, so it can be asked for
        // again.
        if (stale() || !got) co_return;
        QList<QVariantMap> fresh = got->rows;
        if (first) {
            QList<QVariantMap> top = m_topRows;
            // No top rows are held when the list's first page brought none or has not been read
            // since the last reset; the page is then requested without a letter.
            if (top.isEmpty()) {
                const Page page = co_await fetch(0, token);
                if (stale()) co_return;
                if (!page.ok || (page.code != 1 && page.code != 200)) {
                    qCDebug(lcUi).noquote() << tag() + "加载上一个字母失败 error=" + page.message;
                    co_return;
                }
                top = page.rows;
                m_topRows = top;
            }
            if (top.isEmpty()) {
                qCDebug(lcUi).noquote() << tag() + "加载上一个字母失败 error=" +
                                               (m_kind == Kind::Albums ? "专辑列表第一页尚未加载成功"
                                                                       : "艺人列表第一页尚未加载成功");
                co_return;
            }
            // Entries from the top page go ahead of those read by letter. seen already holds the
            // latter, so a name found in both places appears once.
            QList<QVariantMap> head;
            for (const QVariantMap& row : std::as_const(top)) {
                const QString key = row.value(QStringLiteral("name")).toString().toLower();
                if (row.value(QStringLiteral("letter")).toString() != letter || seen.contains(key)) continue;
                seen.insert(key);
                head << row;
            }
            fresh = head + fresh;
        }
        if (!fresh.isEmpty()) {
            if (prefetchOnly)
                m_prefetched = EarlierBatch{view, letter, fresh, first, got->nextPage};
            else
                prependEarlier(first, fresh, letter, generation);
            co_return;
        }
        // Nothing new: either the letter is already above, or the player has none of it.
        bool above = false;
        // Searches the earlier segment from its lower end. Rows found there explain why nothing
        // was new, so the letter must not be noted as empty.
        for (int row = m_previousCount - 1; row >= 0 && !above; --row)
            above = m_model->rowAt(row).value(QStringLiteral("letter")).toString() == letter;
        if (above) {
            m_earliest = letter;
            m_reachedFirst = first;
            emit letterChanged();
            co_return;
        }
        m_emptyLetters.insert(letter);
        // A step ahead that found nothing stops there; scrolling up walks on.
        if (prefetchOnly) {
            // At the first letter an empty batch is left behind, so the next direct load knows the
            // top without asking again.
            if (first) m_prefetched = EarlierBatch{view, letter, {}, true};
            co_return;
        }
    }
    if (!prefetchOnly) setReachedFirst(true);
}

void LibraryCategoryTabController::prependEarlier(bool reachedFirst, const QList<QVariantMap>& rows,
                                                  const QString& letter, quint64 generation) {
    m_model->prependRows(rows);
    QList<QVariantMap> shown;
    // All listed rows are gathered, not just the new ones, because prunePhotos needs the names of
    // the old rows as well.
    for (int row = 0; row < m_model->rowCount(); ++row) shown << m_model->rowAt(row);
    prunePhotos(shown);
    // This must grow by the rows put in front, or mainIndexOf would search them as part of the
    // main segment.
    m_previousCount += int(rows.size());
    for (const QVariantMap& row : rows) m_names.insert(row.value(QStringLiteral("name")).toString().toLower());
    m_earliest = letter;
    m_reachedFirst = reachedFirst;
    emit letterChanged();
    // Once the rows are laid out, the next earlier letters are fetched ahead.
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation != m_viewGeneration) return;
            // With the rows in place the same drag may ask for the next earlier letter.
            m_requestedThisDrag = false;
            if (!m_reachedFirst) Async::startDetached(loadEarlier(true), "library earlier letters");
        },
        Qt::QueuedConnection);
}

// Returns the letter bar to its initial state. Cancelled tokens and raised generations stop
// running work from landing, and the kept views go because their rows belong to the list being
// dropped. The signal comes last, so listeners read only cleared values.
void LibraryCategoryTabController::resetLetterNavigation() {
    const QString reason = tag() + "letter navigation reset";
    if (m_restTimer) m_restTimer->stop();
    if (m_clearTimer) m_clearTimer->stop();
    m_letterToken.cancel(reason);
    m_letterToken = CancelToken();
    cancelEarlierLoad(reason);
    ++m_letterGeneration;
    ++m_viewGeneration;
    m_letterInFlight = false;
    m_selected.clear();
    m_pending.clear();
    m_emptyLetters.clear();
    m_topRows.clear();
    m_letterViews = LruMap<QString, LetterView>(kCachedLetterViews);
    m_viewToApply.reset();
    m_highlighted.clear();
    m_anchor.clear();
    m_earliest.clear();
    m_reachedFirst = false;
    m_requestedThisDrag = false;
    m_previousCount = 0;
    emit letterChanged();
}

ArtistPhotoLoader& LibraryCategoryTabController::photoLoader() {
    // The loader is made when the first artist card asks for it; an album tab does not get that
    // far.
    if (!m_photos) {
        // The clock of the letter bar's pauses times the photo batches too.
        m_photos = std::make_unique<ArtistPhotoLoader>(
            [this](QList<QPair<QString, QString>> artists, CancelToken token) {
                return fetchSingerPhotos(m_services, std::move(artists), std::move(token));
            },
            letterClock());
        connect(m_photos.get(), &ArtistPhotoLoader::photosChanged, this, &LibraryCategoryTabController::onPhotosChanged);
    }
    return *m_photos;
}

// Names keep their case here, unlike those in m_names, because the photo results are matched to
// rows by the exact name.
void LibraryCategoryTabController::prunePhotos(const QList<QVariantMap>& shown) {
    if (!m_photos) return;
    QSet<QString> names;
    for (const QVariantMap& row : shown)
        if (const QString name = row.value(QStringLiteral("name")).toString(); !name.isEmpty()) names.insert(name);
    m_photos->prune(names);
}

// The row may have gone by the time the view reports its card, hence the range check. The loader's
// present answer is written at once, and a later change arrives through onPhotosChanged.
void LibraryCategoryTabController::artistCardBuilt(int row) {
    if (m_kind != Kind::Artists || row < 0 || row >= m_model->rowCount()) return;
    const QVariantMap record = m_model->rowAt(row);
    const QString source = photoLoader().cardBuilt(record.value(QStringLiteral("name")).toString(),
                                                   record.value(QStringLiteral("singerPhoto")).toString());
    m_model->setField(row, QStringLiteral("photo"), source);
}

void LibraryCategoryTabController::onPhotosChanged(const QStringList& names) {
    // A set keeps the pass over the rows linear, however many names changed at once.
    const QSet<QString> changed(names.cbegin(), names.cend());
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QString name = m_model->rowAt(row).value(QStringLiteral("name")).toString();
        if (changed.contains(name)) m_model->setField(row, QStringLiteral("photo"), m_photos->peek(name));
    }
}

// The row is looked up by name because rows can move while a follow request waits, for instance
// when earlier letters are put on top.
void LibraryCategoryTabController::setFollowState(const QString& name, bool followed) {
    const int row = m_model->indexOfField(QStringLiteral("name"), name);
    if (row >= 0) m_model->setField(row, QStringLiteral("followed"), followed);
}

void LibraryCategoryTabController::collectionActionApplied(const QString& sn, const QString& name, bool selectedKnown,
                                                           bool selected, bool reload) {
    // An action made on another player says nothing about this list.
    if (sn != m_deviceSn) return;
    if (selectedKnown) {
        if (m_kind == Kind::Artists) {
            setFollowState(name, selected);
        } else if (const int row = m_model->indexOfField(QStringLiteral("name"), name); row >= 0) {
            m_model->setField(row, QStringLiteral("addalbum"), selected ? 1 : 0);
        }
    }
    // The library counts as changed even if the new mark is unknown or the row is not listed here.
    emit libraryChanged();
    if (reload) loadFirstPage();
}

void LibraryCategoryTabController::toggleFollow(int row) {
    if (m_kind != Kind::Artists || row < 0 || row >= m_model->rowCount() || !m_services) return;
    if (!m_services->isPrimaryControlAvailable()) {
        emit messageRequested(QStringLiteral("设备未连接，请先连接设备"), {}, {});
        return;
    }
    const QVariantMap record = m_model->rowAt(row);
    const QString name = record.value(QStringLiteral("name")).toString();
    // A second tap while the first is on its way reads the flag shown now.
    const bool follow = !record.value(QStringLiteral("followed")).toBool();
    // The heart changes before the player answers; runFollow turns it back on failure. The
    // connection was checked above, so a tap without a player changes nothing.
    setFollowState(name, follow);
    Async::startDetached(runFollow(name, follow), "artist follow");
}

QCoro::Task<> LibraryCategoryTabController::runFollow(QString name, bool follow) {
    const QPointer<LibraryCategoryTabController> self(this);
    const Outcome<> sent = co_await m_services->followArtist(name, follow);
    if (!self) co_return;
    if (sent) {
        if (follow) emit messageRequested({}, QStringLiteral("artistFollowed"), {});
        else emit messageRequested({}, QStringLiteral("unfollowArtist"), {name});
        co_return;
    }
    // The heart goes back to what this tap started from.
    setFollowState(name, !follow);
    qCWarning(lcUi).noquote() << tag() + "follow failed: " + sent.message();
    emit messageRequested(QStringLiteral("关注操作失败，请检查设备连接"), {}, {});
}
#include "moc_library_category_tab_controller.cpp"
