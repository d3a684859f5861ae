/*
 * Answers the home screen's requests from the app objects gathered in m_s, such as the session,
 * settings, music, favourites and display commands. The constructor turns their change signals
 * into those of the base class, and the screen then asks again through the getters, which read the
 * current values on each call. Several methods derive a text key for the current device, each with
 * its own order of choices. playRecent() is the longest path: it sends the command, then either
 * sets the playing song itself or waits for the player to report it.
 */
#include "presentation/screens/home/app_home_screen_services.h"
#include "data/services/device_api/api_service.h"
#include "data/services/favorites/favorite_state.h"
#include "data/services/device_api/music_cover_url_builder.h"
#include "presentation/widgets/artwork_image_provider.h"
#include "core/async/playback_confirmation_waiter.h"
#include "data/repositories/music_home_summary_repository.h"
#include "data/services/commands/playback_readiness_commands.h"
#include "data/services/commands/player_display_commands.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/services/session/current_device_source.h"
#include "domain/recent/recent_music_source_resolver.h"
#include "domain/recent/recent_playback_selection_matcher.h"
#include "domain/streaming/streaming_app_region_policy.h"
#include "providers/device_settings_provider.h"
#include "providers/music_provider.h"
#include "core/async/detached_task.h"
#include <QPointer>

namespace {
// Trimmed and lower-cased; empty counts as none.
std::optional<QString> normalisedHomeKey(const std::optional<QString>& text) {
    // "  AB12 " becomes "ab12", while blank text gives no value, so a caller can go on to its next
    // choice.
    if (!text) return std::nullopt;
    const QString value = text->trimmed().toLower();
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}
}  // namespace

AppHomeScreenServices::AppHomeScreenServices(Services services, QObject* parent)
    : HomeScreenServices(parent), m_s(services) {
    m_s.session.observeCurrentDevice(this, [this] { emit deviceChanged(); });
    connect(&m_s.settings, &DeviceSettingsProvider::changed, this, &HomeScreenServices::regionChanged);
    // Both track signals lead to playbackChanged, because isRecentSelected() looks at the current
    // track and at the streaming track of the app state.
    connect(&m_s.music, &MusicProvider::trackChanged, this, &HomeScreenServices::playbackChanged);
    connect(&m_s.music, &MusicProvider::appTrackChanged, this, &HomeScreenServices::playbackChanged);
    connect(&m_s.favorites, &FavoriteState::changed, this, &HomeScreenServices::favoritesChanged);
}

bool AppHomeScreenServices::isDeviceReady() const {
    // All three must hold: a device is chosen, no connection is being made, and the session finds
    // the device healthy.
    return m_s.session.currentDevice() && !m_s.session.isConnecting() && m_s.session.isCurrentDeviceHealthy();
}

std::optional<QString> AppHomeScreenServices::requestTargetKey() const {
    const auto device = m_s.session.currentDevice();
    if (!device) return std::nullopt;
    // The port is part of the key, so two endpoints at one address stay apart. The prefixes here
    // and below keep an address, an sn and a name with the same text from giving the same key.
    if (const auto address = normalisedHomeKey(device->address))
        return QStringLiteral("endpoint:%1:%2").arg(*address).arg(device->port);
    const auto capabilities = m_s.session.serviceCapabilities();
    // The sn from the capabilities stands in for the device's own when it is present; the name is
    // used only if the chosen one is blank or missing.
    if (const auto sn = normalisedHomeKey(capabilities && capabilities->sn ? capabilities->sn : device->sn))
        return QStringLiteral("sn:") + *sn;
    if (const auto name = normalisedHomeKey(device->name)) return QStringLiteral("name:") + *name;
    return std::nullopt;
}

std::optional<QString> AppHomeScreenServices::summaryCacheKey() const {
    const auto device = m_s.session.currentDevice();
    if (!device) return std::nullopt;
    const auto capabilities = m_s.session.serviceCapabilities();
    // Unlike requestTargetKey(), this puts sn before the address, so the key stays the same when a
    // device with a known sn gets another address. Each sn is normalised before the choice, so a
    // blank one from the capabilities still lets the device's own be tried.
    if (const auto sn = normalisedHomeKey(capabilities ? capabilities->sn : std::nullopt)) return QStringLiteral("sn:") + *sn;
    if (const auto sn = normalisedHomeKey(device->sn)) return QStringLiteral("sn:") + *sn;
    return requestTargetKey();
}

