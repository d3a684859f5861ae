#pragma once
#include "data/services/device_api/api_result.h"
#include "app_export.h"
#include <QCoroTask>
#include <QJsonObject>
#include <functional>
#include <optional>

class ApiService;

// Karaoke state, mode and guide vocal.
class APP_EXPORT KaraokeApi {
public:
    explicit KaraokeApi(ApiService& api);

    // Karaoke.
    QCoro::Task<ApiResult<QJsonObject>> getKaraokeState(QString songId, QString sourcePackage);
    QCoro::Task<ApiResult<QJsonObject>> setKaraokeMode(QString mode, QString songId, QString sourcePackage);
    QCoro::Task<ApiResult<QJsonObject>> setKaraokeGuideVocalVolume(double volume, QString songId,
                                                                   QString sourcePackage);

private:
    ApiService& m_api;
};
