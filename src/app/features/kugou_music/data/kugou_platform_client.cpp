#include "features/kugou_music/data/kugou_platform_client.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "data/services/preferences/streaming_service_settings.h"
#include "features/kugou_music/data/kugou_credentials_service.h"
#include "features/kugou_music/data/kugou_music_settings.h"
#include "features/kugou_music/data/kugou_runtime_config.h"
#include "features/kugou_music/domain/kugou_value_readers.h"
#include <QCoroNetwork>
#include <QCryptographicHash>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>

namespace {
using R = KugouValueReaders;
const QString kTag = QStringLiteral("[KugouPlatformClient] ");
}  // namespace

KugouPlatformClient::KugouPlatformClient(QNetworkAccessManager& network, const StreamingServiceSettings& settings,
                                         KugouRuntimeConfig& config, KugouCredentialsService& credentials)
    : m_network(network), m_settings(settings), m_config(config), m_credentials(credentials) {}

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

std::optional<KugouPlatformFailure> KugouPlatformClient::authFailure(qint64 code, const QString& message) {
    if (!isAuthInvalidResponse(code, message)) return std::nullopt;
    const QString text = message.trimmed().isEmpty() ? kLoginExpired : message.trimmed();
    qCWarning(lcData).noquote() << kTag + QStringLiteral("login no longer valid; stored login cleared");
    if (m_clearAuth) m_clearAuth();
    return KugouPlatformFailure{text, true};
}

QCoro::Task<KugouPlatformClient::Result<KugouPlatformClient::Raw>> KugouPlatformClient::post(QString path,
                                                                                            OrderedJson payload,
                                                                                            qint64 timeoutMs,
                                                                                            bool requireVip) {
    // An empty host fails before the player or the platform is asked anything.
    const Outcome<QUrl> base = baseUrl();
    if (!base) co_return Result<Raw>::failure({base.message(), false, true});
    const Outcome<> loaded = co_await m_credentials.ensureLoaded();
    if (!loaded) co_return Result<Raw>::failure({loaded.message()});
    if (requireVip && !m_config.canUseVipApi()) co_return Result<Raw>::failure({kIncompleteConfig});
    payload.set("pid", m_config.pid());
    const QByteArray body = payload.toJson();
    QUrl url = *base;
    url.setPath(url.path().endsWith(u'/') ? url.path() + path.mid(1) : url.path() + path);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("signature", signature(body, m_config.pkey()).toLatin1());
    if (m_loopbackTls && QHostAddress(url.host()).isLoopback()) request.setSslConfiguration(*m_loopbackTls);
    qCDebug(lcData).noquote() << kTag + QStringLiteral("POST ") + path;
    QPointer<QNetworkReply> reply = m_network.post(request, body);
    // The time-out runs on the app's clock, so tests move it on.
    std::unique_ptr<ClockTimer> timer = m_config.clock().createTimer();
    bool timedOut = false;
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &ClockTimer::timeout, reply, [reply, &timedOut] {
        timedOut = true;
        if (reply) reply->abort();
    });
    timer->start(timeoutMs);
    co_await qCoro(reply.data()).waitForFinished();
    timer->stop();
    Raw raw;
    if (!reply) co_return Result<Raw>::success(Raw{true, 0, {}, QStringLiteral("cancelled")});
    raw.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray text = reply->readAll();
    raw.body = QJsonDocument::fromJson(text).object();
    raw.transportFailed = reply->error() != QNetworkReply::NoError || raw.status < 200 || raw.status > 299;
    raw.transportError = timedOut ? QStringLiteral("timed out") : reply->errorString();
    reply->deleteLater();
    if (raw.transportFailed)
        qCWarning(lcData).noquote() << kTag + path + QStringLiteral(" failed status=") + QString::number(raw.status) +
                                           QStringLiteral(" error=") + raw.transportError;
    co_return Result<Raw>::success(raw);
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
    const Result<Raw> sent = co_await post(path, std::move(payload), timeoutMs, true);
    if (!sent) co_return Result<QJsonObject>::failure(sent.error());
    const Raw& raw = *sent;
    if (raw.transportFailed) {
        const qint64 code = R::readInt(raw.body, {"error_code", "code"});
        const QString message = R::readString(raw.body, {"error_msg", "msg", "message"});
        if (message.isEmpty()) co_return Result<QJsonObject>::failure({fallback});
        if (auto expired = authFailure(code, message)) co_return Result<QJsonObject>::failure(*expired);
        co_return Result<QJsonObject>::failure({message});
    }
    const qint64 code = R::asInt(raw.body.value("error_code"));
    const qint64 status = R::asInt(raw.body.value("status"));
    const QString message = R::asString(raw.body.value("error_msg"));
    if (code == 0 && status != 0) {
        const QJsonValue data = raw.body.value("data");
        if (data.isArray()) co_return Result<QJsonObject>::success(QJsonObject{{"list", data}});
        co_return Result<QJsonObject>::success(R::asMap(data));
    }
    if (auto expired = authFailure(code, message)) co_return Result<QJsonObject>::failure(*expired);
    co_return Result<QJsonObject>::failure({message.isEmpty() ? fallback : message});
}

QCoro::Task<KugouPlatformClient::Result<QJsonValue>> KugouPlatformClient::postAnonymousData(QString fallback,
                                                                                           QString path,
                                                                                           OrderedJson payload) {
    const Result<Raw> sent = co_await post(path, std::move(payload), kTimeoutMs, false);
    if (!sent) co_return Result<QJsonValue>::failure(sent.error());
    const Raw& raw = *sent;
    const QString message = R::asString(raw.body.value("error_msg"));
    if (raw.transportFailed) co_return Result<QJsonValue>::failure({message.isEmpty() ? fallback : message});
    if (R::asInt(raw.body.value("error_code")) == 0 && R::asInt(raw.body.value("status")) != 0)
        co_return Result<QJsonValue>::success(raw.body.value("data"));
    co_return Result<QJsonValue>::failure({message.isEmpty() ? fallback : message});
}
