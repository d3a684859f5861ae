/*
 * Pages recent plays from a gateway into a PagedListModel and plays or removes records by row
 * number. start() builds the gateway and coordinator through rebuild(), then reload() makes the
 * model request pages, which loadPage() answers. m_items runs parallel to the model's rows, so a
 * row number coming from QML indexes both. Two counters guard the awaits: the model's generation
 * drops pages of an older reload, and m_loadGeneration drops answers that belong to a replaced
 * gateway. A region change goes through rebuild() and reload() again.
 */
#include "presentation/screens/recent/recent_played_list_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "domain/recent/recent_music_source_resolver.h"
#include "data/services/streaming/recent_source_badge.h"
#include "features/unified_favorites/application/favorite_playback_coordinator.h"
#include "features/unified_favorites/application/favorite_playback_device.h"
#include "features/unified_favorites/application/favorite_source_set.h"
#include "features/unified_favorites/data/recent_favorite_source_gateway.h"
#include "features/unified_favorites/presentation/unified_favorites_controller.h"
#include "presentation/l10n/favorite_ui_localizations.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include <QLocale>

namespace {
const QString kTag = QStringLiteral("[RecentPlayedList] ");

// Page reads and plays both name this section, so a play is tied to the same list the rows came
// from.
const FavoriteSectionDefinition& recentSection() { return favoriteSectionsOf(FavoriteSource::recent).first(); }
}  // namespace

RecentPlayedListController::RecentPlayedListController(QObject* parent) : RecentPlayedListController(AppClock::forPages(), parent) {}

// The clock is held by reference and handed to each coordinator that rebuild() makes, so it has to
// outlive the controller.
RecentPlayedListController::RecentPlayedListController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock),
      m_rows(new PagedListModel({QStringLiteral("key"), QStringLiteral("title"), QStringLiteral("artist"),
                                 QStringLiteral("artwork"), QStringLiteral("format"), QStringLiteral("identity"),
                                 QStringLiteral("isFavorite"), QStringLiteral("origin"), QStringLiteral("badge"),
                                 QStringLiteral("record")},
                                this)) {
    m_rows->setPageSize(kPageSize);
    // The next page waits for the user to near the end, and never follows a failed one by itself.
    m_rows->setViewMayFetch(false);
    // The requested page size is ignored because loadPage() asks for kPageSize, the value the
    // model was given above. The generation travels with the request so the answer can be matched
    // to it.
    connect(m_rows, &PagedListModel::pageRequested, this, [this](int offset, int, quint64 generation) {
        Async::startDetached(loadPage(offset, generation), "recent plays page");
    });
    connect(m_rows, &PagedListModel::loadingChanged, this, &RecentPlayedListController::changed);
}

// The counter is raised before dispose(): a page or probe that resumes during the teardown may
// still find its QPointer set, and the changed number is what stops it. Coroutines hold the
// counter through their own shared_ptr, so they can compare it after this object is gone.
RecentPlayedListController::~RecentPlayedListController() {
    *m_loadGeneration += 1;
    if (m_coordinator) m_coordinator->dispose();
}

// Only stores the pointer. The gateway and coordinator are built from it in rebuild(), so it has
// to be set before start(), which does nothing without it.
void RecentPlayedListController::setServices(FavoriteHubServices* services) {
    if (m_services == services) return;
    m_services = services;
    emit servicesChanged();
}

// The old provider is disconnected first, otherwise its changes would still reach
// onSettingsChanged(). The region is not read here; that waits for start() or the provider's next
// change.
void RecentPlayedListController::setSettings(DeviceSettingsProvider* settings) {
    if (m_settings == settings) return;
    disconnect(m_settingsConnection);
    m_settings = settings;
    if (m_settings)
        m_settingsConnection = connect(m_settings, &DeviceSettingsProvider::changed, this, &RecentPlayedListController::onSettingsChanged);
    emit servicesChanged();
}

QString RecentPlayedListController::preparingKey() const { return m_coordinator ? m_coordinator->preparingKey() : QString(); }

QString RecentPlayedListController::ui(const QString& text) const {
    return localizeHardcodedUiText(UiTextContext::forLocale(QLocale(m_localeName)), text);
}

bool RecentPlayedListController::primaryControl() const {
    // The services' environment key starts with the primary-control flag.
    return m_services && m_services->environmentKey().startsWith(u"true|");
}

// Empty means the region is not known, which callers treat differently: start() falls back to
// false, while onSettingsChanged() ignores it.
std::optional<bool> RecentPlayedListController::regionOf() const {
    if (!m_settings) return std::nullopt;
    return UnifiedFavoritesController::chinaRegionOf(m_settings->deviceTimeZone(), m_settings->deviceTimeZoneId());
}

