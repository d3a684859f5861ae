/*
 * One object answers the hub in three roles: as its services, as the link its sources use to reach
 * the device, and as the device its playback runs on. It owns none of the collaborators it works
 * over and passes each call to one of them. That lets the source set and the playback coordinator
 * share the same session, API and registry.
 */
#pragma once
#include "app_export.h"
#include "features/unified_favorites/application/favorite_playback_device.h"
#include "features/unified_favorites/data/favorite_device_link.h"
#include "features/unified_favorites/presentation/favorite_hub_services.h"

class ApiService;
class Clock;
class CollectionsApi;
class DeviceCommandTransport;
class CurrentDeviceSource;
class MusicProvider;
class PlaybackReadinessCommands;
class StreamingServiceRegistry;

// The hub's services over the root's session, device API and clock.
class APP_EXPORT AppFavoriteHubServices final : public FavoriteHubServices,
                                                public FavoriteDeviceLink,
                                                public FavoritePlaybackDevice {
    Q_OBJECT
public:
    // References only, so each collaborator must outlive this object. As an aggregate it is filled
    // in member order unless the initialisers are named.
    struct Services {
        CurrentDeviceSource& session;
        ApiService& api;
        CollectionsApi& collections;
        DeviceCommandTransport& transport;
        PlaybackReadinessCommands& readiness;
        MusicProvider& music;
        StreamingServiceRegistry& streaming;
        Clock& clock;
    };
    explicit AppFavoriteHubServices(Services services, QObject* parent = nullptr);

    // The caller owns the set, but the set is built with a reference to this object as its device
    // link, so it must go first.
    std::unique_ptr<FavoriteSourceSet> buildSourceSet(bool chinaMusicRegion) override;
    QString environmentKey() const override;
    QString coverBaseUrl() const override;

    bool isPrimaryControlAvailable() const override;
    QCoro::Task<std::optional<StreamingAppsResponse>> readStreamingApps() override;
    CollectionsApi& collections() override { return m_s.collections; }

    // This object itself, not owned by the caller.
    FavoritePlaybackDevice* playbackDevice() override { return this; }
    StreamingServiceRegistry* streamingServices() override { return &m_s.streaming; }
    QCoro::Task<Outcome<>> playStreaming(FavoriteItem item, QList<FavoriteItem> queue) override;
    QString streamingName(const FavoriteSource& source) const override;
    bool isStreamingSelection(const FavoriteItem& item) const override;
    // Whether the player's song is the streaming entry `item`: its service's hub decides, else the
    // registry's marks by the entry's id and what the service reads from its record.
    static bool isStreamingSelection(const FavoriteItem& item, const MusicProvider& music,
                                     const StreamingServiceRegistry& streaming);
    // Asked of the entry's own service, so the answer can differ from one streaming source to
    // another.
    bool confirmsStreamingPlayback(const FavoriteItem& item) const override;
    QCoro::Task<Outcome<>> playFavoriteSong(MusicModel track) override;
    QCoro::Task<Outcome<>> playRecentPlayed(MusicModel track, qint64 recordId) override;
    void showPlaying(const MusicModel& track) override;
    const MusicModel* currentTrack() const override;
    const ThirdPartyMusicInfo* currentStreamingTrack() const override;
    bool isLocalTrackPlaying(const MusicModel& track) const override;
    const StreamingPlaybackHookSet& playbackHooks() const override;
    QMetaObject::Connection watchPlayback(QObject* receiver, std::function<void()> onChange) override;

private:
    Services m_s;
};
