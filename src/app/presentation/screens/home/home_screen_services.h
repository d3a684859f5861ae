#pragma once
#include "app_export.h"
#include "core/async/cancel_token.h"
#include "core/common/lru_map.h"
#include "core/result/outcome.h"
#include "data/models/device/service_capabilities.h"
#include "data/models/device/vu_display_device_binding.h"
#include "data/models/playback/device_player_display_mode.h"
#include "data/models/playback/player_display_result.h"
#include "data/models/library/music_home_summary.h"
#include "data/services/device_api/api_result.h"
#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <qqmlregistration.h>

class QJSEngine;
class StreamingPlaybackHookSet;
class QQmlEngine;

// What the home screen reads and sends: whether the player is ready, the keys
// its requests and caches go by, the summary, the region, the playing track
// and the play of a recent entry. The root's one (AppHomeScreenServices)
// works over the real session and commands; this base is a player with
// nothing behind it. It also holds the per-device summary cache, which
// outlives every home page.
class APP_EXPORT HomeScreenServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static HomeScreenServices* create(QQmlEngine*, QJSEngine*);

    static constexpr int kCachedDevices = 8;
    struct CachedSummary {
        MusicHomeSummary summary;
        qint64 storedAtMs = 0;
    };

    // A current player, no connection attempt, reachable and online.
    virtual bool isDeviceReady() const { return false; }
    // "endpoint:…", else "sn:…", else "name:…"; none without a player.
    virtual std::optional<QString> requestTargetKey() const { return std::nullopt; }
    // "sn:…" of the serial, else the request target key.
    virtual std::optional<QString> summaryCacheKey() const { return requestTargetKey(); }
    // The key of the library's song cache: the serial, else the name, trimmed.
    virtual QString songCacheKey() const { return {}; }
    // Inside Greater China by the player's time zone.
    virtual bool isChinaMusicRegion() const { return false; }
    virtual QCoro::Task<ApiResult<MusicHomeSummary>> loadSummary(CancelToken token);
    // Plays a recent entry. Accepted local songs become the current track at
    // once; a streaming one waits until the player reports it (at most 5 s, while
    // `stillCurrent`). Refused: the playback state is untouched.
    virtual QCoro::Task<Outcome<>> playRecent(RecentPlayedRecord record, std::function<bool()> stillCurrent);
    virtual std::optional<MusicModel> currentTrack() const { return std::nullopt; }
    // The registered streaming services' playback hooks: whose a recent play is; none in this base.
    virtual const StreamingPlaybackHookSet& playbackHooks() const;
    // Whether the entry is what plays now (by identity, or by the service's id).
    virtual bool isRecentSelected(const MusicModel&) const { return false; }

    // The picture URL of a cover or photo path of the player; empty without one.
    virtual QString coverUrl(const QString&) const { return {}; }

    // The player's favourites as this side last read them, for when the
    // summary has none: albums {album, artist, coverArt, songCount} and artist names.
    virtual QList<QVariantMap> localFavoriteAlbums() const { return {}; }
    virtual QStringList localFavoriteArtists() const { return {}; }
    virtual bool isLoadingLocalFavoriteAlbums() const { return false; }
    virtual bool isLoadingLocalFavoriteArtists() const { return false; }
    // Why the last local read of the albums or artists failed; none once one went through.
    virtual std::optional<Failure> localFavoriteAlbumsFailure() const { return std::nullopt; }
    virtual std::optional<Failure> localFavoriteArtistsFailure() const { return std::nullopt; }
    // Reads the local favourites of the last read player again.
    virtual void reloadLocalFavorites() {}

    // The player's own screen. The ready player's address and serial: a
    // display flow that waited checks it still talks to the same player.
    struct DisplayTarget {
        QString address;
        QString sn;
        bool operator==(const DisplayTarget&) const = default;
    };
    virtual std::optional<DisplayTarget> displayTarget() const { return std::nullopt; }
    virtual bool isRealtimeConnected() const { return false; }
    virtual std::optional<ServiceCapabilities> knownCapabilities() const { return std::nullopt; }
    // None when the probe failed; a player without the capability list gives an empty one.
    virtual QCoro::Task<std::optional<ServiceCapabilities>> probeCapabilities();
    virtual QCoro::Task<Outcome<>> showPlayerDisplay(DevicePlayerDisplayMode mode);
    virtual QCoro::Task<PlayerDisplayResult> showPlayerDisplayResult(DevicePlayerDisplayMode mode);
    virtual std::optional<VuDisplayDeviceBinding> captureVuBinding() const { return std::nullopt; }
    virtual bool isVuBindingCurrent(const VuDisplayDeviceBinding&) const { return false; }

    LruMap<QString, CachedSummary>& summaryCache() { return m_summaryCache; }

signals:
    // The player, its link or its serial changed.
    void deviceChanged();
    // The player's time zone was read again.
    void regionChanged();
    // The current track or its streaming identity changed.
    void playbackChanged();
    // The locally read favourites changed.
    void favoritesChanged();

protected:
    explicit HomeScreenServices(QObject* parent = nullptr) : QObject(parent) {}

private:
    LruMap<QString, CachedSummary> m_summaryCache{kCachedDevices};
};
