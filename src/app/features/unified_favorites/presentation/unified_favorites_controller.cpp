/*
 * Drives the favourites page: it turns the hub's state into maps for QML and the page's taps into
 * hub, playback and navigation calls. start() builds the source set for the player's region, then
 * the hub over its gateways and, with a player, the playback coordinator; a region change rebuilds
 * all three. The environment key tells the hub which player it is loading for. Asynchronous work
 * runs detached and holds the controller through a QPointer, which is checked after each wait.
 * Code that resumes with a gateway pointer also compares the source set, since a rebuild destroys
 * the gateways.
 */
#include "features/unified_favorites/presentation/unified_favorites_controller.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include "data/services/streaming/recent_source_badge.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/device_api/music_cover_url_builder.h"
#include "domain/recent/recent_music_source_resolver.h"
#include "data/services/streaming/capabilities/streaming_artwork.h"
#include "data/services/streaming/capabilities/streaming_entry.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"
#include "data/services/streaming/capabilities/streaming_hub.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "data/services/streaming/streaming_unavailable.h"
#include "domain/streaming/streaming_app_region_policy.h"
#include "features/unified_favorites/application/favorite_hub_controller.h"
#include "features/unified_favorites/application/favorite_playback_coordinator.h"
#include "features/unified_favorites/application/favorite_source_set.h"
#include "features/unified_favorites/data/recent_favorite_source_gateway.h"
#include "features/unified_favorites/presentation/favorite_hub_services.h"
#include "presentation/l10n/favorite_ui_localizations.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/screens/library/artist_detail_controller.h"
#include "presentation/screens/playlist/playlist_services.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"
#include "presentation/widgets/library/local_default_artwork.h"
#include "providers/device_settings_provider.h"
#include <QFile>
#include <QLocale>
#include <QTimer>
#include <QUrl>

namespace {
const QString kTag = u"[FavoriteHub] "_qs;

// Six states become four names for the page. A section not yet asked for looks like a loading one,
// and a refreshing one still counts as data, so its entries stay on show while they are read
// again.
QString statusName(FavoriteSectionStatus s) {
    switch (s) {
    case FavoriteSectionStatus::initial:
    case FavoriteSectionStatus::loading: return u"loading"_qs;
    case FavoriteSectionStatus::error: return u"error"_qs;
    case FavoriteSectionStatus::empty: return u"empty"_qs;
    case FavoriteSectionStatus::data:
    case FavoriteSectionStatus::refreshing: return u"data"_qs;
    }
    return {};
}
QString playbackStateName(FavoritePlaybackState s) {
    switch (s) {
    case FavoritePlaybackState::idle: return u"idle"_qs;
    case FavoritePlaybackState::preparing: return u"preparing"_qs;
    case FavoritePlaybackState::selected: return u"selected"_qs;
    }
    return {};
}
}  // namespace

UnifiedFavoritesController::UnifiedFavoritesController(QObject* parent) : UnifiedFavoritesController(AppClock::forPages(), parent) {}

UnifiedFavoritesController::UnifiedFavoritesController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {}

// Both are disposed while every member still exists, hub first, as in rebuildSources.
UnifiedFavoritesController::~UnifiedFavoritesController() {
    if (m_hub) m_hub->dispose();
    if (m_coordinator) m_coordinator->dispose();
}

// ---------------------------------------------------------------- rules

int UnifiedFavoritesController::songPageWidth(qreal screenWidth) {
    // Takes 136 off the screen width and holds the rest between 250 and 286: 400 gives 264, 360
    // gives 250 and 600 gives 286. Fractions are cut off.
    return int(std::clamp(screenWidth - 136.0, 250.0, 286.0));
}

// Stretches the pages so that a whole number of them fills the row. With 900 available and pages
// of 286, (900 + 12) / (286 + 12) is 3.06, so three pages fit and each becomes (900 - 24) / 3 =
// 292 wide.
qreal UnifiedFavoritesController::songPageWidthIn(qreal available, qreal pageWidth) {
    constexpr qreal kSpacing = 12;
    // Past this line the available width is greater than one page, so the count below is at least
    // 1 and the division is defined.
    if (pageWidth <= 0 || available <= pageWidth) return std::max<qreal>(0, available);
    // One spacing is added to the available width because n pages have only n - 1 gaps between
    // them.
    const int whole = int((available + kSpacing) / (pageWidth + kSpacing));
    return (available - (whole - 1) * kSpacing) / whole;
}

// Groups row indexes by three: 7 songs give 0-2, 3-5 and a last page holding 6. No songs give no
// pages.
QList<QList<int>> UnifiedFavoritesController::songPages(int count) {
    QList<QList<int>> pages;
    for (int i = 0; i < count; i += 3) {
        QList<int> page;
        for (int j = i; j < std::min(count, i + 3); ++j) page << j;
        pages << page;
    }
    return pages;
}

// Turns a record's cover address into something the page may load, or into an empty string. Web
// addresses pass through, bundled assets become resource addresses, and bare paths are completed
// with the player's base URL.
QString UnifiedFavoritesController::artworkSource(const QString& address, const QString& coverBaseUrl) {
    QString a = address.trimmed();
    if (a.isEmpty()) return {};
    // An address without a scheme gets https here; otherwise its leading slash would send it down
    // the branch for the player's own paths.
    if (a.startsWith(u"//")) a.prepend(u"https:"_qs);
    // Templates are filled before the address is parsed: "{w}x{h}.{f}" becomes "360x360.jpg".
    a.replace(u"{w}"_qs, u"360"_qs).replace(u"{h}"_qs, u"360"_qs).replace(u"{f}"_qs, u"jpg"_qs).replace(u"{size}"_qs, u"360"_qs);
    if (a.startsWith(u"assets/")) {
        // A path with ".." could climb out of the assets folder, so it yields no cover.
        if (a.contains(u"..")) return {};
        const QString bundled = u":/Vessany/"_qs + a;
        // QFile wants the ":/" form while the page wants "qrc:/", hence the prefix on return. An
        // asset that is not bundled gives an empty string, not a broken address.
        return QFile::exists(bundled) ? u"qrc"_qs + bundled : QString();
    }
    const QUrl url(a);
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https") return a;
    // Any other scheme (file:, data:, content:) is never loaded; a bare path is the player's.
    if (!scheme.isEmpty() && !a.startsWith(u'/')) return {};
    return MusicCoverUrlBuilder::build(a, coverBaseUrl).value_or(QString());
}

