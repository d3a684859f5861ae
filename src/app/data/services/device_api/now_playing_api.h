#pragma once
#include <memory>
#include "data/services/device_api/api_result.h"
#include "data/models/playback/current_playlist_item.h"
#include "data/models/playback/music_progress.h"
#include "data/models/playback/now_playing_snapshot.h"
#include "app_export.h"
#include <QCoroTask>
#include <QJsonObject>
#include <functional>
#include <optional>

class ApiService;

// Now-playing and progress reads, single-flight with the library page loads.
class APP_EXPORT NowPlayingApi {
public:
    explicit NowPlayingApi(ApiService& api);

    // The playing entry of the current queue; single-flight, and skipped while a page loads.
    // Fails with Kind::Other when skipped (a page loads, or a read is already out).
    QCoro::Task<ApiResult<CurrentPlaylistItem>> getCurrentPlayingMusic(QString deviceIp);
    // Asks the device at `deviceIp` on the bound device's port when it is the bound device.
    QCoro::Task<ApiResult<NowPlayingSnapshot>> getNowPlayingV2(QString deviceIp);
    // The older progress reply read; a reply that is not an object fails with Kind::Format.
    QCoro::Task<ApiResult<MusicProgress>> getMusicProgress(QString deviceIp);

private:
    ApiService& m_api;
    // One v2 read at a time; a second is skipped. Shared so a read that
    // outlives this client still clears its own flag safely.
    std::shared_ptr<bool> m_nowPlayingV2InFlight = std::make_shared<bool>(false);
};
