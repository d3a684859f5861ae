/*
 * Declares the home screen's concrete service object, which holds nothing but a bundle of
 * references fixed at construction and answers each HomeScreenServices call. Page controllers work
 * through the base interface, so a call enters there and is implemented here. Many answers are
 * optional, and callers treat an empty one as an outcome of its own.
 */
#pragma once
#include "app_export.h"
#include "presentation/screens/home/home_screen_services.h"

class ApiService;
class Clock;
class CurrentDeviceSource;
class DeviceSettingsProvider;
class FavoriteState;
class MusicHomeSummaryRepository;
class MusicProvider;
class PlaybackReadinessCommands;
class PlayerDisplayCommands;
class PreferencesUtils;

// The home screen's services over the root's session, settings, summary
// repository, recent-play command and playback state.
class APP_EXPORT AppHomeScreenServices final : public HomeScreenServices {
    Q_OBJECT
public:
    // Reference members have no null state: each must be bound when the bundle is built, and each
    // object must outlive the AppHomeScreenServices that keeps it.
    struct Services {
        CurrentDeviceSource& session;
        DeviceSettingsProvider& settings;
        MusicHomeSummaryRepository& summaries;
        PlaybackReadinessCommands& readiness;
        PreferencesUtils& preferences;
        MusicProvider& music;
        Clock& clock;
        ApiService& api;
        FavoriteState& favorites;
        PlayerDisplayCommands& display;
    };
    // Passing the bundle by value copies the references, not the services behind them.
    explicit AppHomeScreenServices(Services services, QObject* parent = nullptr);

    bool isDeviceReady() const override;
    std::optional<QString> requestTargetKey() const override;
    std::optional<QString> summaryCacheKey() const override;
    QString songCacheKey() const override;
    bool isChinaMusicRegion() const override;
    QCoro::Task<ApiResult<MusicHomeSummary>> loadSummary(CancelToken token) override;
    QCoro::Task<Outcome<>> playRecent(RecentPlayedRecord record, std::function<bool()> stillCurrent) override;
    std::optional<MusicModel> currentTrack() const override;
    const StreamingPlaybackHookSet& playbackHooks() const override;
    bool isRecentSelected(const MusicModel& song) const override;
    QString coverUrl(const QString& path) const override;
    QList<QVariantMap> localFavoriteAlbums() const override;
    QStringList localFavoriteArtists() const override;
    std::optional<Failure> localFavoriteAlbumsFailure() const override;
    std::optional<Failure> localFavoriteArtistsFailure() const override;
    void reloadLocalFavorites() override;
    bool isLoadingLocalFavoriteAlbums() const override;
    bool isLoadingLocalFavoriteArtists() const override;
    // HomePlayerDisplayController compares the value from before a wait with a fresh one, so a
    // changed player shows up as unequal targets.
    std::optional<DisplayTarget> displayTarget() const override;
    bool isRealtimeConnected() const override;
    std::optional<ServiceCapabilities> knownCapabilities() const override;
    // That controller counts an empty result as a failed probe, not as a player without
    // capabilities.
    QCoro::Task<std::optional<ServiceCapabilities>> probeCapabilities() override;
    QCoro::Task<Outcome<>> showPlayerDisplay(DevicePlayerDisplayMode mode) override;
    QCoro::Task<PlayerDisplayResult> showPlayerDisplayResult(DevicePlayerDisplayMode mode) override;
    std::optional<VuDisplayDeviceBinding> captureVuBinding() const override;
    bool isVuBindingCurrent(const VuDisplayDeviceBinding& binding) const override;

private:
    Services m_s;
};