bool UnifiedFavoritesController::hidesEmptySection(const FavoriteSectionDefinition& d,
                                                   const std::optional<FavoriteSectionState>& s) {
    // Only a section known to be empty is hidden. One without state yet, still loading or failed
    // stays visible, and the playlists section stays even when empty because it offers the
    // creation of a playlist.
    if (d.source != FavoriteSource::local || !s) return false;
    if (s->status != FavoriteSectionStatus::empty || !s->items.isEmpty()) return false;
    return d.id == u"local_songs" || d.id == u"local_albums" || d.id == u"local_artists";
}

std::optional<bool> UnifiedFavoritesController::chinaRegionOf(const std::optional<QString>& zone,
                                                               const std::optional<QString>& zoneId) {
    const QString name = zone.value_or(QString());
    const QString id = zoneId.value_or(QString());
    // An unresolved time zone is a third answer, different from false: callers ask the player for
    // its settings again instead of taking it as a place outside the region.
    if (!StreamingAppRegionPolicy::hasResolvedDeviceTimeZone(name, id)) return std::nullopt;
    return StreamingAppRegionPolicy::isGreaterChinaTimeZone(name, id);
}

// ---------------------------------------------------------------- collaborators

void UnifiedFavoritesController::setServices(FavoriteHubServices* services) {
    // Only the signal connection moves here. Sources are built by start() and by a region change,
    // so the services must be set before start() is called.
    if (m_services == services) return;
    if (m_services) disconnect(m_services, nullptr, this, nullptr);
    m_services = services;
    if (m_services)
        connect(m_services, &FavoriteHubServices::deviceChanged, this, &UnifiedFavoritesController::synchronizeEnvironment);
    emit servicesChanged();
}

void UnifiedFavoritesController::setSettings(DeviceSettingsProvider* settings) {
    if (m_settings == settings) return;
    if (m_settings) disconnect(m_settings, nullptr, this, nullptr);
    m_settings = settings;
    if (m_settings)
        connect(m_settings, &DeviceSettingsProvider::changed, this, [this] {
            // Settings that arrive before start() are ignored, since start() reads the zone
            // itself. Later, an unresolved zone keeps the present sources and asks again, and a
            // resolved one rebuilds them only when the region differs.
            if (!m_started || !m_settings) return;
            const std::optional<bool> region = chinaRegionOf(m_settings->deviceTimeZone(), m_settings->deviceTimeZoneId());
            if (!region) requestRegionRefresh();
            else if (region != m_china) rebuildSources(*region);
        });
    emit servicesChanged();
}

void UnifiedFavoritesController::setPlaylists(PlaylistServices* playlists) {
    if (m_playlists == playlists) return;
    m_playlists = playlists;
    emit servicesChanged();
}

void UnifiedFavoritesController::setLocaleName(const QString& name) {
    if (m_localeName == name) return;
    m_localeName = name;
    emit changed();
}

void UnifiedFavoritesController::start() {
    // Returning before the flag is set lets a call made without services be repeated once they are
    // there. After a successful start further calls do nothing.
    if (m_started || !m_services) return;
    m_started = true;
    synchronizeRegion();
}

// ---------------------------------------------------------------- region and environment

void UnifiedFavoritesController::synchronizeRegion() {
    const std::optional<bool> region =
        m_settings ? chinaRegionOf(m_settings->deviceTimeZone(), m_settings->deviceTimeZoneId()) : std::nullopt;
    // The page gets a hub at once, taking an unknown region as overseas. If the settings later
    // place the player in Greater China, the settings handler rebuilds the sources.
    rebuildSources(region.value_or(false));
    if (!region) requestRegionRefresh();
}

void UnifiedFavoritesController::requestRegionRefresh() {
    // One request at a time: settings that change while it runs, but still without a usable zone,
    // cannot start another. The answer is not read here; it arrives through the provider's changed
    // signal.
    if (m_regionRefreshRunning || !m_settings || m_settings->isLoading()) return;
    m_regionRefreshRunning = true;
    qCInfo(lcUi).noquote() << kTag + u"刷新设备设置信息: 统一收藏地区判断"_qs;
    // The pointers are passed as parameters, not captured. Parameters are kept in the coroutine's
    // frame, while the lambda object is a temporary that is gone when the coroutine resumes; the
    // other detached lambdas here follow the same rule.
    Async::startDetached([](QPointer<UnifiedFavoritesController> self, QPointer<DeviceSettingsProvider> settings)
                             -> QCoro::Task<> {
        if (settings) co_await settings->requestDeviceSettings();
        if (self) self->m_regionRefreshRunning = false;
    }(this, m_settings), "favourites region settings");
}

void UnifiedFavoritesController::rebuildSources(bool china) {
    // Without a hub the build goes ahead even when the region equals the initial value; with one,
    // the same region means there is nothing to do.
    if (m_hub && m_china == china) return;
    if (m_hub) m_hub->dispose();
    if (m_coordinator) m_coordinator->dispose();
    m_coordinator.reset();
    // The hub is built over raw gateway pointers taken from the source set, so it must be
    // destroyed before the set.
    m_hub.reset();
    m_sourceSet.reset();
    // Forgetting both keys makes the synchronisation at the end of this method reach the new hub;
    // with the old key still stored it would return early, although the new hub has loaded
    // nothing.
    m_appliedEnvironment.clear();
    m_pendingEnvironment.clear();
    m_china = china;
    m_sourceSet = m_services->buildSourceSet(china);
    QList<FavoriteSourceGateway*> gateways = m_sourceSet ? m_sourceSet->gateways() : QList<FavoriteSourceGateway*>{};
    m_hub = std::make_unique<FavoriteHubController>(gateways, m_clock);
    // Ends the user's refresh once loading stops, so that a later load the user did not ask for is
    // not shown as one. Qt runs slots in the order of connection, so the flag is down before the
    // next connection tells the page.
    connect(m_hub.get(), &FavoriteHubController::changed, this, [this] {
        if (m_userRefresh && !m_hub->currentState().isLoading) m_userRefresh = false;
    });
    connect(m_hub.get(), &FavoriteHubController::changed, this, &UnifiedFavoritesController::changed);
    // Without a player there is no coordinator: entries then show as idle, and tapping a song does
    // nothing.
    if (FavoritePlaybackDevice* device = m_services->playbackDevice()) {
        m_coordinator = std::make_unique<FavoritePlaybackCoordinator>(*device, m_clock);
        connect(m_coordinator.get(), &FavoritePlaybackCoordinator::changed, this, &UnifiedFavoritesController::changed);
    }
    qCInfo(lcUi).noquote() << kTag + (china ? u"按大中华区构建收藏来源"_qs : u"按海外地区构建收藏来源"_qs);
    emit changed();
    synchronizeEnvironment();
}

