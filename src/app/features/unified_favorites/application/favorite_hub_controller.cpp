/*
 * Loads favourites from a list of gateways and holds one state value per source. Loads, paging and
 * retries copy that state, change it and write it back through `setSourceState`, which emits
 * `changed()`. Since other work can run during each `co_await`, code that resumes first checks
 * that the controller lives and that its generation still counts, then reads the state again
 * before changing it. `loadSource` raises the generation, as do the two resets; paging and retries
 * run within the present one.
 */
#include "features/unified_favorites/application/favorite_hub_controller.h"
#include "core/async/timed_task.h"
#include <QPointer>
#include <QSet>
#include <vector>

// Every source starts with an empty state at generation 0, and no load begins here. The local
// source is selected wherever it stands in the list, and also when the list is empty; otherwise
// the first gateway's source is.
FavoriteHubController::FavoriteHubController(QList<FavoriteSourceGateway*> gateways, Clock& clock, QObject* parent)
    : QObject(parent), m_gateways(std::move(gateways)), m_clock(clock) {
    for (FavoriteSourceGateway* g : m_gateways) {
        m_states.insert(g->source(), FavoriteSourceState{});
        m_generations.insert(g->source(), 0);
    }
    const QList<FavoriteSource> sources = enabledSources();
    m_current = sources.contains(FavoriteSource::local) || sources.isEmpty() ? FavoriteSource::local : sources.first();
}

FavoriteHubController::~FavoriteHubController() { m_disposed = true; }

// Makes `isCurrent` false for every generation, so a waiting load returns at its next check
// without storing its answer.
void FavoriteHubController::dispose() { m_disposed = true; }

QList<FavoriteSource> FavoriteHubController::enabledSources() const {
    QList<FavoriteSource> out;
    for (FavoriteSourceGateway* g : m_gateways) out << g->source();
    return out;
}

FavoriteSourceState FavoriteHubController::stateFor(FavoriteSource source) const {
    return m_states.value(source, FavoriteSourceState{});
}

FavoriteSourceGateway* FavoriteHubController::gatewayFor(FavoriteSource source) const {
    for (FavoriteSourceGateway* g : m_gateways)
        if (g->source() == source) return g;
    return nullptr;
}

// Searches the gateways in tab order; if two sections shared an id, the first would be returned.
std::optional<FavoriteSectionDefinition> FavoriteHubController::sectionById(const QString& id) const {
    for (FavoriteSourceGateway* g : m_gateways)
        for (const FavoriteSectionDefinition& d : g->sections())
            if (d.id == id) return d;
    return std::nullopt;
}

int FavoriteHubController::previewLimit(const FavoriteSectionDefinition& d) {
    // The source is tested before the type, so a song section of the recent source gets 100 items
    // and not 9.
    if (d.source == FavoriteSource::recent) return kRecentPreview;
    return d.resourceType == FavoriteResourceType::song ? kSongPreview : kCollectionPreview;
}

QString FavoriteHubController::errorMessage(const std::optional<FavoriteGatewayFailure>& failure, const QString& fallback) {
    // An absent failure stands for a time-out, since `Async::withTimeout` answers with an empty
    // optional then.
    if (!failure) return u"请求超时，请重试"_qs;
    if (!failure->message.trimmed().isEmpty()) return failure->message;
    return fallback;
}

bool FavoriteHubController::isCurrent(FavoriteSource source, quint64 generation) const {
    return !m_disposed && m_generations.value(source) == generation;
}

void FavoriteHubController::setSourceState(FavoriteSource source, const FavoriteSourceState& state) {
    m_states.insert(source, state);
    if (!m_disposed) emit changed();
}

void FavoriteHubController::replaceSection(FavoriteSource source, const QString& id, const FavoriteSectionState& s) {
    // Starts from the state as it is now, so a section stored meanwhile by the other worker is
    // kept.
    FavoriteSourceState state = stateFor(source);
    state.sections.insert(id, s);
    setSourceState(source, state);
}

// Keeps the old items, cursor and total, so a section that had content shows it as refreshing;
// only one without items shows as loading.
FavoriteSectionState FavoriteHubController::loadingState(const std::optional<FavoriteSectionState>& old) {
    FavoriteSectionState s = old.value_or(FavoriteSectionState{});
    s.status = s.items.isEmpty() ? FavoriteSectionStatus::loading : FavoriteSectionStatus::refreshing;
    s.errorMessage.clear();
    s.isLoadingMore = false;
    s.loadMoreErrorMessage.clear();
    return s;
}

