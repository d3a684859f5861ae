#include "features/kugou_music/data/kugou_platform_client.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "data/services/preferences/streaming_service_settings.h"
#include "features/kugou_music/data/kugou_credentials_service.h"
#include "features/kugou_music/data/kugou_music_settings.h"
#include "features/kugou_music/data/kugou_runtime_config.h"
#include "features/kugou_music/domain/kugou_value_readers.h"
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

namespace {
using R = KugouValueReaders;
const QString kTag = QStringLiteral("[KugouPlatformClient] ");
}  // namespace

KugouPlatformClient::KugouPlatformClient(const StreamingServiceSettings& settings, KugouRuntimeConfig& config,
                                         KugouCredentialsService& credentials)
    : m_settings(settings), m_config(config), m_credentials(credentials), m_http(config.clock(), kTag) {}

QString KugouPlatformClient::buildNonce(int length) {
    static const QString alphabet =
        QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString out;
    out.reserve(length);
    for (int i = 0; i < length; ++i) out.append(alphabet.at(QRandomGenerator::global()->bounded(62)));
    return out;
}

QString KugouPlatformClient::signature(const QByteArray& body, const QString& pkey) {
    return QString::fromLatin1(QCryptographicHash::hash(body + pkey.toUtf8(), QCryptographicHash::Md5).toHex());
}

OrderedJson KugouPlatformClient::commonPayload(bool anonymous) const {
    OrderedJson deviceInfo;
    deviceInfo.set("resolution_height", 1080);
    deviceInfo.set("resolution_width", 1782);
    deviceInfo.set("api_level", 32);
    deviceInfo.set("device_level", 1);
    deviceInfo.set("memory_size", 3.7890625);
    OrderedJson p;
    p.set("pid", m_config.pid());
    p.set("device_id", m_config.deviceId());
    p.set("client_ip", m_config.clientIp());
    p.set("timestamp", m_config.nowSeconds());
    p.set("nonce", buildNonce());
    p.set("sdk_ver", "3.31.0");
    p.set("apk_ver", "1.0.19");
    p.set("feature_ver", "20260318");
    p.set("client_ver", "200-7474f6939");
    p.set("sp", "KG");
    p.set("ssl", 1);
    p.set("device_info", deviceInfo);
    const bool user = !anonymous && m_config.hasUserAuth();
    p.set("userid", user ? m_config.userId() : QStringLiteral("anonymous"));
    p.set("token", user ? m_config.token() : m_settings.value(KugouMusicSettings::kAnonymousToken));
    return p;
}

bool KugouPlatformClient::isAuthInvalidResponse(qint64 code, const QString& message) {
    if (code == 300003 || code == 401) return true;
    const QString m = message.trimmed().toLower();
    if (m.isEmpty()) return false;
    for (const char16_t* marker : {u"禁止跨设备使用token", u"未登录", u"请先登录", u"登录失效", u"登录已失效",
                                   u"退出登录", u"token无效", u"invalid token", u"token expired"})
        if (m.contains(QStringView(marker))) return true;
    return false;
}

Failure KugouPlatformClient::refusalOf(qint64 code, const QString& message, const QString& fallback) {
    const QString text = message.trimmed();
    if (isAuthInvalidResponse(code, text)) return {OutcomeKind::LoginExpired, text.isEmpty() ? kLoginExpired : text};
    if (isSignatureRefused(code)) return {OutcomeKind::SignatureRefused, {}};
    return {OutcomeKind::Refused, text.isEmpty() ? fallback : text};
}

std::optional<Failure> KugouPlatformClient::authFailure(qint64 code, const QString& message) {
    if (!isAuthInvalidResponse(code, message)) return std::nullopt;
    qCWarning(lcStreaming).noquote() << kTag + QStringLiteral("login no longer valid; stored login cleared");
    if (m_clearAuth) m_clearAuth();
    return refusalOf(code, message, kLoginExpired);
}

QCoro::Task<KugouPlatformClient::Result<KugouPlatformClient::Raw>> KugouPlatformClient::post(QString path,
                                                                                            OrderedJson payload,
                                                                                            qint64 timeoutMs,
                                                                                            bool requireVip) {
    // An empty host fails before the player or the platform is asked anything.
    const Outcome<QUrl> base = baseUrl();
    if (!base) co_return Failure{OutcomeKind::NotConfigured};
    const Outcome<> loaded = co_await m_credentials.ensureLoaded();
    if (!loaded) co_return loaded.failure();
    if (requireVip && !m_config.canUseVipApi()) co_return Failure{OutcomeKind::NotConfigured, kIncompleteConfig};
    payload.set("pid", m_config.pid());
    PlatformRequest request;
    request.method = QByteArrayLiteral("POST");
    request.body = payload.toJson();
    QUrl url = *base;
    url.setPath(url.path().endsWith(u'/') ? url.path() + path.mid(1) : url.path() + path);
    request.url = url;
    request.headers = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")},
                       {QByteArrayLiteral("signature"), signature(request.body, m_config.pkey()).toLatin1()}};
    request.limits.deadlineMs = timeoutMs;
    request.limits.maxBodyBytes = kBodyCapBytes;
    request.limits.attempts = 1;
    // The platform's reads travel as POST, and its calls are already sent
    // twice when it refuses a rotated key.
    request.repeatable = true;
    request.logName = path;
    // Error statuses carry the platform's envelope: they are read, not dropped.
    const Outcome<PlatformReply> reply = co_await m_http.exchange(std::move(request));
    if (!reply) co_return reply.failure();
    Raw raw;
    raw.status = reply->status;
    raw.transportFailed = raw.status < 200 || raw.status > 299;
    if (raw.transportFailed) {
        // An error page need not be JSON; its envelope, when there is one, still speaks.
        raw.body = StreamingPlatformClient::parseJson(reply->body).valueOr({}).object();
        qCWarning(lcStreaming).noquote() << kTag + path + QStringLiteral(" failed status=") + QString::number(raw.status);
        co_return raw;
    }
    const Outcome<QJsonDocument> parsed = co_await m_http.parseReplyOffThread(reply->body);
    if (!parsed || !parsed->isObject()) {
        qCWarning(lcStreaming).noquote() << kTag + path + QStringLiteral(" answered something unreadable");
        co_return Failure{OutcomeKind::BadReply, {}, raw.status};
    }
    raw.body = parsed->object();
    co_return raw;
}