void UnifiedFavoritesController::synchronizeEnvironment() {
    if (!m_hub || !m_services) return;
    const QString key = m_services->environmentKey();
    // A device signal that leaves ready flag, serial and address as they were is dropped here, so
    // the lists are not loaded again for it.
    if (key == m_appliedEnvironment || key == m_pendingEnvironment) return;
    m_pendingEnvironment = key;
    // Several changes in one turn reset the hub once.
    QTimer::singleShot(0, this, [this, key] {
        // Only the newest key gets through. If the key goes from A to B within one turn, the timer
        // for A finds B pending and stops, and the timer for B resets the hub. The hub is checked
        // too, as it may have gone by then.
        if (!m_hub || key != m_pendingEnvironment) return;
        m_appliedEnvironment = key;
        Async::startDetached(m_hub->synchronizeEnvironment(key), "favourites environment");
    });
}

// ---------------------------------------------------------------- what the page shows

QString UnifiedFavoritesController::ui(const QString& text) const {
    return localizeHardcodedUiText(UiTextContext::forLocale(QLocale(m_localeName)), text);
}

QVariantList UnifiedFavoritesController::tabs() const {
    QVariantList out;
    if (!m_hub) return out;
    const UiTextContext context = UiTextContext::forLocale(QLocale(m_localeName));
    for (const FavoriteSource& s : m_hub->enabledSources()) {
        const FavoriteSourceGateway* gateway = m_hub->gatewayFor(s);
        // A streaming gateway brings its own tab description with the title. The library and the
        // recent plays have none and take theirs from the source titles.
        const StreamingFavoriteTab* tab = gateway ? gateway->tab() : nullptr;
        out << QVariantMap{{"source", s.name()},
                           {"name", favoriteSourceName(s)},
                           {"title", tab ? favoriteTabTitle(context, *tab) : favoriteSourceTitle(context, s)}};
    }
    return out;
}

QVariantMap UnifiedFavoritesController::entryCard() const {
    if (!m_hub) return {};
    const FavoriteSource source = m_hub->currentSource();
    const FavoriteSourceGateway* gateway = m_hub->gatewayFor(source);
    const StreamingFavoriteTab* tab = gateway ? gateway->tab() : nullptr;
    if (!source.isStreaming() || !tab) return {};
    const UiTextContext context = UiTextContext::forLocale(QLocale(m_localeName));
    return {{"source", source.name()}, {"logo", tab->entryLogo}, {"title", favoriteTabTitle(context, *tab)}};
}

QString UnifiedFavoritesController::currentSource() const { return m_hub ? m_hub->currentSource().name() : QString(); }

// True only for a load the user started with refresh(); loads caused by a new player or another
// tab do not show as refreshing.
bool UnifiedFavoritesController::refreshing() const { return m_userRefresh && m_hub && m_hub->currentState().isLoading; }

QString UnifiedFavoritesController::contentKind() const {
    if (!m_hub) return u"checking"_qs;
    const FavoriteSourceState s = m_hub->currentState();
    // The order matters: a first check without sections shows as checking, and every other status
    // except available leads to the panel. The recent plays and the section list are therefore
    // told apart only for an available source.
    if (s.availability.status == FavoriteAvailabilityStatus::checking && s.sections.isEmpty()) return u"checking"_qs;
    if (s.availability.status != FavoriteAvailabilityStatus::available) return u"panel"_qs;
    return m_hub->currentSource() == FavoriteSource::recent ? u"recent"_qs : u"sections"_qs;
}

namespace {
bool isStreaming(const FavoriteResourceRef& ref) {
    return ref.kind == FavoriteResourceRef::Kind::streamingSong || ref.kind == FavoriteResourceRef::Kind::streamingCollection;
}

QString favoriteArtworkAddress(const FavoriteItem& item, const StreamingServiceRegistry* services) {
    if (!services || !isStreaming(item.resourceRef)) return item.artworkUrl;
    // The service is asked for an address of the wanted size. If it cannot give one, the address
    // in the record is used as it stands, so a cover is not lost over its size.
    const Outcome<QString> sized = services->artwork(favoriteSourceName(item.source))
                                       .artworkUrl(item.artworkUrl, UnifiedFavoritesController::kArtworkSizePx);
    return sized.ok() ? *sized : item.artworkUrl;
}

}  // namespace

QString UnifiedFavoritesController::accentOf(const FavoriteItem& item, const StreamingServiceRegistry* services) {
    // Only entries with a playback source can have an accent, which means recent plays; the colour
    // is that of the service the song was played from.
    if (!services || !item.playbackSource || !item.playbackSource->isStreaming()) return {};
    const std::optional<StreamingFavoriteTab> tab = services->favoriteTab(item.playbackSource->name());
    return tab ? tab->accent : QString();
}

namespace {

// A streaming song has actions only where its service offers the hub's: a
// registered service without them would show a button that does nothing.
bool offersHub(const StreamingServiceRegistry* services, FavoriteSource source) {
    StreamingService* service = services ? services->bySourceKind(favoriteSourceName(source)) : nullptr;
    return service && service->hub();
}
}  // namespace