QCoro::Task<> FavoriteHubController::loadSource(FavoriteSource source, bool force) {
    FavoriteSourceGateway* gateway = gatewayFor(source);
    if (!gateway || m_disposed) co_return;
    const FavoriteSourceState s = stateFor(source);
    // Without `force`, a running load or any section already present makes this a no-op. A forced
    // load passes both checks and supersedes the running one.
    if (s.isLoading && !force) co_return;
    if (!force && !s.sections.isEmpty()) co_return;
    // From here on, answers to earlier loads of this source no longer match and are dropped.
    const quint64 g = ++m_generations[source];
    FavoriteSourceState loading = s;
    loading.isLoading = true;
    // A forced reload of an available source keeps that status during the check instead of falling
    // back to checking.
    if (!(force && s.availability.status == FavoriteAvailabilityStatus::available))
        loading.availability = FavoriteAvailability::checking();
    setSourceState(source, loading);

    QPointer<FavoriteHubController> self(this);
    // A forced load is the user asking again: the source reads the player anew, not what it held.
    const std::optional<FavoriteAvailability> answer = co_await Async::withTimeout(
        force ? gateway->checkAvailabilityAfresh() : gateway->checkAvailability(), m_clock, kAvailabilityTimeoutMs);
    // `self` has to be tested first, because `isCurrent` reads members.
    if (!self || !isCurrent(source, g)) co_return;
    if (!answer) {
        // Built from the state before this load, so sections loaded earlier stay in place beside
        // the error.
        FavoriteSourceState failed = s;
        failed.availability = {FavoriteAvailabilityStatus::error, errorMessage(std::nullopt, u"收藏状态检查失败"_qs)};
        failed.isLoading = false;
        setSourceState(source, failed);
        co_return;
    }
    if (answer->status != FavoriteAvailabilityStatus::available) {
        FavoriteSourceState unavailable = s;
        unavailable.availability = *answer;
        unavailable.isLoading = false;
        setSourceState(source, unavailable);
        co_return;
    }
    // Starts from an empty state, so sections the gateway no longer lists disappear, while those
    // it still lists carry over their old items.
    FavoriteSourceState available;
    available.availability = *answer;
    available.isLoading = true;
    for (const FavoriteSectionDefinition& d : gateway->sections())
        available.sections.insert(d.id, loadingState(s.sections.contains(d.id) ? std::optional(s.sections.value(d.id))
                                                                               : std::nullopt));
    setSourceState(source, available);

    const qsizetype count = gateway->sections().size();
    // Both workers share this index. With five sections they take 0 and 1, and whichever finishes
    // first takes 2.
    auto next = std::make_shared<int>(0);
    std::vector<QCoro::Task<>> workers;
    // A `QCoro::Task` starts running when it is created, so the two workers overlap although they
    // are awaited one after the other below. One section gets one worker, none gets none.
    for (qsizetype i = 0; i < (count > 1 ? 2 : count); ++i) workers.push_back(runWorker(source, gateway, g, next));
    for (QCoro::Task<>& w : workers) co_await std::move(w);
    if (!self || !isCurrent(source, g)) co_return;
    // Read again because the previews have stored their sections since; writing `available` back
    // would undo them.
    FavoriteSourceState done = stateFor(source);
    done.isLoading = false;
    setSourceState(source, done);
}

QCoro::Task<> FavoriteHubController::runWorker(FavoriteSource source, FavoriteSourceGateway* gateway, quint64 g,
                                               std::shared_ptr<int> next) {
    QPointer<FavoriteHubController> self(this);
    const QList<FavoriteSectionDefinition> sections = gateway->sections();
    while (self && isCurrent(source, g) && *next < sections.size()) {
        // The index is read and raised with no wait in between, so the workers cannot take the
        // same section.
        const FavoriteSectionDefinition d = sections.at((*next)++);
        co_await loadPreview(source, gateway, d, g);
    }
}

// `d` is passed by value because a reference might not outlast the wait.
QCoro::Task<> FavoriteHubController::loadPreview(FavoriteSource source, FavoriteSourceGateway* gateway,
                                                 FavoriteSectionDefinition d, quint64 g) {
    QPointer<FavoriteHubController> self(this);
    const std::optional<FavoritePageResult> result =
        co_await Async::withTimeout(gateway->loadSection(d, previewLimit(d), std::nullopt), m_clock, kSectionTimeoutMs);
    if (!self || !isCurrent(source, g)) co_return;
    FavoriteSectionState s;
    if (result && result->page) {
        s.status = result->page->items.isEmpty() ? FavoriteSectionStatus::empty : FavoriteSectionStatus::data;
        s.items = result->page->items;
        s.nextCursor = result->page->nextCursor;
        s.total = result->page->total;
    } else {
        // A failed preview keeps the items and cursor already held and only marks the section as
        // an error. An empty `result` is a time-out, one without a page is the gateway's own
        // failure.
        const FavoriteSectionState held = stateFor(source).sections.value(d.id);
        s = held;
        s.status = FavoriteSectionStatus::error;
        s.errorMessage = errorMessage(result ? std::optional(result->failure) : std::nullopt, u"收藏内容加载失败"_qs);
        s.isLoadingMore = false;
        s.loadMoreErrorMessage.clear();
    }
    replaceSection(source, d.id, s);
}

