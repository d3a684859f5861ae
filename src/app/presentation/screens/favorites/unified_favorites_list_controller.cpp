/*
 * Feeds a paged list model with one favourites section and answers the page's questions about it.
 * Setting the hub or the section id resolves the section's definition, which start() needs before
 * it will do anything. start() seeds the rows from what the hub holds and calls refresh(), which
 * reloads the model; the model's pageRequested signal leads to loadPage(), which awaits the
 * gateway and passes the answer to applyFirstPage() or applyNextPage(). m_items must stay in step
 * with the model's rows, because open(), stateAt() and songRecord() find an entry by its row
 * number.
 */
#include "presentation/screens/favorites/unified_favorites_list_controller.h"
#include "core/async/detached_task.h"
#include "core/async/timed_task.h"
#include "core/log/log_categories.h"
#include "features/unified_favorites/application/favorite_hub_controller.h"
#include "features/unified_favorites/application/favorite_playback_coordinator.h"
#include "features/unified_favorites/presentation/favorite_hub_services.h"
#include "presentation/l10n/favorite_ui_localizations.h"
#include "presentation/l10n/ui_text_context.h"
#include <QLocale>
#include <QSet>

namespace {
const QString kFavoriteListTag = QStringLiteral("[FavoriteList] ");

QString favoriteListStateName(FavoritePlaybackState s) {
    switch (s) {
    case FavoritePlaybackState::idle: return QStringLiteral("idle");
    case FavoritePlaybackState::preparing: return QStringLiteral("preparing");
    case FavoritePlaybackState::selected: return QStringLiteral("selected");
    }
    // Reached just for a value outside the enumerators. With no default case above, a compiler can
    // warn when a new state is added and not named here.
    return {};
}
}  // namespace

bool UnifiedFavoritesListController::usesSongListDesign(const std::optional<FavoriteSectionDefinition>& d) {
    // Every section of songs but the recent plays, whose own page lists them.
    return d && d->resourceType == FavoriteResourceType::song && d->source != FavoriteSource::recent;
}

int UnifiedFavoritesListController::gridColumns(qreal maxWidth) {
    // A width below the padding counts as zero, and two columns are the least: at 390 wide, 362
    // remain and (362 + 10) / 230 is cut to 1, so 2 is returned.
    const qreal available = std::max(0.0, maxWidth - 28);  // 14 of padding each side
    return std::max(2, int((available + 10) / (kMaxTileWidth + 10)));
}

qreal UnifiedFavoritesListController::gridTileWidth(qreal maxWidth) {
    const qreal available = std::max(0.0, maxWidth - 28);
    const int columns = gridColumns(maxWidth);
    // At 390 wide, 362 less one gap of 10 leaves 352, so each of two tiles is 176 wide. With
    // nothing available the sum would be negative, hence the floor of zero.
    return std::max(0.0, (available - 10 * (columns - 1)) / columns);  // 10 between the columns
}

// Built from the same width the grid uses, so a tile is as tall as its square cover plus its text.
// At 390 wide and scale 1 an artist's tile is 176 + 28.8 + 6 = 210.8, and one with a subtitle is
// 176 + 28.8 + 2 + 18.2 + 6 = 231.
qreal UnifiedFavoritesListController::gridTileHeight(bool artist, qreal maxWidth, qreal textScale) {
    const qreal tile = gridTileWidth(maxWidth);
    const qreal titleBlock = 16 * textScale * 1.3 + 8;
    if (artist) return tile + titleBlock + 6 * textScale;
    return tile + titleBlock + 2 + 14 * textScale * 1.3 + 6 * textScale;
}

UnifiedFavoritesListController::UnifiedFavoritesListController(QObject* parent)
    : QObject(parent),
      m_rows(new PagedListModel({u"key"_qs, u"title"_qs, u"subtitle"_qs, u"itemCount"_qs, u"artwork"_qs, u"type"_qs,
                                 u"playable"_qs, u"coverUrls"_qs, u"badge"_qs, u"accent"_qs, u"hasActions"_qs},
                                this)) {
    m_rows->setPageSize(kPageSize);
    // The next page waits for the user to near the end of what is shown.
    m_rows->setViewMayFetch(false);
    // The model decides when a page is wanted and passes its own generation along; loadPage() has
    // to give that number back with the rows. The requested size is ignored, as each request asks
    // for kPageSize.
    connect(m_rows, &PagedListModel::pageRequested, this, [this](int offset, int, quint64 generation) {
        Async::startDetached(loadPage(offset, generation), "favourites list page");
    });
}

UnifiedFavoritesListController::~UnifiedFavoritesListController() { ++m_generation; }

