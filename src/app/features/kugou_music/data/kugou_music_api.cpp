// Kugou routes of the player: every request closes its connection, and the
// session-bearing ones are logged masked.
#include "features/kugou_music/data/kugou_music_api.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/streaming_route_call.h"
#include <QJsonDocument>

namespace {
using KugouResult = ApiResult<DeviceServiceReply>;
using KugouBodyLog = StreamingRouteCall::BodyLog;

void putKugouTextIfNotBlank(OrderedJson& body, const QString& key, const QString& value) {
    if (!value.trimmed().isEmpty()) body.set(key, value.trimmed());
}
// Flat fields (no nested ordered objects) written after the common ones.
std::function<void(OrderedJson&)> kugouCopyFields(const OrderedJson& extra) {
    return [extra](OrderedJson& body) {
        for (const auto& [key, value] : extra.items()) body.set(key, value);
    };
}
}  // namespace

KugouMusicApi::KugouMusicApi(ApiService& api) : m_api(api) {}

std::optional<QString> KugouMusicApi::normalizeOptionalString(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

std::optional<OrderedJson> KugouMusicApi::buildKugouJsonBody(std::optional<QString> address, const QString& requestId,
                                                             const BodyFields& extra) const {
    if (!address) address = m_api.localIp();
    if (!address || address->trimmed().isEmpty()) return std::nullopt;
    OrderedJson body{{QStringLiteral("ip"), address->trimmed()}, {QStringLiteral("requestId"), requestId.trimmed()}};
    if (extra) extra(body);
    return body;
}

QCoro::Task<KugouResult> KugouMusicApi::post(QString operation, QString path, std::optional<QString> address,
                                             QString requestId, BodyFields extra, bool masked, bool acceptBelow500,
                                             CancelToken token) {
    if (auto failure = StreamingRouteCall::unbound(m_api, operation, path)) co_return *failure;
    const std::optional<OrderedJson> body = buildKugouJsonBody(address, requestId, extra);
    if (!body) co_return StreamingRouteCall::refuseNoLocalAddress(operation);
    const KugouBodyLog mode = masked ? KugouBodyLog::Masked : KugouBodyLog::Plain;
    StreamingRouteCall::Call call;
    call.label = operation;
    call.request.method = "POST";
    call.request.path = path;
    call.request.cancelToken = token;
    if (acceptBelow500) call.request.acceptStatusBelow = 500;
    StreamingRouteCall::setJsonBody(call.request, *body);
    const QString bodyText = masked
                                 ? StreamingRouteCall::logJson(QJsonDocument::fromJson(body->toJson()).object(), mode)
                                 : QString::fromUtf8(body->toJson());
    call.requestLog = QStringLiteral("path=") + path + QStringLiteral(", body=") + bodyText;
    call.logRawResponse = true;
    call.bodyLog = mode;
    co_return co_await StreamingRouteCall::run(m_api, call);
}

QCoro::Task<KugouResult> KugouMusicApi::kugouMusicLogin(bool forceRefresh, QString requestId,
                                                        std::optional<QString> ip) {
    const QString op = QStringLiteral("kugouMusicLogin");
    if (requestId.trimmed().isEmpty()) co_return StreamingRouteCall::refuse(op, QStringLiteral(" requestId 为空"));
    OrderedJson extra;
    if (forceRefresh) extra.set(QStringLiteral("forceRefresh"), true);
    co_return co_await post(op, QStringLiteral("/kugou/music/login"), ip, requestId, kugouCopyFields(extra), true,
                            true);
}

QCoro::Task<KugouResult> KugouMusicApi::kugouMusicAuthStatus(bool forceRefresh, QString requestId) {
    const QString op = QStringLiteral("kugouMusicAuthStatus");
    if (requestId.trimmed().isEmpty()) co_return StreamingRouteCall::refuse(op, QStringLiteral(" requestId 为空"));
    OrderedJson extra;
    if (forceRefresh) extra.set(QStringLiteral("forceRefresh"), true);
    co_return co_await post(op, QStringLiteral("/kugou/music/auth/status"), std::nullopt, requestId,
                            kugouCopyFields(extra), true, true);
}

QCoro::Task<KugouResult> KugouMusicApi::kugouMusicAuthApply(QString deviceId, qint64 expireTime, QString requestId,
                                                            QString token, qint64 updatedAt, QString userId) {
    const QString op = QStringLiteral("kugouMusicAuthApply");
    deviceId = deviceId.trimmed();
    userId = userId.trimmed();
    token = token.trimmed();
    if (requestId.trimmed().isEmpty() || deviceId.isEmpty() || userId.isEmpty() || token.isEmpty() || expireTime <= 0)
        co_return StreamingRouteCall::refuse(op, QStringLiteral(" 参数不完整"));
    const auto identity = [=](OrderedJson& o) {
        o.set(QStringLiteral("deviceId"), deviceId);
        o.set(QStringLiteral("device_id"), deviceId);
        o.set(QStringLiteral("userId"), userId);
        o.set(QStringLiteral("userid"), userId);
        o.set(QStringLiteral("token"), token);
        o.set(QStringLiteral("expireTime"), expireTime);
        if (updatedAt > 0) o.set(QStringLiteral("updatedAt"), updatedAt);
    };
    const BodyFields fields = [identity](OrderedJson& o) {
        identity(o);
        o.set(QStringLiteral("force"), true);
        o.set(QStringLiteral("source"), QStringLiteral("device_control_app"));
        OrderedJson auth;
        identity(auth);
        o.set(QStringLiteral("auth"), auth);
    };
    co_return co_await post(op, QStringLiteral("/kugou/music/auth/apply"), std::nullopt, requestId, fields, true, true);
}

QCoro::Task<KugouResult> KugouMusicApi::kugouMusicCredentials(QString exponent, QString modulus, QString requestId) {
    const QString op = QStringLiteral("kugouMusicCredentials");
    if (requestId.trimmed().isEmpty() || modulus.trimmed().isEmpty() || exponent.trimmed().isEmpty())
        co_return StreamingRouteCall::refuse(op, QStringLiteral(" 参数不完整"));
    const BodyFields fields = [modulus, exponent](OrderedJson& o) {
        OrderedJson key;
        key.set(QStringLiteral("modulus"), modulus.trimmed());
        key.set(QStringLiteral("exponent"), exponent.trimmed());
        o.set(QStringLiteral("publicKey"), key);
    };
    co_return co_await post(op, QStringLiteral("/kugou/music/credentials"), std::nullopt, requestId, fields, true,
                            true);
}

QCoro::Task<KugouResult> KugouMusicApi::kugouMusicLogout(QString deviceId, QString requestId, QString userId) {
    const QString op = QStringLiteral("kugouMusicLogout");
    if (requestId.trimmed().isEmpty()) co_return StreamingRouteCall::refuse(op, QStringLiteral(" requestId 为空"));
    OrderedJson extra;
    if (!deviceId.trimmed().isEmpty()) {
        extra.set(QStringLiteral("deviceId"), deviceId.trimmed());
        extra.set(QStringLiteral("device_id"), deviceId.trimmed());
    }
    if (!userId.trimmed().isEmpty()) {
        extra.set(QStringLiteral("userId"), userId.trimmed());
        extra.set(QStringLiteral("userid"), userId.trimmed());
    }
    extra.set(QStringLiteral("force"), true);
    extra.set(QStringLiteral("reason"), QStringLiteral("switch_account"));
    extra.set(QStringLiteral("source"), QStringLiteral("device_control_app"));
    co_return co_await post(op, QStringLiteral("/kugou/music/logout"), std::nullopt, requestId, kugouCopyFields(extra),
                            true, true);
}

QCoro::Task<KugouResult> KugouMusicApi::kugouMusicQuality(QString requestId, std::optional<QString> ip) {
    const QString op = QStringLiteral("kugouMusicQuality");
    if (requestId.trimmed().isEmpty()) co_return StreamingRouteCall::refuse(op, QStringLiteral(" requestId 为空"));
    co_return co_await post(op, QStringLiteral("/kugou/music/quality"), ip, requestId, {}, false, false);
}

QCoro::Task<KugouResult> KugouMusicApi::kugouMusicSetQuality(QString qualityKey, QString requestId,
                                                             QString selectionMode, std::optional<QString> ip) {
    const QString op = QStringLiteral("kugouMusicSetQuality");
    const QString mode = selectionMode.trimmed().toLower();
    const QString sentMode = (mode == u"auto" || mode == u"current") ? mode : QStringLiteral("manual");
    qualityKey = qualityKey.trimmed();
    if (requestId.trimmed().isEmpty() || (qualityKey.isEmpty() && sentMode != u"auto"))
        co_return StreamingRouteCall::refuse(op, QStringLiteral(" 参数为空"));
    OrderedJson extra;
    if (!qualityKey.isEmpty()) extra.set(QStringLiteral("qualityKey"), qualityKey);
    extra.set(QStringLiteral("selectionMode"), sentMode);
    co_return co_await post(op, QStringLiteral("/kugou/music/quality/set"), ip, requestId, kugouCopyFields(extra),
                            false, false);
}

QCoro::Task<KugouResult> KugouMusicApi::kugouMusicPlay(CancelToken cancelToken, QJsonObject card, int currentIndex,
                                                       QString defaultAlbum, QString defaultCoverUrl,
                                                       std::optional<QString> ip, QString requestId, QJsonObject source,
                                                       QJsonArray tracks) {
    const QString op = QStringLiteral("kugouMusicPlay");
    if (requestId.trimmed().isEmpty()) co_return StreamingRouteCall::refuse(op, QStringLiteral(" requestId 为空"));
    if (tracks.isEmpty()) co_return StreamingRouteCall::refuse(op, QStringLiteral(" tracks 为空"));
    OrderedJson extra;
    extra.set(QStringLiteral("action"), QStringLiteral("play"));
    extra.set(QStringLiteral("currentIndex"), qMax(0, currentIndex));
    if (!source.isEmpty()) extra.set(QStringLiteral("source"), source);
    if (!card.isEmpty()) extra.set(QStringLiteral("card"), card);
    extra.set(QStringLiteral("tracks"), tracks);
    putKugouTextIfNotBlank(extra, QStringLiteral("defaultAlbum"), defaultAlbum);
    putKugouTextIfNotBlank(extra, QStringLiteral("defaultCoverUrl"), defaultCoverUrl);
    co_return co_await post(op, QStringLiteral("/kugou/music/single"), ip, requestId, kugouCopyFields(extra), false,
                            false, cancelToken);
}

QCoro::Task<KugouResult> KugouMusicApi::kugouMusicPlayResult(QString requestId) {
    const QString op = QStringLiteral("kugouMusicPlayResult");
    const QString path = QStringLiteral("/kugou/music/single/result");
    requestId = requestId.trimmed();
    if (requestId.isEmpty()) co_return StreamingRouteCall::refuse(op, QStringLiteral(" requestId 为空"));
    StreamingRouteCall::Call call;
    call.label = op;
    call.request.path = path;
    call.request.query.set(QStringLiteral("requestId"), requestId);
    call.request.acceptStatusBelow = 500;
    call.requestLog = QStringLiteral("path=") + path + QStringLiteral(", requestId=") + requestId;
    call.logRawResponse = true;
    co_return co_await StreamingRouteCall::run(m_api, call);
}

QCoro::Task<KugouResult> KugouMusicApi::kugouMusicListAdd(QString action, QJsonObject card, std::optional<QString> ip,
                                                          QString requestId, QJsonObject source, QJsonArray tracks,
                                                          QString defaultAlbum, QString defaultCoverUrl) {
    const QString op = QStringLiteral("kugouMusicListAdd");
    action = action.trimmed();
    if (requestId.trimmed().isEmpty() || action.isEmpty())
        co_return StreamingRouteCall::refuse(op, QStringLiteral(" 参数为空"));
    if (tracks.isEmpty()) co_return StreamingRouteCall::refuse(op, QStringLiteral(" tracks 为空"));
    OrderedJson extra;
    extra.set(QStringLiteral("action"), action);
    if (!source.isEmpty()) extra.set(QStringLiteral("source"), source);
    if (!card.isEmpty()) extra.set(QStringLiteral("card"), card);
    extra.set(QStringLiteral("tracks"), tracks);
    putKugouTextIfNotBlank(extra, QStringLiteral("defaultAlbum"), defaultAlbum);
    putKugouTextIfNotBlank(extra, QStringLiteral("defaultCoverUrl"), defaultCoverUrl);
    co_return co_await post(op, QStringLiteral("/kugou/music/list/add"), ip, requestId, kugouCopyFields(extra), false,
                            false);
}

QCoro::Task<KugouResult> KugouMusicApi::kugouMusicBiReport(QJsonObject event, QString requestId) {
    const QString op = QStringLiteral("kugouMusicBiReport");
    if (requestId.trimmed().isEmpty()) co_return StreamingRouteCall::refuse(op, QStringLiteral(" requestId 为空"));
    if (event.isEmpty()) co_return StreamingRouteCall::refuse(op, QStringLiteral(" event 为空"));
    OrderedJson extra;
    for (auto it = event.constBegin(); it != event.constEnd(); ++it) extra.set(it.key(), it.value());
    extra.set(QStringLiteral("requestId"), requestId.trimmed());
    co_return co_await post(op, QStringLiteral("/kugou/music/bi"), std::nullopt, requestId, kugouCopyFields(extra),
                            false, true);
}