namespace {
// The service's own mark over the cover of its entry the player plays.
QString playingOverlayOf(const FavoriteItem& item, const StreamingServiceRegistry* services) {
    StreamingService* service = services ? services->bySourceKind(favoriteSourceName(item.source)) : nullptr;
    return service ? service->playingCoverOverlay() : QString();
}

// The service's own drawing of a collection card's cover.
QString coverViewOf(const FavoriteItem& item, const StreamingServiceRegistry* services) {
    if (item.resourceType == FavoriteResourceType::song) return {};
    StreamingService* service = services ? services->bySourceKind(favoriteSourceName(item.source)) : nullptr;
    return service ? service->collectionCover() : QString();
}
}  // namespace

// Builds the map for one entry from its arguments alone, so it works without a controller. Both
// pointers may be null: without a coordinator the entry is idle, and without services the marks,
// cover views and accents stay empty.
QVariantMap UnifiedFavoritesController::itemView(const FavoriteItem& item, const QString& coverBaseUrl,
                                                 const QString& localeName, const FavoritePlaybackCoordinator* coordinator,
                                                 const StreamingServiceRegistry* services) {
    const UiTextContext context = UiTextContext::forLocale(QLocale(localeName));
    return {{"key", item.stableKey()},
            {"title", item.title},
            {"subtitle", item.subtitle.trimmed().isEmpty() ? QString() : localizeHardcodedUiText(context, item.subtitle)},
            {"itemCount", item.itemCount ? QVariant(*item.itemCount) : QVariant()},
            {"artwork", artworkSource(favoriteArtworkAddress(item, services), coverBaseUrl)},
            {"type", favoriteResourceTypeName(item.resourceType)},
            {"playable", item.isPlayable},
            {"coverUrls", item.resourceRef.coverUrls},
            // A streaming collection's record names its own cover; the player's lists are drawn from their songs.
            {"ownCover", isStreaming(item.resourceRef) && !item.artworkUrl.trimmed().isEmpty()},
            {"playingOverlay", playingOverlayOf(item, services)},
            {"coverView", coverViewOf(item, services)},
            {"badge", item.playbackSource ? RecentSourceBadge::assetFor(favoriteSourceName(*item.playbackSource), services) : QString()},
            {"accent", accentOf(item, services)},
            {"state", playbackStateName(coordinator ? coordinator->stateFor(item) : FavoritePlaybackState::idle)},
            {"hasActions", item.resourceType == FavoriteResourceType::song &&
                               (item.resourceRef.kind == FavoriteResourceRef::Kind::localSong ||
                                item.resourceRef.kind == FavoriteResourceRef::Kind::recentSong ||
                                offersHub(services, item.source))}};
}

// Fills in the controller's own cover base, language, coordinator and services; without services
// the base URL is empty.
QVariantMap UnifiedFavoritesController::itemMap(const FavoriteItem& item) const {
    return itemView(item, m_services ? m_services->coverBaseUrl() : QString(), m_localeName, m_coordinator.get(),
                    m_services ? m_services->streamingServices() : nullptr);
}

QVariantMap UnifiedFavoritesController::sectionMap(const FavoriteSectionDefinition& d, const FavoriteSectionState& s) const {
    const UiTextContext context = UiTextContext::forLocale(QLocale(m_localeName));
    QVariantList items;
    for (const FavoriteItem& i : s.items) items << itemMap(i);
    QVariantList pages;
    // Pages carry row indexes into "items", not copies of the entries, so both lists must come
    // from the same state. Only songs are paged; other types leave the list empty, and with it
    // "pageRows" at 0.
    if (d.resourceType == FavoriteResourceType::song)
        for (const QList<int>& page : songPages(int(s.items.size()))) {
            QVariantList rows;
            for (int i : page) rows << i;
            pages << QVariant(rows);
        }
    const bool canCreate = d.id == u"local_playlists";
    const bool noItems = s.items.isEmpty();
    QString body = u"items"_qs;
    // Placeholders appear only when there is nothing to show: a failed refresh over existing
    // entries keeps "items" and reports through "errorText". An empty playlists section also stays
    // at "items", since "canCreate" still gives it something to offer.
    if (noItems && (s.status == FavoriteSectionStatus::initial || s.status == FavoriteSectionStatus::loading)) body = u"skeleton"_qs;
    else if (noItems && s.status == FavoriteSectionStatus::error) body = u"failure"_qs;
    else if (noItems && !canCreate) body = u"none"_qs;
    return {{"id", d.id},
            {"title", favoriteSectionTitle(context, d)},
            {"type", favoriteResourceTypeName(d.resourceType)},
            {"status", statusName(s.status)},
            {"body", body},
            {"headerActive", true},
            {"canCreate", canCreate},
            {"errorText", s.errorMessage.isEmpty() ? QString() : favoriteUiMessage(context, s.errorMessage)},
            {"items", items},
            {"pages", pages},
            // The strip is as tall as its fullest page: one or two songs leave no empty rows under them.
            {"pageRows", pages.isEmpty() ? 0 : int(pages.first().toList().size())},
            {"hasMore", s.nextCursor.has_value()},
            {"loadingMore", s.isLoadingMore},
            {"loadMoreError", s.loadMoreErrorMessage.isEmpty() ? QString() : favoriteUiMessage(context, s.loadMoreErrorMessage)}};
}

QVariantList UnifiedFavoritesController::sections() const {
    QVariantList out;
    if (!m_hub) return out;
    const FavoriteSourceState state = m_hub->currentState();
    FavoriteSourceGateway* gateway = m_hub->gatewayFor(m_hub->currentSource());
    if (!gateway) return out;
    // The gateway's list sets the order on the page. The state map is keyed by section id and
    // would give them alphabetically.
    for (const FavoriteSectionDefinition& d : gateway->sections()) {
        const std::optional<FavoriteSectionState> s =
            state.sections.contains(d.id) ? std::optional(state.sections.value(d.id)) : std::nullopt;
        if (hidesEmptySection(d, s)) continue;
        FavoriteSectionState shown = s.value_or(FavoriteSectionState{});
        // A section the hub has no state for yet is shown as loading, so the page has its full set
        // of sections from the start.
        if (!s) shown.status = FavoriteSectionStatus::loading;
        out << sectionMap(d, shown);
    }
    return out;
}