// Replaces everything that depends on the region: source set, gateway and coordinator. The counter
// goes up first so that answers still under way for the old gateway are dropped. The rows are left
// alone; the caller clears or reloads them.
void RecentPlayedListController::rebuild(bool china) {
    if (!m_services) return;
    *m_loadGeneration += 1;
    m_china = china;
    if (m_coordinator) m_coordinator->dispose();
    m_coordinator.reset();
    // Cleared before m_sources is replaced, because it is a plain pointer to one of that set's
    // gateways. It stays null when the new set has no recent source, and reload() then shows the
    // connect-a-device error.
    m_gateway = nullptr;
    m_sources = m_services->buildSourceSet(china);
    if (m_sources)
        for (FavoriteSourceGateway* g : m_sources->gateways())
            if (g->source() == FavoriteSource::recent) m_gateway = static_cast<RecentFavoriteSourceGateway*>(g);
    if (FavoritePlaybackDevice* device = m_services->playbackDevice()) {
        m_coordinator = std::make_unique<FavoritePlaybackCoordinator>(*device, m_clock);
        connect(m_coordinator.get(), &FavoritePlaybackCoordinator::changed, this, [this] {
            ++m_playbackRevision;
            emit changed();
        });
        // Without this, each rebuild would add one more watch, and a single playback change would
        // raise the revision several times.
        disconnect(m_playbackConnection);
        m_playbackConnection = device->watchPlayback(this, [this] {
            ++m_playbackRevision;
            emit changed();
        });
    }
}

// Runs once. A call without services returns before m_started is set, so a later call can still
// start the list. rebuild() has to come before reload() and the probe, as both need m_gateway.
void RecentPlayedListController::start() {
    if (m_started || !m_services) return;
    m_started = true;
    rebuild(regionOf().value_or(false));
    reload();
    Async::startDetached(probeRemoval(), "recent plays removal probe");
}

void RecentPlayedListController::reload() {
    if (!m_started) return;
    // With no control or no gateway there is nothing to ask, so the page shows an error instead.
    // Raising the counter keeps a page still under way from clearing that error when it arrives.
    if (!primaryControl() || !m_gateway) {
        *m_loadGeneration += 1;
        m_loading = false;
        m_errorKey = QStringLiteral("pleaseConnectDeviceFirst");
        m_errorReason.clear();
        emit changed();
        return;
    }
    // The loading view is for an empty list only. With rows on show, as after a removal, they stay
    // in place until the new first page replaces them.
    m_loading = m_rows->rowCount() == 0;
    m_firstPageFailed = false;
    m_errorKey.clear();
    m_nextCursor.reset();
    emit changed();
    // Comes last: the model answers with a page request for offset 0, and loadPage() writes the
    // same state that was just reset.
    m_rows->reload();
}

void RecentPlayedListController::onSettingsChanged() {
    if (!m_started) return;
    const std::optional<bool> region = regionOf();
    // A device that briefly reports no usable zone does not disturb the list. For example, a start
    // with an unknown region stores false; a later false changes nothing, while a later true
    // rebuilds.
    if (!region || region == m_china) return;
    qCInfo(lcUi).noquote() << kTag + u"设备地区变化，重新读取"_qs;
    // Records of services the new region hides go at once; the list is then read again.
    rebuild(*region);
    // With the rows gone, reload() finds a row count of 0 and shows the loading view. m_items is
    // emptied along with them so that row numbers keep matching.
    m_rows->clear();
    m_items.clear();
    m_authoritativeKeys.clear();
    reload();
}

