#pragma once
#include "data/services/device_api/api_result.h"
#include "data/models/playback/karaoke_state.h"
#include "app_export.h"
#include <QCoroTask>
#include <QJsonObject>
#include <functional>
#include <optional>

class ApiService;

// Karaoke state, mode and guide vocal: each call answers the song's state
// as the player now holds it.
class APP_EXPORT KaraokeApi {
public:
    explicit KaraokeApi(ApiService& api);

    // Karaoke.
    QCoro::Task<ApiResult<KaraokeState>> getKaraokeState(QString songId, QString sourcePackage);
    QCoro::Task<ApiResult<KaraokeState>> setKaraokeMode(QString mode, QString songId, QString sourcePackage);
    QCoro::Task<ApiResult<KaraokeState>> setKaraokeGuideVocalVolume(double volume, QString songId,
                                                                    QString sourcePackage);

private:
    ApiService& m_api;
};
