#include "data/services/multiroom/multi_room_service.h"
#include "core/async/cancel_token.h"
#include "core/async/clock.h"
#include "core/json/json_reader.h"
#include "core/log/log_categories.h"
#include "core/net/ipv4_literal.h"
#include "data/services/device_api/api_transport.h"
#include "data/services/multiroom/multi_room_json.h"
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <algorithm>
#include <memory>

namespace {
const QString kMultiRoomTag = QStringLiteral("[MultiRoomService] ");
const QString kEmptyHostText = QStringLiteral("设备地址为空");
const QString kUnreachableText = QStringLiteral("无法连接设备的房间联动服务");
const QString kBadReplyText = QStringLiteral("房间联动响应格式错误");
const QString kBadStateText = QStringLiteral("房间联动状态格式错误");
const QString kRequestFailedText = QStringLiteral("房间联动请求失败");

// The host as a URL host: an IPv4 dotted quad in its plain decimal form, or an
// IPv6 literal. Anything else (names, paths, user info) is refused: the
// address may have come from another device.
std::optional<QString> multiRoomUrlHost(const QString& host) {
    if (auto canonical = Ipv4Literal::canonical(host)) return canonical;
    if (host.contains(u':')) {
        const QHostAddress address(host);
        if (address.protocol() == QAbstractSocket::IPv6Protocol && address.scopeId().isEmpty())
            return address.toString();
    }
    return std::nullopt;
}

// The reply body as an object: an object as is, or text that decodes to one.
std::optional<QJsonObject> multiRoomRootObject(const QJsonValue& body) {
    if (body.isObject()) return body.toObject();
    if (body.isString() && !body.toString().trimmed().isEmpty()) {
        const QJsonDocument doc = QJsonDocument::fromJson(body.toString().toUtf8());
        if (doc.isObject()) return doc.object();
    }
    return std::nullopt;
}

MultiRoomResult multiRoomFailure(ApiError::Kind kind, const QString& message, int status = 0) {
    return MultiRoomResult::failure(ApiError::make(kind, message, status));
}
}  // namespace

MultiRoomService::MultiRoomService(Clock& clock, QObject* parent)
    : QObject(parent), m_transport(new ApiTransport(clock, this)) {}

MultiRoomService::~MultiRoomService() = default;

QCoro::Task<MultiRoomResult> MultiRoomService::getState(QString host, qint64 timeoutMs) {
    return stateRequest(std::move(host), QStringLiteral("/multiroom/state"), false, std::nullopt, timeoutMs);
}

QCoro::Task<MultiRoomResult> MultiRoomService::refreshPeers(QString host) {
    return stateRequest(std::move(host), QStringLiteral("/multiroom/refresh"), true);
}

QCoro::Task<MultiRoomResult> MultiRoomService::setMembers(QString host, QStringList deviceIds) {
    return stateRequest(std::move(host), QStringLiteral("/multiroom/members"), true,
                        QJsonObject{{"deviceIds", QJsonArray::fromStringList(deviceIds)}});
}

QCoro::Task<MultiRoomResult> MultiRoomService::setGroupVolume(QString host, int volumePercent) {
    return stateRequest(std::move(host), QStringLiteral("/multiroom/volume"), true,
                        QJsonObject{{"volumePercent", std::clamp(volumePercent, 0, 100)}});
}

QCoro::Task<MultiRoomResult> MultiRoomService::setPeerVolume(QString host, QString deviceId, int volumePercent) {
    return stateRequest(std::move(host), QStringLiteral("/multiroom/peer-volume"), true,
                        QJsonObject{{"deviceId", deviceId}, {"volumePercent", std::clamp(volumePercent, 0, 100)}});
}

QCoro::Task<MultiRoomResult> MultiRoomService::unlink(QString host) {
    return stateRequest(std::move(host), QStringLiteral("/multiroom/stop"), true);
}