QVariantMap UnifiedFavoritesController::recent() const {
    const QVariantList all = sections();
    // The recent plays are drawn as a single list, so the first section is taken; for another
    // source or without sections the map is empty.
    return m_hub && m_hub->currentSource() == FavoriteSource::recent && !all.isEmpty() ? all.first().toMap() : QVariantMap{};
}

QVariantMap UnifiedFavoritesController::panel() const {
    if (!m_hub) return {};
    const FavoriteAvailability a = m_hub->currentState().availability;
    const UiTextContext context = UiTextContext::forLocale(QLocale(m_localeName));
    // Only a missing login offers the sign-in button. The other statuses show their message, and
    // the number lets the page tell them apart.
    const bool signIn = a.status == FavoriteAvailabilityStatus::unauthenticated;
    return {{"message", a.message.isEmpty() ? QString() : favoriteUiMessage(context, a.message)},
            {"signIn", signIn},
            {"status", int(a.status)}};
}

// ---------------------------------------------------------------- actions

void UnifiedFavoritesController::selectSource(const QString& source) {
    if (!m_hub) return;
    const FavoriteSource chosen(source);
    // A source can be made from any string, so the name counts only if the hub has a gateway for
    // it.
    if (!m_hub->gatewayFor(chosen)) return;
    Async::startDetached(m_hub->selectSource(chosen), "favourites tab");
}

void UnifiedFavoritesController::retrySection(const QString& sectionId) {
    const std::optional<FavoriteSectionDefinition> d = sectionOf(sectionId);
    if (!m_hub || !d) return;
    // The section's own source is used, not the current tab, because a full list can stay open
    // over the page while the tab is another one.
    Async::startDetached(m_hub->retrySection(d->source, *d), "favourites section retry");
}

void UnifiedFavoritesController::reloadSection(const QString& sectionId) {
    // Takes either a section id or a source name, because openRoute and openServicePage hand out
    // one or the other as the page's origin. Section ids are tried first.
    if (sectionOf(sectionId)) {
        retrySection(sectionId);
        return;
    }
    // A service's own page opened from its tab: the whole tab is checked and loaded again.
    const FavoriteSource source(sectionId);
    if (m_hub && source.isStreaming() && m_hub->gatewayFor(source))
        Async::startDetached(m_hub->loadSource(source, true), "favourites tab reload");
}

void UnifiedFavoritesController::loadMore(const QString& sectionId) {
    const std::optional<FavoriteSectionDefinition> d = sectionOf(sectionId);
    if (!m_hub || !d) return;
    Async::startDetached(m_hub->loadMoreSection(d->source, *d), "favourites next page");
}

void UnifiedFavoritesController::refresh() {
    if (!m_hub) return;
    // Set before the call because a coroutine runs up to its first suspension right away, so the
    // hub may report loading, or even finish, inside startDetached.
    m_userRefresh = true;
    Async::startDetached(m_hub->refreshCurrentSource(), "favourites refresh");
    // If nothing is loading after the call, no later change has to come, and the flag would stay
    // up until an unrelated load. The hub is checked again because that first stretch can run
    // other code.
    if (m_hub && !m_hub->currentState().isLoading) m_userRefresh = false;
}

void UnifiedFavoritesController::retryCheck() { refresh(); }

void UnifiedFavoritesController::signIn() {
    StreamingServiceRegistry* services = m_services ? m_services->streamingServices() : nullptr;
    const FavoriteSource source = m_hub ? m_hub->currentSource() : FavoriteSource::local;
    // The library and the recent plays have no login, so signing in there is just another check.
    if (!services || source == FavoriteSource::local || source == FavoriteSource::recent) {
        refresh();
        return;
    }
    StreamingHub& hub = services->hub(favoriteSourceName(source));
    // A service whose own page signs in (it shows the player's state and waits there) opens it.
    if (const QString route = hub.signInPage(); !route.isEmpty()) {
        // Such a page may close without saying whether the login worked. The flag makes
        // signInPageFinished read the source again in either case.
        m_signInPageRereads = true;
        emit signInPageRequested(route, {});
        return;
    }
    const StreamingEntryPage page = services->entry(favoriteSourceName(source)).signInPage();
    // Without a login page the service's sign-in action is all there is: its failure is shown, and
    // the source is checked again afterwards.
    if (page.isEmpty()) {
        runStreamingAction(hub.signIn(), "favourites sign-in", true);
        return;
    }
    // A login made on the player since the last check is taken first; else the service's login page.
    m_signInPageRereads = false;
    Async::startDetached([](QPointer<UnifiedFavoritesController> self, QCoro::Task<Outcome<>> check,
                            StreamingEntryPage page) -> QCoro::Task<> {
        const Outcome<> done = co_await std::move(check);
        if (!self) co_return;
        // A successful check means the player is signed in already, so the source is read again
        // and no login page opens. Otherwise the page is requested with the route and arguments
        // fetched beforehand.
        if (done.ok()) self->refresh();
        else emit self->signInPageRequested(page.route, page.arguments);
    }(this, hub.signIn(), page), "favourites sign-in");
}

void UnifiedFavoritesController::signInPageFinished(bool signedIn) {
    // A login page answers whether it signed in; a service's own page is left
    // however the player's sign-in went, so the source is read again.
    if (signedIn || m_signInPageRereads) refresh();
}

void UnifiedFavoritesController::openSource(const QString& source) {
    const FavoriteSource chosen(source);
    StreamingServiceRegistry* services = m_services ? m_services->streamingServices() : nullptr;
    if (!services || !m_hub || !chosen.isStreaming() || !m_hub->gatewayFor(chosen)) return;
    const StreamingEntryPage page = services->entry(favoriteSourceName(chosen)).page();
    if (page.isEmpty()) return;
    // The source name goes along as the origin, so that the closed page can be matched to its tab
    // again.
    emit openServicePage(page.route, page.arguments, chosen.name());
}

