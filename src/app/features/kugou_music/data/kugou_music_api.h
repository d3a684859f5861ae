#pragma once
#include "app_export.h"
#include "core/async/cancel_token.h"
#include "core/json/ordered_json.h"
#include "data/models/streaming/device_service_reply.h"
#include "data/services/device_api/api_result.h"
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <functional>
#include <optional>

class ApiService;

// The player's Kugou session under "/kugou/music": login hand-over, status,
// credentials, logout, quality, play and queue, analytics. Replies are the
// device's objects; the Kugou data layer judges them.
class APP_EXPORT KugouMusicApi {
public:
    explicit KugouMusicApi(ApiService& api);

    QCoro::Task<ApiResult<DeviceServiceReply>> kugouMusicLogin(bool forceRefresh, QString requestId,
                                                               std::optional<QString> ip = std::nullopt);
    QCoro::Task<ApiResult<DeviceServiceReply>> kugouMusicAuthStatus(bool forceRefresh, QString requestId);
    QCoro::Task<ApiResult<DeviceServiceReply>> kugouMusicAuthApply(QString deviceId, qint64 expireTime,
                                                                   QString requestId, QString token, qint64 updatedAt,
                                                                   QString userId);
    QCoro::Task<ApiResult<DeviceServiceReply>> kugouMusicCredentials(QString exponent, QString modulus,
                                                                     QString requestId);
    QCoro::Task<ApiResult<DeviceServiceReply>> kugouMusicLogout(QString deviceId, QString requestId, QString userId);
    QCoro::Task<ApiResult<DeviceServiceReply>> kugouMusicQuality(QString requestId,
                                                                 std::optional<QString> ip = std::nullopt);
    QCoro::Task<ApiResult<DeviceServiceReply>> kugouMusicSetQuality(QString qualityKey, QString requestId,
                                                                    QString selectionMode,
                                                                    std::optional<QString> ip = std::nullopt);
    QCoro::Task<ApiResult<DeviceServiceReply>> kugouMusicPlay(CancelToken cancelToken, QJsonObject card,
                                                              int currentIndex, QString defaultAlbum,
                                                              QString defaultCoverUrl, std::optional<QString> ip,
                                                              QString requestId, QJsonObject source, QJsonArray tracks);
    QCoro::Task<ApiResult<DeviceServiceReply>> kugouMusicPlayResult(QString requestId);
    QCoro::Task<ApiResult<DeviceServiceReply>> kugouMusicListAdd(QString action, QJsonObject card,
                                                                 std::optional<QString> ip, QString requestId,
                                                                 QJsonObject source, QJsonArray tracks,
                                                                 QString defaultAlbum = {},
                                                                 QString defaultCoverUrl = {});
    QCoro::Task<ApiResult<DeviceServiceReply>> kugouMusicBiReport(QJsonObject event, QString requestId);

    // Trimmed text; none when absent or blank.
    static std::optional<QString> normalizeOptionalString(const std::optional<QString>& text);

private:
    // Writes an operation's own fields after the common ones.
    using BodyFields = std::function<void(OrderedJson&)>;
    // {"ip", "requestId"} then the operation's fields; none without a usable address.
    std::optional<OrderedJson> buildKugouJsonBody(std::optional<QString> address, const QString& requestId,
                                                  const BodyFields& extra = {}) const;
    QCoro::Task<ApiResult<DeviceServiceReply>> post(QString operation, QString path, std::optional<QString> address,
                                                    QString requestId, BodyFields extra, bool masked,
                                                    bool acceptBelow500, CancelToken token = {});

    ApiService& m_api;
};
