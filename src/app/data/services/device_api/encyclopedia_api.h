#pragma once
#include "data/services/device_api/api_family_results.h"
#include "app_export.h"
#include <QCoroTask>
#include <QJsonObject>
#include <functional>
#include <optional>

class ApiService;

// The AI encyclopedia, plain and streamed.
class APP_EXPORT EncyclopediaApi {
public:
    explicit EncyclopediaApi(ApiService& api);

    // The stream hands each event to `onEvent` as its line arrives (return
    // false to stop); it ends with no error after a terminal event or a single
    // plain reply, else with the failure that ended it.
    static constexpr qint64 kEncyclopediaLineCap = 256 * 1024;

    static bool isAiEncyclopediaTerminalEvent(const QJsonObject& event);
    QCoro::Task<ApiResult<QJsonObject>> getEncyclopedia(QString artist, QString title);
    QCoro::Task<ApiResult<QJsonObject>> searchEncyclopediaByAi(QString artist, QString title, bool forceWebSearch,
                                                               CancelToken token = {}, QString deviceIp = {});
    QCoro::Task<ApiResult<QJsonObject>> getAiEncyclopediaSettings();
    QCoro::Task<ApiResult<QJsonObject>> updateAiEncyclopediaSettings(bool autoParseEnabled);
    QCoro::Task<ApiDone> streamEncyclopediaByAi(QString artist, QString title, bool forceWebSearch,
                                                CancelToken token, std::function<bool(const QJsonObject&)> onEvent);

private:
    ApiService& m_api;
};
