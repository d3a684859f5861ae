#pragma once
#include "app_export.h"
#include "data/models/device/service_capabilities.h"
#include "data/models/device/service_info.h"
#include "data/models/playback/current_playlist_item.h"
#include "data/models/playback/music_progress.h"
#include "data/models/playback/now_playing_snapshot.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <optional>

// What the foreground poll and remote input ask of the current player's
// session: its state and the reads they make. The app's one is
// MdnsForegroundPollSession; tests give a fake.
class APP_EXPORT ForegroundPollSession {
public:
    virtual ~ForegroundPollSession() = default;

    // A current device, no connection attempt running, reachable, HTTP main online.
    virtual bool isPrimaryControlAvailable() const = 0;
    virtual std::optional<ServiceInfo> currentDevice() const = 0;
    virtual std::optional<ServiceCapabilities> serviceCapabilities() const = 0;
    // A library song-list page is loading.
    virtual bool isMusicListRequestActive() const = 0;
    // A DAC session owns the app (connected or connecting).
    virtual bool isDacSessionActive() const = 0;

    // Each answers none on failure, without a device, and (when asked to
    // skip) while the play queue is being read.
    virtual QCoro::Task<std::optional<NowPlayingSnapshot>> getNowPlayingV2(bool skipIfCurrentPlaylistRequestActive) = 0;
    virtual QCoro::Task<std::optional<CurrentPlaylistItem>> getCurrentPlayingMusic(bool skipIfCurrentPlaylistRequestActive) = 0;
    virtual QCoro::Task<std::optional<MusicProgress>> getMusicProgress() = 0;
    virtual QCoro::Task<bool> ensureHttpMainConnectionRegistration(QString reason, bool force) = 0;
};