void UnifiedFavoritesController::servicePageClosed(const QString& source) {
    const FavoriteSource closed(source);
    // The source may have left the hub while its page was open, for instance through a region
    // change; then there is nothing to load.
    if (!m_hub || !m_hub->gatewayFor(closed)) return;
    Async::startDetached(m_hub->loadSource(closed, true), "favourites tab reload");
    // What was played on a service's page can change the recent plays too, so they are invalidated
    // along with the reload of the tab.
    if (closed.isStreaming() && m_hub->gatewayFor(FavoriteSource::recent))
        Async::startDetached(m_hub->invalidateSource(FavoriteSource::recent), "favourites recent reset");
}

// Waits for a service action and reports its failure. With recheck the source is read again after
// success and failure alike, since the login may have changed either way.
void UnifiedFavoritesController::runStreamingAction(QCoro::Task<Outcome<>> action, const char* what, bool recheck) {
    Async::startDetached([](QPointer<UnifiedFavoritesController> self, QCoro::Task<Outcome<>> action,
                            bool recheck) -> QCoro::Task<> {
        const Outcome<> done = co_await std::move(action);
        if (!self) co_return;
        if (!done.ok()) self->showStreamingFailure(done.failure());
        if (recheck) self->refresh();
    }(this, std::move(action), recheck), what);
}

void UnifiedFavoritesController::showStreamingFailure(const Failure& failure) {
    // A service without the action leaves the hub as it was; its own failure is shown.
    const bool unavailable = failure.kind == OutcomeKind::Unsupported && failure.message == StreamingUnavailable::kMessage;
    if (!unavailable && !failure.message.trimmed().isEmpty())
        emit notice(favoriteUiMessage(UiTextContext::forLocale(QLocale(m_localeName)), failure.message));
}

std::optional<FavoriteSectionDefinition> UnifiedFavoritesController::sectionOf(const QString& sectionId) const {
    return m_hub ? m_hub->sectionById(sectionId) : std::nullopt;
}

std::optional<FavoriteItem> UnifiedFavoritesController::itemAt(const QString& sectionId, int index) const {
    const std::optional<FavoriteSectionDefinition> d = sectionOf(sectionId);
    if (!m_hub || !d) return std::nullopt;
    // The list is that of the section's source, whichever tab is current. An unknown section id
    // gives a default state with an empty list, so the range check below covers it, as well as an
    // index left over from a longer list.
    const QList<FavoriteItem> items = m_hub->stateFor(d->source).sections.value(sectionId).items;
    if (index < 0 || index >= items.size()) return std::nullopt;
    return items.at(index);
}

// A song starts playing with its section as the queue. A collection opens its page, or is handed
// to its service when there is no page to push.
void UnifiedFavoritesController::openItem(const QString& sectionId, int index) {
    const std::optional<FavoriteItem> item = itemAt(sectionId, index);
    if (!item) return;
    const FavoriteResourceRef& ref = item->resourceRef;
    if (item->resourceType == FavoriteResourceType::song) {
        const std::optional<FavoriteSectionDefinition> d = sectionOf(sectionId);
        // While a song is being prepared a second tap is ignored, so one song does not send two
        // play commands.
        if (!m_coordinator || !d || m_coordinator->stateFor(*item) == FavoritePlaybackState::preparing) return;
        // The queue is a copy of the entries loaded so far; a reload during the wait does not
        // change what was asked to play.
        const QList<FavoriteItem> queue = m_hub->stateFor(d->source).sections.value(sectionId).items;
        Async::startDetached([](QPointer<UnifiedFavoritesController> self, QPointer<FavoritePlaybackCoordinator> coordinator,
                                FavoriteItem item, QList<FavoriteItem> queue, FavoriteSectionDefinition d) -> QCoro::Task<> {
            const FavoritePlaybackResult result = co_await coordinator->play(item, queue, d);
            // A failure without words stays silent, as does one that arrives after the page has
            // gone.
            if (!self || result.success || result.message.trimmed().isEmpty()) co_return;
            emit self->notice(favoriteUiMessage(UiTextContext::forLocale(QLocale(self->m_localeName)), result.message));
        }(this, m_coordinator.get(), *item, queue, *d), "favourite play");
        return;
    }
    // Only a playlist known to hold 0 songs stops here with a notice. An unknown count opens the
    // page, which can find out.
    if (ref.kind == FavoriteResourceRef::Kind::localCollection && sectionId == u"local_playlists" && item->itemCount &&
        *item->itemCount == 0) {
        emit noticeKey(u"playlistNoSongs"_qs);
        return;
    }
    // A known page is the first choice. The service is asked to open the entry itself only when
    // there is none, so a collection does not open twice.
    if (const std::optional<CollectionRoute> target = pageOf(*item, sectionId))
        emit openRoute(target->route, target->properties, sectionId, target->bottomBar);
    else if (ref.kind == FavoriteResourceRef::Kind::streamingCollection)
        openThroughService(*item);
}

std::optional<UnifiedFavoritesController::CollectionRoute>
UnifiedFavoritesController::pageOf(const FavoriteItem& item, const QString& sectionId) const {
    // Songs have no page, and the player's own collections need no service. A streaming collection
    // gets one only if its service's hub names it; an empty answer sends openItem to
    // openThroughService.
    if (item.resourceType == FavoriteResourceType::song) return std::nullopt;
    if (item.resourceRef.kind == FavoriteResourceRef::Kind::localCollection) return collectionRouteOf(item, sectionId);
    if (item.resourceRef.kind != FavoriteResourceRef::Kind::streamingCollection) return std::nullopt;
    StreamingServiceRegistry* services = m_services ? m_services->streamingServices() : nullptr;
    if (!services) return std::nullopt;
    const std::optional<StreamingPageRequest> page = services->hub(favoriteSourceName(item.source)).collectionPage(item);
    if (!page) return std::nullopt;
    // The bar of every service's page, whoever opens it (AppRouteRules::bottomBarBehaviorOf).
    return CollectionRoute{page->route, page->properties, BottomBarBehavior::Fixed};
}