QString AppHomeScreenServices::songCacheKey() const {
    const auto device = m_s.session.currentDevice();
    if (!device) return {};
    const auto identity = m_s.session.currentDeviceEndpointIdentity();
    const QString sn = identity && identity->sn() ? identity->sn()->trimmed() : QString();
    // Only trimmed, with its case kept and no prefix, so this key is not interchangeable with the
    // two above. It is empty when there is no device.
    return sn.isEmpty() ? device->name.trimmed() : sn;
}

bool AppHomeScreenServices::isChinaMusicRegion() const {
    const auto& settings = m_s.settings.settings();
    // The zone given by the device comes first, then the one in the loaded settings, then empty
    // text. The fallback is worked out even when it is not needed, so it has to test the settings
    // itself.
    const QString zone = m_s.settings.deviceTimeZone().value_or(settings ? settings->data.common.timeZone : QString());
    const QString id = m_s.settings.deviceTimeZoneId().value_or(
        settings ? settings->data.common.timeZoneId.value_or(QString()) : QString());
    return StreamingAppRegionPolicy::isGreaterChinaTimeZone(zone, id);
}

QCoro::Task<ApiResult<MusicHomeSummary>> AppHomeScreenServices::loadSummary(CancelToken token) {
    // Passes on the capabilities known at this moment, possibly none; no probe is made first.
    return m_s.summaries.load(std::move(token), m_s.session.serviceCapabilities());
}

QCoro::Task<Outcome<>> AppHomeScreenServices::playRecent(RecentPlayedRecord record, std::function<bool()> stillCurrent) {
    // The object may be destroyed during the wait below, so it is checked before any member is
    // read again.
    const QPointer<AppHomeScreenServices> self(this);
    const MusicModel song = record.music;
    // Saved before the command is sent, and not taken back if the command is refused.
    m_s.preferences.savePlayType(QStringLiteral("single"));
    // A record without a track id is sent with 0.
    const RecentPlayedPlaybackResult result = co_await m_s.readiness.playRecentPlayedMusic(
        song.path.trimmed(), int(record.recordId), int(song.trackId.value_or(0)));
    if (!self) co_return Failure{OutcomeKind::Cancelled};
    if (!result.success) co_return Failure{OutcomeKind::Refused, result.message};
    // Another request has taken over during the wait. The command itself succeeded, so this ends
    // without a failure and leaves the playing song alone.
    if (!stillCurrent()) co_return Outcome<>();
    const RecentMusicSourceIdentity identity = RecentMusicSourceResolver::resolve(song, playbackHooks());
    if (identity.origin == RecentMusicOrigin::local || identity.origin == RecentMusicOrigin::unsupported) {
        // For these origins no report is awaited: the song and the playing state are set here at
        // once.
        m_s.music.setCurrentPlayingMusic(song);
        m_s.music.setPlayingState(true);
        co_return Outcome<>();
    }
    // A streaming track counts once the player reports it; the state is the player's to change.
    MusicProvider* music = &m_s.music;
    PlaybackConfirmationWaiter waiter(m_s.clock);
    // The check runs against the streaming track in the app state, with appTrackChanged as the
    // signal to look again. What the wait yields is not used, so a track that is never confirmed
    // still ends as success; no member is read afterwards.
    co_await waiter.wait(
        stillCurrent,
        [music, identity] {
            const auto& track = music->state().app.thirdPartyMusicInfo;
            return identity.matchesThirdParty(track ? &*track : nullptr, music->playbackHooks());
        },
        music, &MusicProvider::appTrackChanged);
    co_return Outcome<>();
}

std::optional<MusicModel> AppHomeScreenServices::currentTrack() const { return m_s.music.state().track.currentMusic; }

const StreamingPlaybackHookSet& AppHomeScreenServices::playbackHooks() const { return m_s.music.playbackHooks(); }

bool AppHomeScreenServices::isRecentSelected(const MusicModel& song) const {
    const RecentMusicSourceIdentity identity = RecentMusicSourceResolver::resolve(song, playbackHooks());
    // A local song is settled by the music provider alone; the others are matched against both the
    // current track and the streaming track, either of which may be null.
    if (identity.origin == RecentMusicOrigin::local) return m_s.music.reads().isMusicPlaying(song);
    const auto& current = m_s.music.state().track.currentMusic;
    const auto& streaming = m_s.music.state().app.thirdPartyMusicInfo;
    return RecentPlaybackSelectionMatcher::matches(current ? &*current : nullptr, streaming ? &*streaming : nullptr,
                                                   song, identity, playbackHooks());
}

