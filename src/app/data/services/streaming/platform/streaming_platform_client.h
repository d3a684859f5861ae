#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QByteArray>
#include <QCoroTask>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <map>
#include <memory>
#include <optional>
#include <utility>

class Clock;
class QNetworkAccessManager;

// What one platform request may cost. The deadline covers the whole call,
// retries included, so no page waits on a silent or dripping peer past it.
struct PlatformRequestLimits {
    // The one wait for a silent streaming service, whichever road its requests take;
    // pages set no timer of their own on top of it.
    static constexpr qint64 kDeadlineMs = 20'000;
    qint64 deadlineMs = kDeadlineMs;
    qint64 maxBodyBytes = 8 << 20;
    // Further attempts happen only for reads, and only after a time-out, a
    // broken connection or a server error; each waits `retryPauseMs` times
    // its number first.
    int attempts = 1;
    qint64 retryPauseMs = 800;
};

struct PlatformRequest {
    QByteArray method = QByteArrayLiteral("GET");
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    PlatformRequestLimits limits;
    // A POST that the platform treats as a read, or as a set that may land
    // twice: sent again at once, like a GET, when the connection kept from an
    // earlier answer turns out closed before it reached the platform.
    bool repeatable = false;
    // What the log calls the request (its path); the URL's query, which may
    // carry tokens and signatures, is never logged.
    QString logName;
    // The address the connection goes to in place of the URL's host (one the
    // picture address rule checked); the name stays in the Host header and
    // the certificate check.
    std::optional<QHostAddress> connectTo;
};

struct PlatformReply {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
};

// The HTTPS road every streaming platform client takes: a connection pool of
// its own per host, a whole-request deadline on the app's clock, a body cap
// checked as the reply streams in, no redirect ever followed (a signed or
// token-bearing request must not carry its secrets to another host), and one
// failure record (`Outcome`'s kind, the HTTP status, no developer text) for
// every fault.
class APP_EXPORT StreamingPlatformClient {
public:
    // No platform reply is read past this, whatever a request asks for.
    static constexpr qint64 kBodyCeiling = qint64(64) << 20;
    // Platforms end keep-alive connections that stayed quiet for about a
    // minute, all of a page's burst at once: a host's pool quiet this long is
    // emptied before its next request, which then opens a new connection.
    static constexpr qint64 kKeptConnectionIdleMs = 30'000;

    // `tag` starts every log line (the owning client's bracketed name).
    StreamingPlatformClient(Clock& clock, QString tag);
    ~StreamingPlatformClient();
    StreamingPlatformClient(const StreamingPlatformClient&) = delete;
    StreamingPlatformClient& operator=(const StreamingPlatformClient&) = delete;

    // Tests: the trust a loopback host is reached with; never applied to another host.
    void useLoopbackTls(const QSslConfiguration& configuration) { m_loopbackTls = configuration; }
    // Whether that trust reaches `url`: a loopback host and a test's configuration.
    bool trustsLoopback(const QUrl& url) const;
    Clock& clock() const { return m_clock; }
    // Tests: how many requests went out to a platform.
    int requestsSent() const { return m_sent; }

    // A reply with a 2xx status; every other answer is a failure.
    QCoro::Task<Outcome<PlatformReply>> send(PlatformRequest request);
    // Any HTTP answer is a reply (a platform whose error statuses carry its own
    // envelope); only transport faults, redirects, caps and deadlines fail.
    QCoro::Task<Outcome<PlatformReply>> exchange(PlatformRequest request);
    // `send` and the body read as one JSON object, parsed off the GUI thread.
    QCoro::Task<Outcome<QJsonObject>> sendForObject(PlatformRequest request);

    // A body as JSON, strictly: empty, cut, too deep or not JSON is a bad reply.
    static Outcome<QJsonDocument> parseJson(const QByteArray& body);
    // The same off the GUI thread, for pages that can be large.
    static QCoro::Task<Outcome<QJsonDocument>> parseJsonOffThread(QByteArray body);
    // The same for a body this client fetched: once the client is gone (its service ended while
    // the body was parsed) its callers are never resumed, as they belong to the same service.
    QCoro::Task<Outcome<QJsonDocument>> parseReplyOffThread(QByteArray body);
    // The failure an HTTP status outside 2xx stands for.
    static Failure failureForStatus(int status);
    // Whether a read that failed this way may be tried again.
    static bool mayRetry(const Failure& failure);
    static bool isIdempotent(const QByteArray& method);

private:
    struct Pool;
    QCoro::Task<Outcome<PlatformReply>> run(PlatformRequest request, bool statusesFail);
    QCoro::Task<Outcome<PlatformReply>> attempt(const PlatformRequest& request, Pool& pool, qint64 budgetMs);
    // The host's pool, emptied first when it has been quiet too long.
    Pool& poolFor(const QUrl& url);
    static QString originOf(const QUrl& url);

    Clock& m_clock;
    QString m_tag;
    std::optional<QSslConfiguration> m_loopbackTls;
    // One per host: emptying one never cuts another host's requests.
    std::map<QString, std::unique_ptr<Pool>> m_pools;
    int m_sent = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
