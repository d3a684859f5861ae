#pragma once
#include "app_export.h"
#include "core/json/ordered_json.h"
#include "core/result/expected.h"
#include "core/result/outcome.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <functional>

class Clock;
class KugouCredentialsService;
class KugouRuntimeConfig;
class QNetworkAccessManager;
class StreamingServiceSettings;

// Why a platform request did not go through: the user's text, and whether the
// platform said the login is no longer valid (the stored login is then gone).
struct APP_EXPORT KugouPlatformFailure {
    QString message;
    bool authExpired = false;
    bool notConfigured = false;
};

// The Kugou open platform's request frame: the common fields in their fixed
// order, the body serialised once and signed (hex MD5 of body ‖ pkey), one
// envelope test, and an invalid-login answer that clears the login.
class APP_EXPORT KugouPlatformClient {
public:
    template <class T>
    using Result = Expected<T, KugouPlatformFailure>;
    static inline const QString kIncompleteConfig = QStringLiteral("酷狗配置不完整，请先配置 pid/pkey");
    static inline const QString kLoginExpired = QStringLiteral("登录已失效，请重新登录");
    static constexpr qint64 kTimeoutMs = 20'000;

    KugouPlatformClient(QNetworkAccessManager& network, const StreamingServiceSettings& settings,
                        KugouRuntimeConfig& config, KugouCredentialsService& credentials);
    // Runs when the platform says the login is invalid, before the failure is returned.
    void useAuthClearer(std::function<void()> clearAuth) { m_clearAuth = std::move(clearAuth); }
    // Test hook: the trust a loopback host is reached with (a test's own authority).
    // Never applied to any other host.
    void useLoopbackTlsConfiguration(const QSslConfiguration& configuration) { m_loopbackTls = configuration; }

    // The common fields; `anonymous` sends "anonymous" and the configured token whatever login is held.
    OrderedJson commonPayload(bool anonymous = false) const;
    static QString buildNonce(int length = 16);
    static QString signature(const QByteArray& body, const QString& pkey);
    static bool isAuthInvalidResponse(qint64 code, const QString& message);

    // The reply's data as an object (a list as {"list": …}).
    QCoro::Task<Result<QJsonObject>> postWithSignature(QString fallback, QString path, OrderedJson payload,
                                                       qint64 timeoutMs = kTimeoutMs);
    // The login requests' form: anonymous, no login check, "data" as it came.
    QCoro::Task<Result<QJsonValue>> postAnonymousData(QString fallback, QString path, OrderedJson payload);

    // A signed reply as it came, for requests that read their own envelope.
    struct Raw {
        bool transportFailed = false;  // no reply, or HTTP status outside 200-299
        int status = 0;
        QJsonObject body;
        QString transportError;
    };
    // The host setting; "not configured" (one log line naming the key) when empty.
    Outcome<QUrl> baseUrl() const;
    // `payload` signed and sent as it is (its own fields, the run-time pid first); needs pid and pkey.
    QCoro::Task<Result<Raw>> postSigned(QString path, OrderedJson payload, qint64 timeoutMs);

private:
    QCoro::Task<Result<Raw>> post(QString path, OrderedJson payload, qint64 timeoutMs, bool requireVip);
    std::optional<KugouPlatformFailure> authFailure(qint64 code, const QString& message);

    QNetworkAccessManager& m_network;
    const StreamingServiceSettings& m_settings;
    KugouRuntimeConfig& m_config;
    KugouCredentialsService& m_credentials;
    std::function<void()> m_clearAuth;
    std::optional<QSslConfiguration> m_loopbackTls;
};
