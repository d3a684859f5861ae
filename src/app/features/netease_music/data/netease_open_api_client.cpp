#include "features/netease_music/data/netease_open_api_client.h"
#include <coroutine>
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "data/services/device_api/api_outcome.h"
#include "core/net/strict_url_query.h"
#include "data/services/device_api/api_service.h"
#include "data/services/preferences/streaming_service_settings.h"
#include "features/netease_music/data/netease_music_api.h"
#include "features/netease_music/data/netease_music_settings.h"
#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QStandardPaths>

namespace {
using ClientText = Outcome<QString>;
using ClientMap = Outcome<QJsonObject>;

const QString kTag = QStringLiteral("[NetEaseOpenApiClient] ");
void clientLog(const QString& line) { qCInfo(lcStreaming).noquote() << kTag + line; }
// A failure whose detail is for the log only; the kind speaks to the user.
Failure clientFailure(OutcomeKind kind, const QString& detail, int status = 0) {
    qCWarning(lcStreaming).noquote() << kTag + detail;
    return Failure{kind, {}, status};
}

QJsonObject clientMap(const QJsonValue& v) { return v.isObject() ? v.toObject() : QJsonObject(); }

// A query value as text: whole numbers without an exponent.
QString clientQueryText(const QJsonValue& v) {
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (d == double(qint64(d))) return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.isString()) return v.toString();
    if (v.isObject()) return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    if (v.isArray()) return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    return {};
}

// What a failed sign request of the player stands for: a player that failed
// (5xx) is a server error; otherwise the device API's own kind.
OutcomeKind signFailureKind(const ApiError& error) {
    if (error.status >= 500) return OutcomeKind::ServerError;
    return ApiOutcome::kindOf(error.kind);
}

// The player's payload the app's own signature names.
QString devicePayload() {
    OrderedJson o;
    o.set(u"flowFlag"_qs, u"init"_qs).set(u"channel"_qs, u"vessany"_qs);
    o.set(u"deviceId"_qs, u"vsnconsoledeckapp_quorvex"_qs).set(u"deviceType"_qs, u"soundbox"_qs);
    o.set(u"appVer"_qs, u"1.0.0"_qs).set(u"os"_qs, u"soundbox"_qs).set(u"osVer"_qs, u"android"_qs);
    o.set(u"brand"_qs, u"vessany"_qs).set(u"model"_qs, u"vsnconsoledeckapp"_qs).set(u"clientIp"_qs, u"127.0.0.1"_qs);
    return QString::fromUtf8(o.toJson());
}

// A failure of the sign route that means the player has none.
bool playerLacksSignRoute(const ApiError& error) {
    if (!error.hasReply()) return false;
    const QJsonObject body = clientMap(ApiReply::decodeJson(error.body));
    QString text = NetEaseOpenApiClient::asString(body.value(u"message"));
    if (text.isEmpty()) text = NetEaseOpenApiClient::asString(body.value(u"msg"));
    if (text.isEmpty()) text = QString::fromUtf8(error.body).trimmed();
    if (text.isEmpty()) text = error.message.trimmed();
    text = text.toLower();
    if (text.contains(u"unknown request path") || text.contains(u"no handler") || text.contains(u"not found")) return true;
    return error.status == 400 || error.status == 404 || error.status == 405;
}

}  // namespace

NetEaseOpenApiClient::NetEaseOpenApiClient(ApiService& device, StreamingServiceSettings& settings, Clock& clock,
                                           QObject* parent)
    : QObject(parent), m_device(device), m_settings(settings), m_clock(clock), m_platform(clock, kTag) {}

NetEaseOpenApiClient::~NetEaseOpenApiClient() = default;

bool NetEaseOpenApiClient::canUseOpenApi() const {
    return !m_settings.value(NeteaseMusicSettings::kOpenApiHost).isEmpty();
}

qint64 NetEaseOpenApiClient::nowEpochMs() const { return m_clock.now().toMSecsSinceEpoch(); }

// ---- values ----------------------------------------------------------------------