QCoro::Task<MultiRoomResult> MultiRoomService::stateRequest(QString host, QString path, bool post,
                                                            std::optional<QJsonObject> body, qint64 timeoutMs) {
    const QString trimmedHost = host.trimmed();
    if (trimmedHost.isEmpty()) co_return multiRoomFailure(ApiError::Kind::Other, kEmptyHostText);
    const std::optional<QString> urlHost = multiRoomUrlHost(trimmedHost);
    if (!urlHost) {
        qCWarning(lcDeviceApi).noquote() << kMultiRoomTag + path + QStringLiteral(" refused: not an IP address");
        co_return multiRoomFailure(ApiError::Kind::EndpointUnavailable, kUnreachableText);
    }

    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(*urlHost);
    url.setPort(kPort);
    url.setPath(path);

    ApiRequest request;
    request.method = post ? "POST" : "GET";
    request.path = url.toString();
    request.contentType = "application/json; charset=UTF-8";
    if (body) request.body = QJsonDocument(*body).toJson(QJsonDocument::Compact);
    request.connectTimeoutMs = kConnectTimeoutMs;
    request.sendTimeoutMs = kSendTimeoutMs;
    request.receiveTimeoutMs = kReceiveTimeoutMs;
    request.overallTimeoutMs = std::max<qint64>(0, timeoutMs);
    request.overallTimeoutMessage = kUnreachableText;
    request.headerTimeoutMessage = kUnreachableText;

    // An error body is read only far enough for its message: past the cap
    // the request ends (the HTTP status is kept), however much the host sends.
    struct ErrorBodyWatch {
        int status = 0;
        bool capped = false;
    };
    auto watch = std::make_shared<ErrorBodyWatch>();
    CancelToken token;
    request.cancelToken = token;
    request.onHeaders = [watch](const ApiReply& head) { watch->status = head.status; };
    request.onProgress = [watch, token](qint64 bytes) mutable {
        const bool refused = watch->status < 200 || watch->status >= 300;
        if (!refused || watch->capped || bytes <= kMaxErrorBodyBytes) return;
        watch->capped = true;
        token.cancel(QStringLiteral("error body above %1 bytes").arg(kMaxErrorBodyBytes));
    };

    QNetworkRequest networkRequest(url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (post) networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);

    QPointer<MultiRoomService> self(this);
    const ApiReply reply = co_await m_transport->run(request, networkRequest);
    if (!self) co_return multiRoomFailure(ApiError::Kind::Cancelled, kRequestFailedText);

    if (!reply.ok()) {
        const ApiError& e = reply.error;
        QByteArray errorBody = !e.body.isEmpty() ? e.body : reply.body;
        const qint64 bodyBytes = errorBody.size();
        errorBody.truncate(kMaxErrorBodyBytes);
        const ApiError::Kind kind = watch->capped ? ApiError::Kind::BadResponse : e.kind;
        const int status = watch->capped ? watch->status : e.status > 0 ? e.status : reply.status;
        QString message;
        if (!watch->capped)
            if (const auto root = multiRoomRootObject(ApiReply::decodeJson(errorBody)))
                message = MultiRoomJson::deviceMessage(root->value("message"));
        QString excerpt = QString::fromUtf8(errorBody.left(kLoggedErrorBodyBytes));
        if (bodyBytes > kLoggedErrorBodyBytes) excerpt += QStringLiteral("…(%1%2 bytes)").arg(watch->capped ? QStringLiteral("over ") : QString()).arg(bodyBytes);
        qCWarning(lcDeviceApi).noquote()
            << kMultiRoomTag + QString::fromLatin1(request.method) + u' ' + url.toString() +
                   QStringLiteral(" failed: type=") + ApiError::make(kind, {}).kindName() +
                   QStringLiteral(", status=") + (status > 0 ? QString::number(status) : QStringLiteral("null")) +
                   QStringLiteral(", message=") + (watch->capped ? QStringLiteral("error body too long") : e.message) +
                   QStringLiteral(", response=") + (errorBody.isEmpty() ? QStringLiteral("null") : excerpt);
        co_return multiRoomFailure(kind, message.isEmpty() ? kUnreachableText : message, status);
    }

    const std::optional<QJsonObject> root = multiRoomRootObject(reply.json());
    if (!root) {
        qCDebug(lcDeviceApi).noquote() << kMultiRoomTag + path + QStringLiteral(" failed: ") + kBadReplyText;
        co_return multiRoomFailure(ApiError::Kind::Format, kBadReplyText, reply.status);
    }
    if (JsonReader::isSuccessCode(root->value("code"))) {
        const QJsonValue data = root->value("data");
        if (!data.isObject()) co_return multiRoomFailure(ApiError::Kind::Format, kBadStateText, reply.status);
        co_return MultiRoomResult::success(MultiRoomState::fromJson(data.toObject()));
    }
    const QString refusal = MultiRoomJson::deviceMessage(root->value("message"));
    co_return multiRoomFailure(ApiError::Kind::Other, refusal.isEmpty() ? kRequestFailedText : refusal, reply.status);
}
#include "moc_multi_room_service.cpp"
