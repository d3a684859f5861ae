#pragma once
#include "data/services/device_api/api_result.h"
#include "data/models/playback/current_playlist_item.h"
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
    QCoro::Task<std::optional<CurrentPlaylistItem>> getCurrentPlayingMusic(QString deviceIp);
    QCoro::Task<std::optional<NowPlayingSnapshot>> getNowPlayingV2(QString deviceIp);
    QCoro::Task<std::optional<QJsonObject>> getMusicProgress(QString deviceIp);

private:
    ApiService& m_api;
};
