#pragma once
#include "core/result/outcome.h"
#include "data/services/device_api/api_result.h"
#include "data/models/library/music_model.h"
#include "data/models/playback/current_playlist_item.h"
#include "data/models/playback/current_playlist_response.h"
#include "app_export.h"
#include <QCoroTask>
#include <QJsonValue>
#include <QList>
#include <functional>
#include <optional>

class ApiService;

// The current play queue.
class APP_EXPORT QueueApi {
public:
    explicit QueueApi(ApiService& api);

    // ---- current queue ------------------------------------------------------------
    enum class LocalPlaylistReplaceStatus { success, unsupported, failed };
    QCoro::Task<ApiResult<CurrentPlaylistResponse>> getCurrentPlaylist(QString deviceIp, int page, int pageSize,
                                                            QString typePlay = QStringLiteral("default"));
    // An edit the device did not confirm fails with Kind::Other and the reason.
    QCoro::Task<ApiResult<void>> removeCurrentPlaylistItem(CurrentPlaylistItem item, bool retryOnTimeout = true);
    QCoro::Task<ApiResult<void>> clearCurrentPlaylist(std::optional<CurrentPlaylistItem> expectedItem, int expectedTotal);
    // The whole list travels in the URL; a list whose query would pass
    // kMaxReplaceQueryLength fails without a request.
    static constexpr int kMaxReplaceQueryLength = 8 * 1024;
    QCoro::Task<LocalPlaylistReplaceStatus> replaceLocalCurrentPlaylist(int index, QList<MusicModel> tracks);
    // Appends one local track ("/music/list/add/local"). Done when the device
    // accepts it (isLocalAddAccepted); a reply that does not is Refused with
    // the device's message. Bounded by 17 s.
    QCoro::Task<Outcome<>> addLocalTrackToQueue(QString requestId, QString songName, QString songPath, int trackId);
    // Firmware answers the add as an object, a JSON text, or a bare true/1.
    static bool isLocalAddAccepted(const QJsonValue& body);

private:
    ApiService& m_api;
};
