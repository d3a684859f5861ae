#pragma once
#include "app_export.h"
#include "core/json/ordered_json.h"
#include "core/result/outcome.h"
#include "data/services/streaming/platform/streaming_platform_client.h"
#include "features/netease_music/data/netease_open_api_crypto.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

class ApiService;
class Clock;
class NeteaseMusicApi;
class StreamingServiceSettings;

// The app's one client of NetEase Cloud Music's OpenAPI, owned by the root.
// Every request's query is signed by the player ("/netease/openapi/sign",
// the package sealed to this process's key pair), or by the app's own key
// where the player has no sign route; then it goes as an HTTPS GET and its
// envelope is judged here. It also keeps the player's login token (bound to
// the player it came from), the anonymous token and the auth-expired flag.
// It rides the shared platform client (its own connections, a 20 s
// deadline, a body cap, no redirect: a signed query never reaches another
// host). Failures are outcome kinds: a lapsed token LoginExpired, a personal
// list without a login NotSignedIn, a missing host or app id NotConfigured;
// a message carries only the platform's own refusal. Nothing secret (query,
// token, sign body) reaches the log.
class APP_EXPORT NetEaseOpenApiClient : public QObject {
    Q_OBJECT
public:
    using Reply = Outcome<QJsonObject>;
    // Which token a request carries: the catalogue's (the login's, else an
    // anonymous one), the login's only, or none.
    enum class Token { Catalogue, Personal, None };

    // The whole request, signing excluded; a dripping reply ends like a silent one.
    static constexpr int kTimeoutMs = int(PlatformRequestLimits::kDeadlineMs);
    // Room for the largest real page (a playlist's songs with their full records).
    static constexpr qint64 kMaxBodyBytes = qint64(16) << 20;
    static constexpr int kSignAttempts = 3;
    static constexpr qint64 kSignBusyWaitMs = 160;
    static inline const QString kSignPath = QStringLiteral("/netease/openapi/sign");
    static inline const QString kAnonymousLoginPath = QStringLiteral("/openapi/music/basic/oauth2/login/anonymous");

    NetEaseOpenApiClient(ApiService& device, StreamingServiceSettings& settings, Clock& clock,
                         QObject* parent = nullptr);
    ~NetEaseOpenApiClient() override;

    // The OpenAPI host is set: without it every call fails "not configured" and sends nothing.
    bool canUseOpenApi() const;
    // A signed GET of `path` with `bizContent`; the whole envelope once its code is 200.
    QCoro::Task<Reply> get(QString path, OrderedJson bizContent, Token token = Token::Catalogue);
    // The same as a POST without a body: the signed query carries the business content.
    QCoro::Task<Reply> post(QString path, OrderedJson bizContent, Token token = Token::Catalogue);
    // The token a request would carry, fetched now (an anonymous login at most once at a time);
    // fails "not configured" without a host, as get() does.
    QCoro::Task<Outcome<QString>> ensureToken(Token token = Token::Catalogue);

    // ---- tokens ----------------------------------------------------------------
    // Takes the token of the player's login reply; false (nothing changed) when it carries none.
    bool updateDeviceLoginAccessTokenFromResponse(const QJsonObject& reply);
    bool hasDeviceLoginToken() const;
    qint64 deviceLoginExpiresAtMs() const { return m_expiresAtMs; }
    bool authExpired() const { return m_authExpired; }
    void clearDeviceAuthExpiredFlag() { setAuthExpired(false); }
    // The login token and its expiry go (the entry page's sign-in view after an expiry).
    void clearDeviceLoginToken() { clearTokenState(); }

    // The player's login route: a lapsed login is refreshed there once before the sign-in view.
    void useLoginRefresh(NeteaseMusicApi& player) { m_loginRoute = &player; }

    // A loopback host's certificate authority (tests); ignored for any other host.
    void useLoopbackTls(const QSslConfiguration& configuration) { m_platform.useLoopbackTls(configuration); }

    // Pure rules, for the signing and the envelope.
    static bool isTokenExpiredMessage(const QString& text);
    static qint64 asInt(const QJsonValue& value);
    static QString asString(const QJsonValue& value);

signals:
    void authExpiredChanged(bool expired);
    void anonymousLoginFinished();

private:
    QCoro::Task<Reply> requestWith(QByteArray method, QString path, OrderedJson bizContent, Token token);
    QCoro::Task<Reply> send(QString path, OrderedJson bizContent, QString token, bool includeAppSecret,
                            QByteArray method = QByteArrayLiteral("GET"));
    QCoro::Task<Outcome<QString>> resolveToken(Token token);
    QCoro::Task<Outcome<QString>> loginAnonymous();
    QCoro::Task<Outcome<QJsonObject>> signedQuery(QString token, QByteArray bizContent,
                                                            bool includeAppSecret, QString path, QByteArray method);
    // None: the player cannot sign (no player, no sign route): sign locally.
    QCoro::Task<std::optional<Outcome<QJsonObject>>> deviceSignedQuery(QString token, QByteArray bizContent,
                                                                                 bool includeAppSecret, QString path,
                                                                                 QByteArray method);
    Outcome<QJsonObject> legacySignedQuery(const QString& token, const QByteArray& bizContent,
                                                     bool includeAppSecret);
    Reply ensureSuccess(const QJsonObject& reply, const QString& path);
    // Forgets the login token when the current player is not the one it came from.
    void followDevice();
    QString deviceIdentity() const;
    void clearTokenState();
    void setAuthExpired(bool expired);
    qint64 nowEpochMs() const;

    ApiService& m_device;
    StreamingServiceSettings& m_settings;
    Clock& m_clock;
    StreamingPlatformClient m_platform;
    NeteaseMusicApi* m_loginRoute = nullptr;

    QString m_deviceToken;
    qint64 m_expiresAtMs = 0;
    QString m_identity;
    // The player (by identity) that answered it has no sign route.
    QString m_signlessPlayer;
    bool m_authExpired = false;
    QString m_anonymousToken;
    bool m_anonymousLoginRunning = false;
    std::optional<Outcome<QString>> m_lastAnonymousLogin;
    NetEaseOpenApiCrypto::KeyHandle m_legacyKey;
};