void UnifiedFavoritesListController::setHub(UnifiedFavoritesController* hub) {
    if (m_owner == hub) return;
    m_owner = hub;
    resolveSection();
    emit hubChanged();
}

void UnifiedFavoritesListController::resolveSection() {
    // A streaming service's sections are known to the hub that holds its tab.
    // One found before stays when a hub rebuilt for another region lacks its tab.
    FavoriteHubController* hub = m_hubState ? m_hubState.data() : m_owner ? m_owner->hub() : nullptr;
    std::optional<FavoriteSectionDefinition> found = hub ? hub->sectionById(m_sectionId) : std::nullopt;
    // Tried when there is no hub yet or the hub does not know the id, so a section known without a
    // hub resolves before attach().
    if (!found) found = favoriteSectionById(m_sectionId);
    // A find replaces the old definition. Without one, the old definition stays if it belongs to
    // the current id and is cleared if it belongs to another.
    if (found || !m_section || m_section->id != m_sectionId) m_section = found;
}

void UnifiedFavoritesListController::setSectionId(const QString& id) {
    if (m_sectionId == id) return;
    m_sectionId = id;
    resolveSection();
    emit hubChanged();
}

QString UnifiedFavoritesListController::resourceType() const {
    return m_section ? favoriteResourceTypeName(m_section->resourceType) : QString();
}

QString UnifiedFavoritesListController::title() const {
    if (!m_section) return {};
    const UiTextContext context = UiTextContext::forLocale(QLocale(m_localeName));
    return songListDesign() ? favoriteSectionTitle(context, *m_section) : favoriteListTitle(context, *m_section);
}

int UnifiedFavoritesListController::titleCount() const {
    if (songListDesign()) {
        // Only the library's songs count, and what is loaded rather than the total.
        if (m_sectionId != u"local_songs" || (!m_hasLoaded && m_items.isEmpty())) return -1;
        return int(m_items.size());
    }
    // The reported total wins over the loaded count: with 30 of 120 entries read this gives 120.
    // Without a total, m_hasLoaded tells an empty section (0) from one not read yet (-1).
    if (m_total) return int(*m_total);
    return m_hasLoaded ? int(m_items.size()) : -1;
}

// The order of the tests is the rule: entries on show are not covered by a refresh or a failure,
// and a refresh hides an earlier failure.
QString UnifiedFavoritesListController::body() const {
    if (!m_items.isEmpty()) return {};
    if (m_refreshing) return u"spinner"_qs;
    if (!m_errorText.isEmpty()) return u"failure"_qs;
    return u"empty"_qs;
}

void UnifiedFavoritesListController::attach(FavoriteHubController* hubState, FavoritePlaybackCoordinator* coordinator,
                                            const QString& coverBaseUrl) {
    // Attaching twice without this would leave the former coordinator connected, and its changes
    // would still raise the revision.
    if (m_coordinator) disconnect(m_coordinator.data(), nullptr, this, nullptr);
    m_hubState = hubState;
    m_coordinator = coordinator;
    m_coverBaseUrl = coverBaseUrl;
    // Has to follow the assignment of m_hubState, which the lookup prefers over the owner's hub.
    resolveSection();
    if (m_coordinator)
        connect(m_coordinator.data(), &FavoritePlaybackCoordinator::changed, this, [this] {
            ++m_playbackRevision;
            emit changed();
        });
}

// Null while the section is unresolved or after the hub state was destroyed; loadPage() turns that
// into a failed page.
FavoriteSourceGateway* UnifiedFavoritesListController::gateway() const {
    return m_hubState && m_section ? m_hubState->gatewayFor(m_section->source) : nullptr;
}

void UnifiedFavoritesListController::start() {
    // An unresolved section returns without setting m_started, so a later call can still start the
    // page. Once started, further calls do nothing.
    if (m_started || !m_section) return;
    // Without an owner, the values given to attach() beforehand are used.
    if (m_owner) {
        FavoriteHubServices* services = m_owner->services();
        attach(m_owner->hub(), m_owner->coordinator(), services ? services->coverBaseUrl() : QString());
    }
    m_started = true;
    // What the hub already holds shows while the first page is read again.
    if (m_hubState) {
        const FavoriteSectionState held = m_hubState->stateFor(m_section->source).sections.value(m_sectionId);
        m_items = held.items;
        m_total = held.total;
        // Says that no more rows follow, because m_nextCursor is still unset: paging can begin
        // only after the first page has been read.
        m_rows->applyPage(m_rows->generation(), 0, rowsOf(m_items), false);
    }
    refresh();
}