QString NetEaseOpenApiClient::asString(const QJsonValue& v) {
    if (v.isUndefined() || v.isNull()) return {};
    return clientQueryText(v).trimmed();
}

qint64 NetEaseOpenApiClient::asInt(const QJsonValue& v) {
    if (v.isDouble()) return qint64(v.toDouble());
    bool ok = false;
    const qint64 n = asString(v).toLongLong(&ok);
    return ok ? n : -1;
}

bool NetEaseOpenApiClient::isTokenExpiredMessage(const QString& text) {
    if (text.isEmpty()) return false;
    const QString lower = text.toLower();
    static const QStringList keywords{u"accesstoken过期"_qs,         u"token过期"_qs,     u"重新授权登录"_qs,
                                      u"access token expired"_qs, u"token expired"_qs, u"reauthorize login"_qs};
    for (const QString& k : keywords)
        if (lower.contains(k)) return true;
    return false;
}

// ---- tokens ----------------------------------------------------------------------

QString NetEaseOpenApiClient::deviceIdentity() const {
    const auto device = m_device.boundDevice();
    if (!device || !device->isSet()) return {};
    return device->serial.value_or(QString()).trimmed() + u'|' + device->address.trimmed();
}

void NetEaseOpenApiClient::followDevice() {
    const QString identity = deviceIdentity();
    if (identity.isEmpty() || identity == m_identity) return;
    if (!m_identity.isEmpty() && !m_deviceToken.isEmpty()) clientLog(QStringLiteral("player changed; its login token dropped"));
    m_identity = identity;
    clearTokenState();
}

void NetEaseOpenApiClient::clearTokenState() {
    m_deviceToken.clear();
    m_expiresAtMs = 0;
}

void NetEaseOpenApiClient::setAuthExpired(bool expired) {
    if (m_authExpired == expired) return;
    m_authExpired = expired;
    emit authExpiredChanged(expired);
}

bool NetEaseOpenApiClient::hasDeviceLoginToken() const { return !m_deviceToken.trimmed().isEmpty(); }

bool NetEaseOpenApiClient::updateDeviceLoginAccessTokenFromResponse(const QJsonObject& reply) {
    const QJsonObject data = clientMap(reply.value(u"data"));
    const auto first = [](const QList<QJsonValue>& values) {
        for (const QJsonValue& v : values)
            if (const QString t = asString(v); !t.isEmpty()) return t;
        return QString();
    };
    const QString token = first({reply.value(u"access_token"), reply.value(u"accessToken"), data.value(u"access_token"),
                                 data.value(u"accessToken")});
    if (token.isEmpty()) return false;
    followDevice();
    m_deviceToken = token;
    const auto number = [&](const char* a, const char* b) {
        bool ok = false;
        const qint64 n = first({data.value(QLatin1String(a)), data.value(QLatin1String(b)), reply.value(QLatin1String(a)),
                                reply.value(QLatin1String(b))})
                             .toLongLong(&ok);
        return ok ? n : 0;
    };
    qint64 issued = number("issued_at", "issuedAt");
    const qint64 lifetime = number("expires_in", "expiresIn");
    if (issued <= 1'000'000'000'000LL) issued *= 1000;
    m_expiresAtMs = lifetime < 1 ? 0 : (issued < 1 ? nowEpochMs() : issued) + lifetime * 1000;
    setAuthExpired(false);
    return true;
}