QString AppHomeScreenServices::coverUrl(const QString& path) const {
    const std::optional<QString> url = MusicCoverUrlBuilder::build(path, m_s.api.baseUrl());
    // Empty text when no address can be built from the path, so the caller needs no optional.
    return url ? ArtworkImageProvider::imageSource(*url) : QString();
}

QList<QVariantMap> AppHomeScreenServices::localFavoriteAlbums() const { return m_s.favorites.favoriteAlbums(); }
QStringList AppHomeScreenServices::localFavoriteArtists() const { return m_s.favorites.followedArtists(); }
std::optional<Failure> AppHomeScreenServices::localFavoriteAlbumsFailure() const { return m_s.favorites.albumsFailure(); }
std::optional<Failure> AppHomeScreenServices::localFavoriteArtistsFailure() const { return m_s.favorites.artistsFailure(); }
void AppHomeScreenServices::reloadLocalFavorites() {
    // The lists are loaded by this key, so without one there is nothing to ask for.
    const std::optional<QString> key = m_s.favorites.currentSn();
    if (!key) return;
    // The two loads are started separately and neither is awaited, so a failure of one does not
    // hold back the other.
    Async::startDetached(m_s.favorites.loadFavoriteAlbums(*key), "home favourite albums again");
    Async::startDetached(m_s.favorites.loadFavoriteArtists(*key), "home followed artists again");
}
bool AppHomeScreenServices::isLoadingLocalFavoriteAlbums() const { return m_s.favorites.isLoadingAlbums(); }
bool AppHomeScreenServices::isLoadingLocalFavoriteArtists() const { return m_s.favorites.isLoadingArtists(); }

std::optional<HomeScreenServices::DisplayTarget> AppHomeScreenServices::displayTarget() const {
    const auto device = m_s.session.currentDevice();
    // A device without an address gives no target even when it is ready, whereas a missing sn is
    // passed on as empty text.
    if (!device || !isDeviceReady() || device->address.trimmed().isEmpty()) return std::nullopt;
    const auto capabilities = m_s.session.serviceCapabilities();
    const auto sn = capabilities && capabilities->sn ? capabilities->sn : device->sn;
    return DisplayTarget{device->address.trimmed(), sn.value_or(QString()).trimmed()};
}

bool AppHomeScreenServices::isRealtimeConnected() const { return m_s.session.isWebSocketConnected(); }

std::optional<ServiceCapabilities> AppHomeScreenServices::knownCapabilities() const {
    return m_s.session.serviceCapabilities();
}

QCoro::Task<std::optional<ServiceCapabilities>> AppHomeScreenServices::probeCapabilities() {
    const ServiceCapabilitiesProbeResult probe = co_await m_s.session.resolveServiceCapabilities();
    switch (probe.status) {
    case ServiceCapabilitiesProbeStatus::available: co_return probe.capabilities.value_or(ServiceCapabilities{});
    // An unsupported probe gives an empty set of capabilities and a failed one gives no value, so
    // the caller can tell "has none" from "not known".
    case ServiceCapabilitiesProbeStatus::unsupported: co_return ServiceCapabilities{};
    case ServiceCapabilitiesProbeStatus::failed: break;
    }
    co_return std::nullopt;
}

QCoro::Task<Outcome<>> AppHomeScreenServices::showPlayerDisplay(DevicePlayerDisplayMode mode) {
    // Returns the command's own task without awaiting it, so nothing in this class runs after the
    // command ends.
    return m_s.display.showDevicePlayerDisplay(mode);
}

QCoro::Task<PlayerDisplayResult> AppHomeScreenServices::showPlayerDisplayResult(DevicePlayerDisplayMode mode) {
    return m_s.display.showDevicePlayerDisplayResult(mode);
}

std::optional<VuDisplayDeviceBinding> AppHomeScreenServices::captureVuBinding() const {
    return m_s.display.captureVuDisplayDeviceBinding();
}

bool AppHomeScreenServices::isVuBindingCurrent(const VuDisplayDeviceBinding& binding) const {
    // The binding comes from captureVuBinding(), which may give none, so the caller has to check
    // for that before asking here.
    return m_s.display.isVuDisplayDeviceBindingCurrent(binding);
}
#include "moc_app_home_screen_services.cpp"