// Fetches one page and either appends it or replaces the list from the top. What the checks after
// the await need is copied beforehand, since the controller may be deleted while the gateway
// works.
QCoro::Task<> RecentPlayedListController::loadPage(int offset, quint64 generation) {
    QPointer<RecentPlayedListController> self(this);
    const std::shared_ptr<quint64> loads = m_loadGeneration;
    const quint64 load = *loads;
    RecentFavoriteSourceGateway* gateway = m_gateway;
    if (!gateway) co_return;
    // The cursor, not the offset, tells the gateway where to go on; the offset only says where the
    // rows belong. A first page has no cursor.
    const std::optional<FavoritePageCursor> cursor = offset == 0 ? std::nullopt : m_nextCursor;
    const FavoritePageResult result = co_await gateway->loadSection(recentSection(), kPageSize, cursor);
    // self is tested first because m_rows is reached through it. The second test catches a
    // replaced gateway, the third a reload on the same gateway.
    if (!self || *loads != load || generation != m_rows->generation()) co_return;
    if (!result.page) {
        const QString reason = ui(result.failure.message);
        if (offset == 0 && m_rows->rowCount() > 0) {
            // A quiet reload (after a removal, a pull) keeps the list it had; the failure is
            // told in a toast and the footer's Retry reads the list again from the top.
            m_firstPageFailed = true;
            m_rows->failPage(generation, reason.isEmpty() ? ui(QStringLiteral("加载失败")) : reason);
            emit noticeKey(QStringLiteral("operationFailedWithError"), {reason});
        } else if (offset == 0) {
            // A failed first page covers the list until Retry.
            m_loading = false;
            m_errorKey = QStringLiteral("operationFailedWithError");
            m_errorReason = reason;
            m_rows->failPage(generation, reason);
            emit changed();
        } else {
            m_rows->failPage(generation, reason.isEmpty() ? ui(QStringLiteral("加载失败")) : reason);
        }
        co_return;
    }
    QList<FavoriteItem> kept;
    m_firstPageFailed = false;
    // A first page starts the set of seen ids afresh. Otherwise a reload would take records from
    // the previous read for repeats and leave them out.
    if (offset == 0) m_authoritativeKeys.clear();
    for (const FavoriteItem& item : result.page->items) {
        // A later page may repeat a record the player already gave; one by its own id shows once.
        if (item.resourceRef.isRemovable) {
            if (m_authoritativeKeys.contains(item.stableKey())) continue;
            m_authoritativeKeys.insert(item.stableKey());
        }
        kept << item;
    }
    // Cutting at offset makes a first page replace everything and a later one append. With offset
    // 100 and a page of 100 holding 2 repeats, 98 are kept and m_items ends at 198, the same rows
    // the model gets below.
    m_items = m_items.mid(0, offset) + kept;
    m_nextCursor = result.page->nextCursor;
    QList<QVariantMap> rows;
    for (int i = 0; i < kept.size(); ++i) rows << rowOf(kept.at(i), offset + i);
    m_rows->applyPage(generation, offset, rows, m_nextCursor.has_value());
    m_loading = false;
    m_errorKey.clear();
    emit changed();
}

// Turns a record into the map the model stores for its row. Without services the cover base is
// empty and the source is resolved against an empty hook set. An unknown favourite state stays an
// invalid QVariant, so it can be told from false.
QVariantMap RecentPlayedListController::rowOf(const FavoriteItem& item, int index) const {
    const MusicModel& music = item.resourceRef.music;
    const QString base = m_services ? m_services->coverBaseUrl() : QString();
    const StreamingServiceRegistry* registry = m_services ? m_services->streamingServices() : nullptr;
    const StreamingPlaybackHookSet noServices;
    const RecentMusicSourceIdentity identity =
        RecentMusicSourceResolver::resolve(music, registry ? registry->playbackHookSet() : noServices);
    const RecentMusicOrigin origin = identity.origin;
    // Where the record came from, on its cover, the same badge the favourites hub shows; none when unknown.
    const StreamingService* service =
        origin == RecentMusicOrigin::streaming && registry ? registry->byPackage(identity.service) : nullptr;
    const QString badge = RecentSourceBadge::assetFor(origin == RecentMusicOrigin::local ? u"local"_qs
                                                      : service                          ? service->sourceKind()
                                                                                         : QString(),
                                                      registry);
    // A record without its own id may repeat: its index keeps the row's key unique.
    const QString key = item.resourceRef.isRemovable ? item.stableKey() : item.stableKey() + u':' + QString::number(index);
    // The coordinator knows a record by its stable key alone: the preparing mark compares with that.
    return {{"key", key},
            {"playKey", item.stableKey()},
            {"title", item.title},
            {"artist", ui(item.subtitle)},
            {"artwork", UnifiedFavoritesController::artworkSource(item.artworkUrl, base)},
            {"format", music.format.value_or(QString())},
            {"identity", music.playbackIdentity()},
            {"isFavorite", music.isFavorite ? QVariant(*music.isFavorite) : QVariant()},
            {"origin", origin == RecentMusicOrigin::local ? u"local"_qs
                       : origin == RecentMusicOrigin::unsupported ? u"unsupported"_qs : u"streaming"_qs},
            {"badge", badge},
            {"record", music.toJson().toVariantMap()}};
}

// Gives a copy, so the caller's record stays valid when a reload replaces m_items. Rows out of
// range, such as -1, give nothing.
std::optional<FavoriteItem> RecentPlayedListController::itemAt(int row) const {
    if (row < 0 || row >= m_items.size()) return std::nullopt;
    return m_items.at(row);
}