QCoro::Task<ClientText> NetEaseOpenApiClient::resolveToken(Token use) {
    if (use == Token::None) co_return QString();
    followDevice();
    if (hasDeviceLoginToken()) {
        if (m_expiresAtMs < 1 || nowEpochMs() < m_expiresAtMs) co_return m_deviceToken.trimmed();
        clientLog(QStringLiteral("login token expired"));
        clearTokenState();
        setAuthExpired(true);
    }
    if (use == Token::Personal) {
        clearTokenState();
        setAuthExpired(true);
        co_return Failure{OutcomeKind::NotSignedIn, {}, 0};
    }
    if (!m_anonymousToken.trimmed().isEmpty()) co_return m_anonymousToken.trimmed();
    if (m_anonymousLoginRunning) {
        // Concurrent requests share one anonymous login.
        QPointer<NetEaseOpenApiClient> self(this);
        co_await qCoro(this, &NetEaseOpenApiClient::anonymousLoginFinished);
        if (!self || !m_lastAnonymousLogin) co_return Failure{OutcomeKind::Cancelled, {}, 0};
        const ClientText shared = *m_lastAnonymousLogin;
        co_return shared;
    }
    m_anonymousLoginRunning = true;
    QPointer<NetEaseOpenApiClient> self(this);
    const ClientText login = co_await loginAnonymous();
    if (!self) co_return login;
    m_anonymousLoginRunning = false;
    if (login) m_anonymousToken = *login;
    m_lastAnonymousLogin = login;
    emit anonymousLoginFinished();
    co_return login;
}

QCoro::Task<ClientText> NetEaseOpenApiClient::loginAnonymous() {
    const Outcome<QString> appId = m_settings.require(NeteaseMusicSettings::kAppId);
    if (!appId) co_return clientFailure(OutcomeKind::NotConfigured, QStringLiteral("no app id"));
    OrderedJson biz;
    biz.set(u"clientId"_qs, *appId);
    const ClientMap reply = co_await send(kAnonymousLoginPath, biz, QString(), false);
    if (!reply) co_return reply.failure();
    const QString token = asString(clientMap(reply->value(u"data")).value(u"accessToken"));
    if (token.isEmpty()) co_return clientFailure(OutcomeKind::BadReply, QStringLiteral("anonymous login without a token"));
    co_return token;
}

// ---- requests ----------------------------------------------------------------------

QCoro::Task<NetEaseOpenApiClient::Reply> NetEaseOpenApiClient::get(QString path, OrderedJson bizContent, Token use) {
    co_return co_await requestWith(QByteArrayLiteral("GET"), std::move(path), std::move(bizContent), use);
}

QCoro::Task<NetEaseOpenApiClient::Reply> NetEaseOpenApiClient::post(QString path, OrderedJson bizContent, Token use) {
    co_return co_await requestWith(QByteArrayLiteral("POST"), std::move(path), std::move(bizContent), use);
}

QCoro::Task<NetEaseOpenApiClient::Reply> NetEaseOpenApiClient::requestWith(QByteArray method, QString path,
                                                                       OrderedJson bizContent, Token use) {
    // Checked before any token or signature: an unconfigured service sends nothing at all.
    const Outcome<QUrl> base = m_settings.requireBaseUrl(NeteaseMusicSettings::kOpenApiHost);
    if (!base) co_return clientFailure(OutcomeKind::NotConfigured, QStringLiteral("no OpenAPI host"));
    QPointer<NetEaseOpenApiClient> self(this);
    const ClientText token = co_await resolveToken(use);
    // A closed client leaves its callers suspended: they belong to the service that closed it, gone with it.
    if (!self) co_await std::suspend_always{};
    if (!token) co_return token.failure();
    const bool withLogin = hasDeviceLoginToken() && *token == m_deviceToken.trimmed();
    Reply reply = co_await send(path, bizContent, *token, true, method);
    if (!self) co_await std::suspend_always{};
    if (reply.kind() != OutcomeKind::LoginExpired) co_return reply;
    // The player may hold a fresher login: ask it once, forcing a refresh, and try again with
    // a token that differs from the revoked one; else the sign-in view.
    if (withLogin && m_loginRoute) {
        clientLog(QStringLiteral("login lapsed; asking the player to refresh it: ") + path);
        const auto login = co_await m_loginRoute->neteaseMusicLogin(true);
        if (!self) co_await std::suspend_always{};
        const QString revoked = *token;
        if (login.ok() && updateDeviceLoginAccessTokenFromResponse(login->raw) && m_deviceToken.trimmed() != revoked) {
            reply = co_await send(path, bizContent, m_deviceToken.trimmed(), true, method);
            if (!self) co_await std::suspend_always{};
            if (reply.kind() != OutcomeKind::LoginExpired) co_return reply;
        }
    }
    clearTokenState();
    setAuthExpired(true);
    co_return reply;
}