QCoro::Task<> FavoriteHubController::loadMoreSection(FavoriteSource source, FavoriteSectionDefinition d) {
    FavoriteSourceGateway* gateway = gatewayFor(source);
    if (!gateway || m_disposed) co_return;
    const FavoriteSourceState state = stateFor(source);
    if (!state.sections.contains(d.id)) co_return;
    FavoriteSectionState s = state.sections.value(d.id);
    // Without a cursor there is no further page, and a second request while one is running is
    // ignored.
    if (!s.nextCursor || s.isLoadingMore) co_return;
    // Paging does not raise the generation; it borrows the present one, so a reload meanwhile
    // makes this page's answer obsolete.
    const quint64 g = m_generations.value(source);
    s.isLoadingMore = true;
    s.loadMoreErrorMessage.clear();
    replaceSection(source, d.id, s);

    QPointer<FavoriteHubController> self(this);
    const std::optional<FavoritePageResult> result =
        co_await Async::withTimeout(gateway->loadSection(d, kMorePage, s.nextCursor), m_clock, kSectionTimeoutMs);
    if (!self || !isCurrent(source, g)) co_return;
    FavoriteSectionState t = stateFor(source).sections.value(d.id, s);
    if (result && result->page) {
        // Pages can overlap, so items are added by stable key and the first one seen is kept. With
        // 9 held and a page of 100 that repeats 2 of them, the section ends with 107. Inserting
        // each new key also catches repeats within the page.
        QSet<QString> keys;
        for (const FavoriteItem& i : t.items) keys.insert(i.stableKey());
        for (const FavoriteItem& i : result->page->items) {
            const QString key = i.stableKey();
            if (keys.contains(key)) continue;
            keys.insert(key);
            t.items << i;
        }
        t.status = FavoriteSectionStatus::data;
        t.nextCursor = result->page->nextCursor;
        // A page without a total leaves the earlier total standing.
        if (result->page->total) t.total = result->page->total;
        t.isLoadingMore = false;
        t.loadMoreErrorMessage.clear();
    } else {
        // The cursor and the status stay as they were, so the same page can be asked for again.
        t.isLoadingMore = false;
        t.loadMoreErrorMessage = errorMessage(result ? std::optional(result->failure) : std::nullopt, u"加载更多失败"_qs);
    }
    replaceSection(source, d.id, t);
}

QCoro::Task<> FavoriteHubController::retrySection(FavoriteSource source, FavoriteSectionDefinition d) {
    FavoriteSourceGateway* gateway = gatewayFor(source);
    if (!gateway || m_disposed) co_return;
    // The generation is kept, so previews of other sections still on their way remain valid. Only
    // a source never loaded moves from 0 to 1.
    quint64 g = m_generations.value(source);
    if (g == 0) g = m_generations[source] = 1;
    const FavoriteSourceState state = stateFor(source);
    replaceSection(source, d.id,
                   loadingState(state.sections.contains(d.id) ? std::optional(state.sections.value(d.id)) : std::nullopt));
    co_await loadPreview(source, gateway, d, g);
}

QCoro::Task<> FavoriteHubController::invalidateSource(FavoriteSource source) {
    if (!gatewayFor(source) || m_disposed) co_return;
    // Raised before the state is cleared, so a load still running cannot fill it again. A source
    // that is not selected stays empty until `selectSource` finds it without sections and loads
    // it.
    ++m_generations[source];
    setSourceState(source, FavoriteSourceState{});
    if (source == m_current) co_await loadSource(source);
}

QCoro::Task<> FavoriteHubController::selectSource(FavoriteSource source) {
    if (!gatewayFor(source) || m_disposed) co_return;
    if (source != m_current) {
        m_current = source;
        emit changed();
    }
    const FavoriteSourceState s = stateFor(source);
    // A source whose check failed before it had any sections is tried again each time it is
    // selected, even when it is already the current one.
    if (s.sections.isEmpty() && !s.isLoading) co_await loadSource(source);
}

QCoro::Task<> FavoriteHubController::synchronizeEnvironment(QString key) {
    if (key == m_environmentKey || m_disposed) co_return;
    m_environmentKey = key;
    for (FavoriteSource s : enabledSources()) {
        // The states are reset directly and not through `setSourceState`, so listeners get one
        // `changed()` with all sources already cleared. Only the current source is loaded at once.
        ++m_generations[s];
        m_states.insert(s, FavoriteSourceState{});
    }
    emit changed();
    co_await loadSource(m_current);
}
#include "moc_favorite_hub_controller.cpp"