void RecentPlayedListController::loadMoreIfNeeded(int lastVisibleRow) {
    // An error text means the last page failed; scrolling must not repeat the request, only
    // retryMore() does.
    if (!m_rows->errorText().isEmpty()) return;
    m_rows->fetchMoreIfNeeded(lastVisibleRow);
}

void RecentPlayedListController::retryMore() {
    // A failed first page has already reset m_nextCursor, so asking for the next page would send
    // no cursor and read the top of the history again as if it followed the shown rows.
    if (m_firstPageFailed) reload();
    else m_rows->fetchNext();
}

void RecentPlayedListController::play(int row) {
    const std::optional<FavoriteItem> item = itemAt(row);
    if (!item) return;
    if (!primaryControl() || !m_coordinator) {
        emit noticeKey(u"deviceNotConnectedError"_qs, {});
        return;
    }
    if (item->resourceRef.music.path.trimmed().isEmpty()) {
        emit noticeKey(u"playFailed"_qs, {});
        return;
    }
    // A second press on a record that is still being prepared is ignored rather than starting it
    // twice.
    if (m_coordinator->stateFor(*item) == FavoritePlaybackState::preparing) return;
    // The lambda captures nothing and takes its data as parameters, which are copied into the
    // coroutine's frame; captures would die with the temporary lambda at the first suspension. The
    // queue is m_items as loaded so far, not the whole history.
    Async::startDetached([](QPointer<RecentPlayedListController> self, QPointer<FavoritePlaybackCoordinator> coordinator,
                            FavoriteItem item, QList<FavoriteItem> queue) -> QCoro::Task<> {
        const FavoritePlaybackResult result = co_await coordinator->play(item, queue, recentSection());
        if (!self || result.success) co_return;
        if (result.message.trimmed().isEmpty()) emit self->noticeKey(u"playFailed"_qs, {});
        else emit self->notice(favoriteUiMessage(UiTextContext::forLocale(QLocale(self->m_localeName)), result.message));
    }(this, m_coordinator.get(), *item, m_items), "recent play");
}

bool RecentPlayedListController::isPlaying(int row) const {
    const std::optional<FavoriteItem> item = itemAt(row);
    return item && m_coordinator && m_coordinator->isPlaybackSelection(*item);
}

// Needs a positive answer from the probe, a record with its own id above 0, and no removal of that
// id under way.
bool RecentPlayedListController::removable(int row) const {
    const std::optional<FavoriteItem> item = itemAt(row);
    return item && m_canRemove && item->resourceRef.isRemovable && item->resourceRef.recordId > 0 &&
           !m_removing.contains(item->resourceRef.recordId);
}

QCoro::Task<> RecentPlayedListController::probeRemoval() {
    QPointer<RecentPlayedListController> self(this);
    RecentFavoriteSourceGateway* gateway = m_gateway;
    const std::shared_ptr<quint64> loads = m_loadGeneration;
    const quint64 load = *loads;
    if (!gateway || !primaryControl()) co_return;
    const bool can = co_await gateway->checkItemRemovalAvailability();
    // A gateway rebuilt meanwhile asks again on its own.
    if (!self || *loads != load) co_return;
    // Stays false until the answer arrives, so Remove is not offered before the player is known to
    // support it.
    m_canRemove = can;
    emit changed();
}

void RecentPlayedListController::remove(int row) {
    if (!removable(row) || !m_gateway) return;
    const FavoriteItem item = m_items.at(row);
    const qint64 id = item.resourceRef.recordId;
    // Marked before the request starts, so removable() turns false and a second press cannot send
    // the same removal again.
    m_removing.insert(id);
    Async::startDetached([](QPointer<RecentPlayedListController> self, RecentFavoriteSourceGateway* gateway,
                            std::shared_ptr<quint64> loads, quint64 load, FavoriteItem item, qint64 id) -> QCoro::Task<> {
        const FavoriteItemRemovalResult r = co_await gateway->removeItem(item);
        if (!self) co_return;
        // Done before the generation test: if a region change made this answer outdated, the id
        // would otherwise stay marked and its record could not be removed again.
        self->m_removing.remove(id);
        if (*loads != load) co_return;  // the gateway behind this answer is gone
        if (!r.success) {
            if (r.message.trimmed().isEmpty()) emit self->noticeKey(u"removeFailed"_qs, {});
            else emit self->notice(self->ui(r.message.trimmed()));
            co_return;
        }
        if (r.message.trimmed().isEmpty()) emit self->noticeKey(u"deleteSuccess"_qs, {});
        else emit self->notice(self->ui(r.message.trimmed()));
        // The list stays while it is read again without the record.
        self->reload();
    }(this, m_gateway, m_loadGeneration, *m_loadGeneration, item, id), "recent play removal");
}
#include "moc_recent_played_list_controller.cpp"
