#pragma once
#include "data/services/device_api/api_family_results.h"
#include "data/services/device_api/encyclopedia_records.h"
#include "app_export.h"
#include <QCoroTask>
#include <QJsonObject>
#include <functional>
#include <optional>

class ApiService;

// How much one exploration may stream. A real article is some tens of KiB
// in a few hundred events within a couple of minutes; a stream that passes
// any ceiling is stopped and reported as one that did not end.
struct EncyclopediaStreamLimits {
    qint64 lineBytes = 256 * 1024;
    qint64 totalBytes = 16LL * 1024 * 1024;
    int events = 50'000;
    qint64 durationMs = 10 * 60'000;
};

// The AI encyclopedia, plain and streamed.
class APP_EXPORT EncyclopediaApi {
public:
    using StreamLimits = EncyclopediaStreamLimits;
    static constexpr qint64 kEncyclopediaLineCap = StreamLimits{}.lineBytes;

    explicit EncyclopediaApi(ApiService& api, StreamLimits limits = {});

    // The stream hands each event to `onEvent` as its line arrives (return
    // false to stop); it ends with no error after a terminal event or a single
    // plain reply, else with the failure that ended it.

    static bool isAiEncyclopediaTerminalEvent(const QJsonObject& event);
    QCoro::Task<ApiResult<EncyclopediaArticle>> getEncyclopedia(QString artist, QString title);
    QCoro::Task<ApiResult<AiEncyclopediaSettings>> getAiEncyclopediaSettings();
    QCoro::Task<ApiResult<AiEncyclopediaSettings>> updateAiEncyclopediaSettings(bool autoParseEnabled);
    QCoro::Task<ApiDone> streamEncyclopediaByAi(QString artist, QString title, bool forceWebSearch,
                                                CancelToken token, std::function<bool(const QJsonObject&)> onEvent);

private:
    // The plain search, for firmware without the stream: its reply goes on
    // as the stream's one record, keys as the player sent them.
    QCoro::Task<ApiResult<QJsonObject>> searchEncyclopediaByAi(QString artist, QString title, bool forceWebSearch,
                                                               CancelToken token = {}, QString deviceIp = {});

    ApiService& m_api;
    StreamLimits m_limits;
};