QCoro::Task<ClientText> NetEaseOpenApiClient::ensureToken(Token use) {
    const Outcome<QUrl> base = m_settings.requireBaseUrl(NeteaseMusicSettings::kOpenApiHost);
    if (!base) co_return clientFailure(OutcomeKind::NotConfigured, QStringLiteral("no OpenAPI host"));
    co_return co_await resolveToken(use);
}

QCoro::Task<NetEaseOpenApiClient::Reply> NetEaseOpenApiClient::send(QString path, OrderedJson bizContent, QString token,
                                                                    bool includeAppSecret, QByteArray method) {
    const Outcome<QUrl> base = m_settings.requireBaseUrl(NeteaseMusicSettings::kOpenApiHost);
    if (!base) co_return clientFailure(OutcomeKind::NotConfigured, QStringLiteral("no OpenAPI host"));
    const qint64 started = m_clock.nowMs();
    clientLog(QStringLiteral("request started: ") + path);
    QPointer<NetEaseOpenApiClient> self(this);
    const ClientMap query = co_await signedQuery(token, bizContent.toJson(), includeAppSecret, path, method);
    if (!self) co_await std::suspend_always{};
    if (!query) {
        clientLog(QStringLiteral("signing failed: %1, kind %2").arg(path).arg(int(query.kind())));
        co_return query.failure();
    }
    StrictUrlQuery strict;
    for (auto it = query->begin(); it != query->end(); ++it) strict.add(it.key(), clientQueryText(it.value()));
    QUrl url = *base;
    url.setPath(url.path().endsWith(u'/') ? url.path().chopped(1) + path : url.path() + path);
    PlatformRequest request;
    request.method = method;
    request.url = strict.applyTo(url);
    request.headers = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
    request.limits.deadlineMs = kTimeoutMs;
    request.limits.maxBodyBytes = kMaxBodyBytes;
    request.limits.attempts = 1;
    request.logName = path;
    // Any status is read: an envelope under a 4xx may still say the token lapsed.
    const Outcome<PlatformReply> reply = co_await m_platform.exchange(std::move(request));
    if (!self) co_await std::suspend_always{};
    if (!reply) co_return reply.failure();
    const Outcome<QJsonDocument> doc = co_await m_platform.parseReplyOffThread(reply->body);
    if (!self) co_await std::suspend_always{};
    const bool statusOk = reply->status >= 200 && reply->status < 300;
    if (!doc || !doc->isObject()) {
        if (!statusOk) co_return StreamingPlatformClient::failureForStatus(reply->status);
        co_return clientFailure(OutcomeKind::BadReply, QStringLiteral("unreadable reply: ") + path, reply->status);
    }
    const Reply checked = ensureSuccess(doc->object(), path);
    if (checked && !statusOk) co_return StreamingPlatformClient::failureForStatus(reply->status);
    if (checked)
        clientLog(QStringLiteral("request succeeded: %1, took %2 ms").arg(path).arg(m_clock.nowMs() - started));
    co_return checked;
}

NetEaseOpenApiClient::Reply NetEaseOpenApiClient::ensureSuccess(const QJsonObject& reply, const QString& path) {
    const QJsonValue codeValue = reply.value(u"code");
    const qint64 code = asInt(codeValue);
    if (code == 200) return reply;
    QString message = asString(reply.value(u"message"));
    if (message.isEmpty()) message = asString(reply.value(u"msg"));
    if (isTokenExpiredMessage(message)) {
        // The caller decides between a refreshed login and the sign-in view.
        clientLog(QStringLiteral("token expired: ") + path);
        m_anonymousToken.clear();
        return Failure{OutcomeKind::LoginExpired, {}, int(code)};
    }
    if (codeValue.isUndefined() || code < 0) return clientFailure(OutcomeKind::BadReply, QStringLiteral("no envelope: ") + path);
    qCWarning(lcStreaming).noquote() << kTag + QStringLiteral("%1 refused, code=%2").arg(path).arg(code);
    if (code >= 500) return Failure{OutcomeKind::ServerError, {}, int(code)};
    // The platform's own words, for the user.
    return Failure{OutcomeKind::Refused, message, int(code)};
}