void UnifiedFavoritesController::openThroughService(const FavoriteItem& item) {
    StreamingServiceRegistry* services = m_services ? m_services->streamingServices() : nullptr;
    if (!services || item.resourceRef.kind != FavoriteResourceRef::Kind::streamingCollection) return;
    // Opening a collection does not change the login or the lists, so the source is not checked
    // again.
    runStreamingAction(services->hub(favoriteSourceName(item.source)).openCollection(item), "favourite page", false);
}

std::optional<UnifiedFavoritesController::CollectionRoute>
UnifiedFavoritesController::collectionRouteOf(const FavoriteItem& item, const QString& sectionId) {
    const FavoriteResourceRef& ref = item.resourceRef;
    if (ref.kind != FavoriteResourceRef::Kind::localCollection) return std::nullopt;
    // Playlists are recognised by their section, albums and artists by their type. A local
    // playlist under another section id therefore has no route here.
    if (sectionId == u"local_playlists")
        return CollectionRoute{
            u"PlaylistSongsScreen"_qs,
            {{"playlistId", ref.collectionId}, {"playlistName", item.title}, {"songCount", ref.songCount},
             {"cover", LocalDefaultArtwork::path(LocalDefaultArtwork::LocalArtworkKind::Playlist, item.title)},
             {"coverUrls", ref.coverUrls}},
            BottomBarBehavior::HideOnScroll};
    // A favourite album or artist reads its favourite songs, not the whole library's.
    if (item.resourceType == FavoriteResourceType::album)
        return CollectionRoute{u"AlbumSongsScreen"_qs,
                               {{"albumName", item.title}, {"albumLookupName", ref.lookupName}, {"artistName", ref.artistName},
                                {"songCount", ref.songCount}, {"coverArt", ref.artworkUrl}, {"dataSource", u"collectApi"_qs}},
                               BottomBarBehavior::Fixed};
    // The artist's name is both title and lookup here; unlike albums, artists pass no separate
    // lookup name.
    if (item.resourceType == FavoriteResourceType::artist)
        return CollectionRoute{u"ArtistDetailScreen"_qs,
                               {{"artistName", item.title}, {"singerPhoto", ref.artworkUrl},
                                {"dataSource", int(ArtistDetailController::DataSource::CollectApi)},
                                {"isFavoriteArtist", false}},
                               BottomBarBehavior::Fixed};
    return std::nullopt;
}

void UnifiedFavoritesController::openFullList(const QString& sectionId) {
    if (!sectionOf(sectionId)) return;
    // Playlists have a screen of their own. The other sections share one page that receives this
    // controller as "hub" and the section id, so it works on the same state; the pointer carries
    // no ownership, and the controller must outlive the page.
    if (sectionId == u"local_playlists")
        emit openRoute(u"MyPlaylistScreen"_qs, {}, sectionId, BottomBarBehavior::HideOnScroll);
    else
        emit openRoute(u"UnifiedFavoritesListPage"_qs, {{"hub", QVariant::fromValue(this)}, {"sectionId", sectionId}},
                       sectionId, BottomBarBehavior::Fixed);
}

QString UnifiedFavoritesController::searchRouteOf(const StreamingFavoriteTab* tab) {
    // A service without a search page of its own, and a source without a tab, fall back to the
    // app's common search.
    return tab && !tab->searchRoute.isEmpty() ? tab->searchRoute : u"SearchScreen"_qs;
}

QString UnifiedFavoritesController::searchRoute() const {
    const FavoriteSourceGateway* gateway = m_hub ? m_hub->gatewayFor(m_hub->currentSource()) : nullptr;
    return searchRouteOf(gateway ? gateway->tab() : nullptr);
}

void UnifiedFavoritesController::createPlaylist(const QString& name) {
    // A name of blanks counts as no name, and no request is sent. The trimmed form is what reaches
    // the player.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || !m_playlists) return;
    Async::startDetached([](QPointer<UnifiedFavoritesController> self, QPointer<PlaylistServices> playlists,
                            QString name) -> QCoro::Task<> {
        const Outcome<> sent = co_await playlists->updatePlaylist(u"add"_qs, {}, name, {});
        if (!self) co_return;
        if (!sent.ok()) {
            emit self->notice(self->ui(sent.message().isEmpty() ? u"创建歌单失败"_qs : sent.message()));
            co_return;
        }
        emit self->noticeKey(u"unifiedFavoritesPlaylistCreated"_qs);
        // The new playlist is not added by hand: the section is read again, so its id and place
        // come from the source.
        self->retrySection(u"local_playlists"_qs);
    }(this, m_playlists, trimmed), "favourites new playlist");
}

namespace {
// Finds the recent plays' gateway in the set, which keeps ownership. The static cast relies on the
// "recent" source being served by this one class; another gateway under that name would make it
// invalid.
RecentFavoriteSourceGateway* recentGatewayOf(FavoriteSourceSet* set) {
    if (!set) return nullptr;
    for (FavoriteSourceGateway* g : set->gateways())
        if (g->source() == FavoriteSource::recent) return static_cast<RecentFavoriteSourceGateway*>(g);
    return nullptr;
}
}  // namespace