Failure KugouPlatformClient::httpFailureOf(const Raw& raw, const QString& fallback) {
    const qint64 code = R::readInt(raw.body, {"error_code", "code"});
    const QString message = R::readString(raw.body, {"error_msg", "msg", "message"}).trimmed();
    // A bare error page says nothing about the login.
    if (!message.isEmpty() && isAuthInvalidResponse(code, message)) return {OutcomeKind::LoginExpired, message, raw.status};
    if (isSignatureRefused(code)) return {OutcomeKind::SignatureRefused, {}, raw.status};
    Failure failure = StreamingPlatformClient::failureForStatus(raw.status);
    // A refusal's own words are shown; a platform that is down speaks through its kind.
    if (failure.kind == OutcomeKind::Refused) failure.message = message.isEmpty() ? fallback : message;
    // 401 without the platform's words is not taken as a lapsed login.
    if (failure.kind == OutcomeKind::LoginExpired) failure = {OutcomeKind::Refused, fallback, raw.status};
    return failure;
}

Outcome<QUrl> KugouPlatformClient::baseUrl() const { return m_settings.requireBaseUrl(KugouMusicSettings::kApiHost); }

QCoro::Task<KugouPlatformClient::Result<KugouPlatformClient::Raw>> KugouPlatformClient::postSigned(QString path,
                                                                                                  OrderedJson payload,
                                                                                                  qint64 timeoutMs) {
    co_return co_await post(std::move(path), std::move(payload), timeoutMs, true);
}

QCoro::Task<KugouPlatformClient::Result<QJsonObject>> KugouPlatformClient::postWithSignature(QString fallback,
                                                                                            QString path,
                                                                                            OrderedJson payload,
                                                                                            qint64 timeoutMs) {
    const Result<QJsonObject> first = co_await postOnce(fallback, path, payload, timeoutMs);
    if (first.kind() != OutcomeKind::SignatureRefused) co_return first;
    // The platform rotated the partner key: the player holds the new one. Asked
    // once, and the request sent once more; what that answers is final.
    qCWarning(lcStreaming).noquote() << kTag + path + QStringLiteral(" signature refused; credentials asked again");
    const Outcome<> renewed = co_await m_credentials.ensureLoaded(true);
    if (!renewed) co_return first;
    co_return co_await postOnce(fallback, path, std::move(payload), timeoutMs);
}

QCoro::Task<KugouPlatformClient::Result<QJsonObject>> KugouPlatformClient::postOnce(const QString& fallback,
                                                                                   const QString& path,
                                                                                   OrderedJson payload,
                                                                                   qint64 timeoutMs) {
    const Result<Raw> sent = co_await post(path, std::move(payload), timeoutMs, true);
    if (!sent) co_return sent.failure();
    const Raw& raw = *sent;
    if (raw.transportFailed) {
        Failure failure = httpFailureOf(raw, fallback);
        if (failure.kind == OutcomeKind::LoginExpired) {
            qCWarning(lcStreaming).noquote() << kTag + QStringLiteral("login no longer valid; stored login cleared");
            if (m_clearAuth) m_clearAuth();
        }
        co_return failure;
    }
    const qint64 code = R::asInt(raw.body.value("error_code"));
    const qint64 status = R::asInt(raw.body.value("status"));
    const QString message = R::asString(raw.body.value("error_msg"));
    if (code == 0 && status != 0) {
        const QJsonValue data = raw.body.value("data");
        if (data.isArray()) co_return QJsonObject{{"list", data}};
        co_return R::asMap(data);
    }
    if (auto expired = authFailure(code, message)) co_return *expired;
    co_return refusalOf(code, message, fallback);
}

QCoro::Task<KugouPlatformClient::Result<QJsonValue>> KugouPlatformClient::postAnonymousData(QString fallback,
                                                                                           QString path,
                                                                                           OrderedJson payload) {
    const Result<Raw> sent = co_await post(path, std::move(payload), kTimeoutMs, false);
    if (!sent) co_return sent.failure();
    const Raw& raw = *sent;
    const QString message = R::asString(raw.body.value("error_msg")).trimmed();
    if (raw.transportFailed) {
        Failure failure = StreamingPlatformClient::failureForStatus(raw.status);
        if (failure.kind == OutcomeKind::Refused || failure.kind == OutcomeKind::LoginExpired)
            failure = {OutcomeKind::Refused, message.isEmpty() ? fallback : message, raw.status};
        co_return failure;
    }
    if (R::asInt(raw.body.value("error_code")) == 0 && R::asInt(raw.body.value("status")) != 0)
        co_return raw.body.value("data");
    co_return Failure{OutcomeKind::Refused, message.isEmpty() ? fallback : message};
}