void UnifiedFavoritesListController::refresh() {
    if (!m_started || m_refreshing) return;
    // Raised before the reload, since loadPage() copies the number when it begins and compares it
    // after its wait.
    ++m_generation;
    m_refreshing = true;
    // A next page still under way is now outdated and ends in loadPage() before applyNextPage()
    // could clear this flag, which would block loadMoreIfNeeded() from then on.
    m_loadingMore = false;
    m_errorText.clear();
    emit changed();
    m_rows->reload();
}

void UnifiedFavoritesListController::loadMoreIfNeeded(int lastVisibleRow) {
    // A missing cursor means either that the last page was reached or that no first page has been
    // read.
    if (m_refreshing || m_loadingMore || !m_nextCursor) return;
    m_rows->fetchMoreIfNeeded(lastVisibleRow);
}

QCoro::Task<> UnifiedFavoritesListController::loadPage(int offset, quint64 modelGeneration) {
    QPointer<UnifiedFavoritesListController> self(this);
    const quint64 generation = m_generation;
    FavoriteSourceGateway* source = gateway();
    // The offset only tells the first page from a later one and places the rows; where the source
    // goes on reading is told by the cursor.
    const std::optional<FavoritePageCursor> cursor = offset == 0 ? std::nullopt : m_nextCursor;
    if (!source || !m_section) {
        // The hub behind this page was rebuilt for another region.
        const FavoritePageResult gone = FavoritePageResult::failed(FavoriteFailureKind::server, {});
        if (offset == 0) applyFirstPage(gone, modelGeneration);
        else applyNextPage(gone, offset, modelGeneration);
        emit changed();
        co_return;
    }
    if (offset > 0) {
        m_loadingMore = true;
        emit changed();
    }
    // A source that never answers must not leave the page loading: the hub's
    // section time-out holds for every page read here too.
    const std::optional<FavoritePageResult> answered = co_await Async::withTimeout(
        source->loadSection(*m_section, kPageSize, cursor), m_hubState->clock(), FavoriteHubController::kSectionTimeoutMs);
    // The pointer is tested first because the other two tests read members. An outdated answer
    // ends here without touching flags or rows, which by now belong to a newer request.
    if (!self || generation != m_generation || modelGeneration != m_rows->generation()) co_return;
    // No value means that the time-out came first; it is treated as a network failure so that both
    // cases take the same path below.
    const FavoritePageResult result = answered ? *answered
                                               : FavoritePageResult::failed(FavoriteFailureKind::network,
                                                                            FavoriteHubController::errorMessage({}, {}));
    if (offset == 0) applyFirstPage(result, modelGeneration);
    else applyNextPage(result, offset, modelGeneration);
    emit changed();
}

void UnifiedFavoritesListController::applyFirstPage(const FavoritePageResult& result, quint64 modelGeneration) {
    // Cleared on success and failure alike, since refresh() returns at once while it is set.
    m_refreshing = false;
    if (!result.page) {
        // Entries, cursor and total are left untouched on failure: with 60 entries on show, all 60
        // are applied again below and the old cursor still leads to the page after them.
        m_errorText = messageOf(result.failure);
        qCWarning(lcUi).noquote() << kFavoriteListTag + m_sectionId + u" 加载失败: "_qs + m_errorText;
        // What was shown stays, and paging goes on from where it was.
        if (m_items.isEmpty()) m_rows->failPage(modelGeneration, m_errorText);
        else m_rows->applyPage(modelGeneration, 0, rowsOf(m_items), m_nextCursor.has_value());
        return;
    }
    m_items = result.page->items;
    m_nextCursor = result.page->nextCursor;
    m_total = result.page->total;
    m_hasLoaded = true;
    // Rows of a longer earlier list beyond this page would not match the entries any more.
    if (m_nextCursor && m_rows->rowCount() > int(m_items.size())) m_rows->clear();
    // If 90 rows were shown and the new first page has 30 and a cursor, the model was just
    // cleared. The generation is read anew here, so it is right even if clearing changed it.
    m_rows->applyPage(m_rows->generation(), 0, rowsOf(m_items), m_nextCursor.has_value());
}

void UnifiedFavoritesListController::applyNextPage(const FavoritePageResult& result, int offset, quint64 modelGeneration) {
    m_loadingMore = false;
    if (!result.page) {
        // Goes to the model and out as a notice, not into m_errorText, which belongs to the first
        // page.
        const QString message = messageOf(result.failure);
        m_rows->failPage(modelGeneration, message);
        // The cursor stays: the next scroll asks again.
        emit notice(message);
        return;
    }
    QSet<QString> shown;
    for (const FavoriteItem& item : m_items) shown.insert(item.stableKey());
    QList<FavoriteItem> kept;
    for (const FavoriteItem& item : result.page->items) {
        // A page may repeat entries already shown, or one twice.
        if (shown.contains(item.stableKey())) continue;
        // Added inside the loop so that a repeat within the page is caught too: with A and B
        // shown, a page of B, C, C keeps one C.
        shown.insert(item.stableKey());
        kept << item;
    }
    m_items += kept;
    m_nextCursor = result.page->nextCursor;
    // A later page without a total does not erase the one already known.
    if (result.page->total) m_total = result.page->total;
    // Only the kept rows are added, so 30 shown and 28 kept make 58. Dropped repeats do not
    // disturb paging, because the cursor and not the row count tells the source where to go on.
    m_rows->applyPage(modelGeneration, offset, rowsOf(kept), m_nextCursor.has_value());
}