// Takes one of several ways by the kind of record: a library song asks for the app's sheet at
// once, a streaming favourite opens its service's sheet, and a recent play first finds out where
// it came from and whether it can be removed. The last two arguments of songActionsRequested say
// whether the song is from the library and whether it can be removed.
void UnifiedFavoritesController::openSongActions(const QString& sectionId, int index) {
    const std::optional<FavoriteItem> item = itemAt(sectionId, index);
    if (!item || item->resourceType != FavoriteResourceType::song) return;
    const FavoriteResourceRef& ref = item->resourceRef;
    MusicModel music = ref.music;
    const StreamingServiceRegistry* registry = m_services ? m_services->streamingServices() : nullptr;
    const StreamingPlaybackHookSet noServices;
    const RecentMusicSourceIdentity identity =
        RecentMusicSourceResolver::resolve(music, registry ? registry->playbackHookSet() : noServices);
    const bool library = identity.origin == RecentMusicOrigin::local;
    if (ref.kind == FavoriteResourceRef::Kind::localSong) {
        music.isFavorite = 1;  // a favourite, whatever the list's copy says
        emit songActionsRequested(music.toJson().toVariantMap(), true, false);
        return;
    }
    if (ref.kind == FavoriteResourceRef::Kind::streamingSong) {
        StreamingServiceRegistry* services = m_services ? m_services->streamingServices() : nullptr;
        if (!services) return;
        // The set travels along as a plain address and is only compared after the wait, not
        // followed: a rebuild may have destroyed it, and then the section belongs to other
        // sources.
        Async::startDetached(
            [](QPointer<UnifiedFavoritesController> self, QCoro::Task<Outcome<StreamingHubSongActionsEnd>> sheet,
               FavoriteSourceSet* set, QString sectionId) -> QCoro::Task<> {
                const Outcome<StreamingHubSongActionsEnd> end = co_await std::move(sheet);
                if (!self) co_return;
                if (!end.ok()) {
                    self->showStreamingFailure(end.failure());
                    co_return;
                }
                // A song liked or un-liked in its sheet: the section is read again, so its list and the queue a
                // play takes from it follow.
                if (end->favourite && self->m_sourceSet.get() == set) self->reloadSection(sectionId);
            }(this, services->hub(favoriteSourceName(item->source)).openSongActions(*item), m_sourceSet.get(), sectionId),
            "favourite song actions");
        return;
    }
    // A row whose removal is still running offers no sheet, so no action starts on an entry about
    // to go.
    if (ref.kind != FavoriteResourceRef::Kind::recentSong || m_removingRecentKeys.contains(item->stableKey())) return;
    RecentFavoriteSourceGateway* gateway = recentGatewayOf(m_sourceSet.get());
    if (identity.origin == RecentMusicOrigin::streaming && registry) {
        // A streaming song's own sheet; without one, what the list can do itself.
        const bool removable = gateway && ref.isRemovable && ref.recordId > 0;
        Async::startDetached(
            [](QPointer<UnifiedFavoritesController> self, const StreamingServiceRegistry* registry, QString service,
               StreamingRecentSong song, QString sectionId, int index, RecentFavoriteSourceGateway* gateway,
               FavoriteSourceSet* set) -> QCoro::Task<> {
                const Outcome<StreamingSongActionStep> step =
                    co_await registry->songActions(service).openRecentSong(self.data(), song);
                if (!self) co_return;
                // The service may have no sheet, or may answer that the app's menu should follow;
                // both end in the common song sheet. Other answers carry a toast, a removal or
                // both.
                if (!step.ok() || step.value().next == StreamingSongActionStep::Next::menu) {
                    bool supported = false;
                    // The gateway belongs to the set, so the comparison must come before the call
                    // on it. The wait inside that call can see another rebuild, hence the second
                    // check right after.
                    if (song.offersRemove && self->m_sourceSet.get() == set)
                        supported = co_await gateway->checkItemRemovalAvailability();
                    if (!self || self->m_sourceSet.get() != set) co_return;
                    emit self->songActionsRequested(song.record.toJson().toVariantMap(), false, supported);
                    co_return;
                }
                if (!step.value().toast.isEmpty()) emit self->notice(self->ui(step.value().toast));
                if (step.value().next == StreamingSongActionStep::Next::remove) self->removeRecent(sectionId, index);
            }(this, registry, identity.service, StreamingRecentSong{music, identity.mediaId, false, removable}, sectionId,
              index, gateway, m_sourceSet.get()),
            "favourite recent song sheet");
        return;
    }
    // Without a record id above 0 there is nothing the player could delete, so the sheet is
    // requested at once without removal, sparing the question to the player.
    if (!gateway || !ref.isRemovable || ref.recordId <= 0) {
        emit songActionsRequested(music.toJson().toVariantMap(), library, false);
        return;
    }
    Async::startDetached([](QPointer<UnifiedFavoritesController> self, RecentFavoriteSourceGateway* gateway,
                            FavoriteSourceSet* set, QVariantMap record, bool library) -> QCoro::Task<> {
        // Whether the player can remove single entries is asked before the sheet opens, so the
        // sheet gets its final set of actions.
        const bool supported = co_await gateway->checkItemRemovalAvailability();
        // A source set rebuilt meanwhile took this gateway with it.
        if (!self || self->m_sourceSet.get() != set) co_return;
        emit self->songActionsRequested(record, library, supported);
    }(this, gateway, m_sourceSet.get(), music.toJson().toVariantMap(), library), "favourite recent actions");
}

void UnifiedFavoritesController::removeRecent(const QString& sectionId, int index) {
    const std::optional<FavoriteItem> item = itemAt(sectionId, index);
    RecentFavoriteSourceGateway* gateway = recentGatewayOf(m_sourceSet.get());
    if (!item || !gateway || m_removingRecentKeys.contains(item->stableKey())) return;
    // Entered before the request is sent: until the answer is in, a second removal and the song
    // sheet are refused for this entry.
    m_removingRecentKeys.insert(item->stableKey());
    Async::startDetached([](QPointer<UnifiedFavoritesController> self, RecentFavoriteSourceGateway* gateway,
                            FavoriteSourceSet* set, FavoriteItem item, QString sectionId) -> QCoro::Task<> {
        const FavoriteItemRemovalResult r = co_await gateway->removeItem(item);
        if (!self) co_return;
        // Released before the source set is compared; the other way round, a rebuild during the
        // wait would leave the key behind and block this entry for good.
        self->m_removingRecentKeys.remove(item.stableKey());
        if (self->m_sourceSet.get() != set) co_return;
        // The gateway's own words come first, for success and failure alike; without any, a
        // standard text for the outcome is shown.
        if (!r.message.trimmed().isEmpty()) emit self->notice(self->ui(r.message.trimmed()));
        else emit self->noticeKey(r.success ? u"deleteSuccess"_qs : u"removeFailed"_qs);
        // Only a successful removal reads the section again; after a failure the list still
        // matches what is shown.
        if (r.success) self->retrySection(sectionId);
    }(this, gateway, m_sourceSet.get(), *item, sectionId), "favourite recent removal");
}
#include "moc_unified_favorites_controller.cpp"
