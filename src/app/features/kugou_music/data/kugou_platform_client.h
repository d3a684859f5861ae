#pragma once
#include "app_export.h"
#include "core/json/ordered_json.h"
#include "core/result/outcome.h"
#include "data/services/streaming/platform/streaming_platform_client.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <functional>

class KugouCredentialsService;
class KugouRuntimeConfig;
class StreamingServiceSettings;

// The Kugou open platform's request frame: the common fields in their fixed
// order, the body serialised once and signed (hex MD5 of body ‖ pkey), one
// envelope test, and an invalid-login answer that clears the login. Requests
// go over the shared platform road: one whole-request deadline, a body cap,
// no redirect, no automatic retry (every Kugou call is a signed POST).
class APP_EXPORT KugouPlatformClient {
public:
    template <class T>
    using Result = Outcome<T>;
    static inline const QString kIncompleteConfig = QStringLiteral("酷狗配置不完整，请先配置 pid/pkey");
    static inline const QString kLoginExpired = QStringLiteral("登录已失效，请重新登录");
    // The client's limit for a whole request, and the account overview's two.
    static constexpr qint64 kTimeoutMs = 20'000;
    static constexpr qint64 kPrimaryAccountTimeoutMs = 12'000;
    static constexpr qint64 kSecondaryAccountTimeoutMs = 8'000;
    // The largest real Kugou page is far below this.
    static constexpr qint64 kBodyCapBytes = qint64(8) << 20;
    // The platform's answer to a body signed with a key it no longer takes.
    static constexpr qint64 kSignatureErrorCode = 20010;

    KugouPlatformClient(const StreamingServiceSettings& settings, KugouRuntimeConfig& config,
                        KugouCredentialsService& credentials);
    // Runs when the platform says the login is invalid, before the failure is returned.
    void useAuthClearer(std::function<void()> clearAuth) { m_clearAuth = std::move(clearAuth); }
    // Test hook: the trust a loopback host is reached with (a test's own authority).
    // Never applied to any other host.
    void useLoopbackTlsConfiguration(const QSslConfiguration& configuration) { m_http.useLoopbackTls(configuration); }

    // The common fields; `anonymous` sends "anonymous" and the configured token whatever login is held.
    OrderedJson commonPayload(bool anonymous = false) const;
    static QString buildNonce(int length = 16);
    static QString signature(const QByteArray& body, const QString& pkey);
    static bool isAuthInvalidResponse(qint64 code, const QString& message);
    static bool isSignatureRefused(qint64 code) { return code == kSignatureErrorCode; }
    // What an envelope's refusal stands for: a lapsed login, a refused signature,
    // or the platform's own words (else `fallback`).
    static Failure refusalOf(qint64 code, const QString& message, const QString& fallback);

    // The reply's data as an object (a list as {"list": …}).
    QCoro::Task<Result<QJsonObject>> postWithSignature(QString fallback, QString path, OrderedJson payload,
                                                       qint64 timeoutMs = kTimeoutMs);
    // The login requests' form: anonymous, no login check, "data" as it came.
    QCoro::Task<Result<QJsonValue>> postAnonymousData(QString fallback, QString path, OrderedJson payload);

    // A signed reply as it came, for requests that read their own envelope. A
    // fault before any answer (no road, time-out, cap, redirect, unreadable
    // success) is the outcome's failure instead.
    struct Raw {
        bool transportFailed = false;  // an HTTP status outside 200-299
        int status = 0;
        QJsonObject body;
    };
    // Whether a request sent in several forms goes on to its next form after
    // this failure: only when the platform answered and refused this one (a
    // dead or silent platform answers no other form either).
    static bool mayTryAnotherForm(const Failure& failure) { return failure.kind == OutcomeKind::Refused; }
    // What a reply with an HTTP error status stands for; the login is not cleared here.
    static Failure httpFailureOf(const Raw& raw, const QString& fallback);
    // The host setting; "not configured" (one log line naming the key) when empty.
    Outcome<QUrl> baseUrl() const;
    // `payload` signed and sent as it is (its own fields, the run-time pid first); needs pid and pkey.
    QCoro::Task<Result<Raw>> postSigned(QString path, OrderedJson payload, qint64 timeoutMs);

private:
    QCoro::Task<Result<Raw>> post(QString path, OrderedJson payload, qint64 timeoutMs, bool requireVip);
    QCoro::Task<Result<QJsonObject>> postOnce(const QString& fallback, const QString& path, OrderedJson payload,
                                              qint64 timeoutMs);
    std::optional<Failure> authFailure(qint64 code, const QString& message);

    const StreamingServiceSettings& m_settings;
    KugouRuntimeConfig& m_config;
    KugouCredentialsService& m_credentials;
    StreamingPlatformClient m_http;
    std::function<void()> m_clearAuth;
};