QString UnifiedFavoritesListController::messageOf(const FavoriteGatewayFailure& failure) const {
    const UiTextContext context = UiTextContext::forLocale(QLocale(m_localeName));
    const QString message = failure.message.trimmed();
    // A blank message, such as that of the missing gateway in loadPage(), becomes the general "tap
    // to retry" text before translation.
    return favoriteUiMessage(context, message.isEmpty() ? u"加载失败，点击重试"_qs : message);
}

// Makes one row for each entry and skips none, which keeps row numbers and m_items indexes equal.
QList<QVariantMap> UnifiedFavoritesListController::rowsOf(const QList<FavoriteItem>& items) const {
    QList<QVariantMap> out;
    out.reserve(items.size());
    const StreamingServiceRegistry* services = streamingServices();
    for (const FavoriteItem& item : items) {
        QVariantMap row = UnifiedFavoritesController::itemView(item, m_coverBaseUrl, m_localeName, nullptr);
        row.insert(u"accent"_qs, UnifiedFavoritesController::accentOf(item, services));
        out << row;
    }
    return out;
}

StreamingServiceRegistry* UnifiedFavoritesListController::streamingServices() const {
    FavoriteHubServices* services = m_owner ? m_owner->services() : nullptr;
    return services ? services->streamingServices() : nullptr;
}

// The bounds check for the calls made by row number: for a row outside the list, open() does
// nothing, stateAt() says "idle" and songRecord() is empty.
std::optional<FavoriteItem> UnifiedFavoritesListController::itemAt(int row) const {
    if (row < 0 || row >= m_items.size()) return std::nullopt;
    return m_items.at(row);
}

QString UnifiedFavoritesListController::stateAt(int row) const {
    const std::optional<FavoriteItem> item = itemAt(row);
    return favoriteListStateName(item && m_coordinator ? m_coordinator->stateFor(*item) : FavoritePlaybackState::idle);
}

void UnifiedFavoritesListController::open(int row) {
    const std::optional<FavoriteItem> item = itemAt(row);
    if (!item || !m_section) return;
    if (item->resourceType != FavoriteResourceType::song) {
        // The hub decides every collection's page, a service's as well as the library's.
        const auto target = m_owner ? m_owner->pageOf(*item, m_sectionId)
                                    : UnifiedFavoritesController::collectionRouteOf(*item, m_sectionId);
        // With no page to open, the owner is asked to open the entry through its service; without
        // an owner the tap has no effect.
        if (target) emit openRoute(target->route, target->properties, target->bottomBar);
        else if (m_owner) m_owner->openThroughService(*item);
        return;
    }
    // A song being prepared ignores further taps.
    if (!m_coordinator || m_coordinator->stateFor(*item) == FavoritePlaybackState::preparing) return;
    // All values are passed as parameters and none captured: parameters are kept in the
    // coroutine's frame, while captures would go with the temporary lambda at the first
    // suspension. The queue is a copy of the entries loaded so far.
    Async::startDetached([](QPointer<UnifiedFavoritesListController> self, QPointer<FavoritePlaybackCoordinator> coordinator,
                            FavoriteItem item, QList<FavoriteItem> queue, FavoriteSectionDefinition section) -> QCoro::Task<> {
        const FavoritePlaybackResult result = co_await coordinator->play(item, queue, section);
        if (!self || result.success || result.message.trimmed().isEmpty()) co_return;
        emit self->notice(favoriteUiMessage(UiTextContext::forLocale(QLocale(self->m_localeName)), result.message));
    }(this, m_coordinator, *item, m_items, *m_section), "favourites list play");
}

QVariantMap UnifiedFavoritesListController::songRecord(int row) const {
    const std::optional<FavoriteItem> item = itemAt(row);
    if (!item || item->resourceRef.kind != FavoriteResourceRef::Kind::localSong) return {};
    // A copy, so setting the flag below leaves the entry in m_items as it was.
    MusicModel music = item->resourceRef.music;
    music.isFavorite = 1;  // a favourite, whatever the list's copy says
    return music.toJson().toVariantMap();
}
#include "moc_unified_favorites_list_controller.cpp"