// ---- signing ----------------------------------------------------------------------

QCoro::Task<ClientMap> NetEaseOpenApiClient::signedQuery(QString token, QByteArray bizContent, bool includeAppSecret,
                                                   QString path, QByteArray method) {
    QPointer<NetEaseOpenApiClient> self(this);
    auto byDevice = co_await deviceSignedQuery(token, bizContent, includeAppSecret, path, method);
    if (byDevice) co_return std::move(*byDevice);
    if (!self) co_await std::suspend_always{};
    clientLog(QStringLiteral("player cannot sign; signing locally: ") + path);
    co_return legacySignedQuery(token, bizContent, includeAppSecret);
}

QCoro::Task<std::optional<ClientMap>> NetEaseOpenApiClient::deviceSignedQuery(QString token, QByteArray bizContent,
                                                                        bool includeAppSecret, QString path,
                                                                        QByteArray method) {
    if (m_device.baseUrl().trimmed().isEmpty()) co_return std::nullopt;
    // A player known to lack the route is not asked again: the app signs itself.
    if (!m_signlessPlayer.isEmpty() && m_signlessPlayer == deviceIdentity()) co_return std::nullopt;
    const NetEaseOpenApiCrypto::KeyHandle key = co_await NetEaseOpenApiCrypto::packageKeyPair();
    if (!key) co_return ClientMap(clientFailure(OutcomeKind::Failed, QStringLiteral("sign key pair unavailable")));
    const QString publicKey = QString::fromLatin1(NetEaseOpenApiCrypto::clientPublicKeyJson(key));
    token = token.trimmed();
    QPointer<NetEaseOpenApiClient> self(this);
    ApiReply reply;
    for (int attempt = 0; attempt < kSignAttempts; ++attempt) {
        OrderedJson body;
        body.set(u"requestId"_qs, QStringLiteral("netease-openapi-%1-%2").arg(m_clock.uniqueWallMicros()).arg(attempt));
        body.set(u"method"_qs, QString::fromLatin1(method)).set(u"path"_qs, path).set(u"bizContent"_qs, QString::fromUtf8(bizContent));
        body.set(u"includeAppSecret"_qs, includeAppSecret).set(u"clientPublicKey"_qs, publicKey);
        if (!token.isEmpty()) body.set(u"accessToken"_qs, token);
        ApiRequest request;
        request.method = "POST";
        request.path = kSignPath;
        request.body = body.toJson();
        // A player without the route is no fault to tell the user of: the app signs itself.
        request.suppressApiCompatibilityNotification = true;
        reply = co_await m_device.send(request);
        if (!self) co_await std::suspend_always{};
        if (reply.ok()) break;
        if (reply.error.kind == ApiError::Kind::Cancelled) break;
        if (reply.error.status == 503 && attempt + 1 < kSignAttempts) {
            const qint64 wait = kSignBusyWaitMs * (attempt + 1);
            clientLog(QStringLiteral("player sign busy, retry %1/2 after %2ms: %3").arg(attempt + 1).arg(wait).arg(path));
            co_await m_clock.sleep(wait);
            if (!self) co_await std::suspend_always{};
            continue;
        }
        break;
    }
    if (!reply.ok()) {
        if (playerLacksSignRoute(reply.error)) {
            m_signlessPlayer = deviceIdentity();
            co_return std::nullopt;
        }
        co_return ClientMap(clientFailure(signFailureKind(reply.error), QStringLiteral("sign request failed: %1, status %2").arg(path).arg(reply.error.status), reply.error.status));
    }
    const QJsonObject envelope = clientMap(reply.json());
    const qint64 code = asInt(envelope.value(u"code"));
    if (code != 200) {
        co_return ClientMap(clientFailure(OutcomeKind::SignatureRefused, QStringLiteral("player refused to sign %1, code=%2").arg(path).arg(code)));
    }
    const ClientMap content = NetEaseOpenApiCrypto::openSignPackage(clientMap(envelope.value(u"data")), key);
    if (!content) co_return content;
    if (asString(content->value(u"method")).toUpper() != QLatin1String(method) || asString(content->value(u"path")) != path)
        co_return ClientMap(clientFailure(OutcomeKind::BadReply, QStringLiteral("sign package does not match request: ") + path));
    const qint64 expiresAt = asInt(content->value(u"expiresAt"));
    if (expiresAt > 0 && expiresAt < nowEpochMs())
        co_return ClientMap(clientFailure(OutcomeKind::BadReply, QStringLiteral("sign package expired: ") + path));
    const QJsonObject query = clientMap(content->value(u"query"));
    if (query.isEmpty()) co_return ClientMap(clientFailure(OutcomeKind::BadReply, QStringLiteral("sign package missing query: ") + path));
    co_return ClientMap(query);
}

ClientMap NetEaseOpenApiClient::legacySignedQuery(const QString& rawToken, const QByteArray& bizContent,
                                            bool includeAppSecret) {
    const Outcome<QString> appId = m_settings.require(NeteaseMusicSettings::kAppId);
    if (!appId) return clientFailure(OutcomeKind::NotConfigured, QStringLiteral("no app id"));
    QString secret;
    if (includeAppSecret) {
        const Outcome<QString> s = m_settings.require(NeteaseMusicSettings::kAppSecret);
        if (!s) return clientFailure(OutcomeKind::NotConfigured, QStringLiteral("no app secret"));
        secret = *s;
    }
    if (!m_legacyKey) {
        const Outcome<QString> file = m_settings.require(NeteaseMusicSettings::kOpenApiKeyFile);
        if (!file) return clientFailure(OutcomeKind::NotConfigured, QStringLiteral("no signing key file"));
        const QString path = QDir::isAbsolutePath(*file)
                                 ? *file
                                 : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u'/' + *file;
        QFile pem(path);
        // The key is the owner's alone: a file others may read is not used.
        const auto others = QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                            QFileDevice::WriteOther;
        if (!pem.exists() || (pem.permissions() & others))
            return clientFailure(OutcomeKind::NotConfigured, QStringLiteral("signing key file missing or not owner-only"));
        if (!pem.open(QIODevice::ReadOnly)) return clientFailure(OutcomeKind::NotConfigured, QStringLiteral("signing key unreadable"));
        const auto key = NetEaseOpenApiCrypto::parsePrivateKeyPem(pem.readAll());
        if (!key) return key.failure();
        m_legacyKey = *key;
    }
    const QString token = rawToken.trimmed();
    const QString now = QString::number(nowEpochMs());
    const QString device = devicePayload();
    const QString biz = QString::fromUtf8(bizContent);
    QList<QPair<QString, QString>> parameters{{u"appId"_qs, *appId},
                                              {u"bizContent"_qs, biz},
                                              {u"device"_qs, device},
                                              {u"signType"_qs, u"RSA_SHA256"_qs},
                                              {u"timestamp"_qs, now}};
    if (includeAppSecret) parameters.append({u"appSecret"_qs, secret});
    if (!token.isEmpty()) parameters.append({u"accessToken"_qs, token});
    const auto sign = NetEaseOpenApiCrypto::signSha256(NetEaseOpenApiCrypto::canonicalString(parameters), m_legacyKey);
    if (!sign) return sign.failure();
    QJsonObject query{{u"bizContent"_qs, biz},         {u"appId"_qs, *appId},         {u"signType"_qs, u"RSA_SHA256"_qs},
                      {u"device"_qs, device},          {u"timestamp"_qs, double(now.toLongLong())}, {u"sign"_qs, *sign}};
    if (includeAppSecret) query.insert(u"appSecret"_qs, secret);
    if (!token.isEmpty()) query.insert(u"accessToken"_qs, token);
    return query;
}
#include "moc_netease_open_api_client.cpp"
