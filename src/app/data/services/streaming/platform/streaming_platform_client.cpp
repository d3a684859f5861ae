#include "data/services/streaming/platform/streaming_platform_client.h"
#include "core/json/json_entry_count.h"
#include "core/common/bounded_read.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/async/off_thread.h"
#include "core/log/log_categories.h"
#include "data/services/media_sync/picture_address_rule.h"
#include <QHostAddress>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QIODevice>
#include <QPointer>
#include <coroutine>

namespace {
// A body Qt's HTTP stack cannot read twice. Left to itself it sends a request
// again, at once and up to three times, when the peer closes the connection
// before answering: a write would reach the platform four times, a read skip
// its pause. With this body it reports a failure instead, and the retry
// policy decides.
class OneShotBody final : public QIODevice {
public:
    OneShotBody(QByteArray data, QObject* parent) : QIODevice(parent), m_data(std::move(data)) { open(ReadOnly); }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return m_data.size() - m_read + QIODevice::bytesAvailable(); }
    qint64 size() const override { return m_data.size(); }

protected:
    qint64 readData(char* out, qint64 max) override {
        const qint64 n = qMin<qint64>(max, m_data.size() - m_read);
        memcpy(out, m_data.constData() + m_read, size_t(n));
        m_read += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_read = 0;
};

// The shortest budget worth another attempt: less, and the retry would only
// turn a clear failure into a time-out.
constexpr qint64 kMinAttemptMs = 1'000;

// How far Qt may read a reply ahead of the code that takes its body.
constexpr qint64 kReadBufferBytes = 256 << 10;

bool isLoopbackHost(const QUrl& url) {
    const QString host = url.host();
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

Failure transportFailure(QNetworkReply::NetworkError error, int status) {
    switch (error) {
    case QNetworkReply::ContentReSendError: return {OutcomeKind::Connection, {}, status};
    case QNetworkReply::TimeoutError: return {OutcomeKind::Timeout, {}, status};
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolInvalidOperationError:
        // Cut after the answer began: what came is not the whole reply.
        if (status > 0) return {OutcomeKind::BadReply, {}, status};
        return {OutcomeKind::Connection, {}, status};
    default: break;
    }
    if (status > 0) return StreamingPlatformClient::failureForStatus(status);
    return {OutcomeKind::Connection, {}, 0};
}
}  // namespace

struct StreamingPlatformClient::Pool {
    explicit Pool(bool ownedHere) : network(new QNetworkAccessManager), deleteNow(ownedHere) {
        // Redirects would carry a request to another host than the one asked.
        network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    // A pool made for one attempt ends while its reply may still be signalling.
    ~Pool() { deleteNow ? delete network : network->deleteLater(); }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    QNetworkAccessManager* network;
    bool deleteNow;
    int running = 0;
    // An answer left its connection open for a later request: one the
    // platform has since closed fails before any byte comes back.
    bool kept = false;
    // The last attempt ran out of time: emptying the pool waits for Qt's
    // worker, which that peer may still keep busy.
    bool stalled = false;
    // A kept connection turned out closed: the others went quiet with it.
    bool worn = false;
    qint64 lastUsedAt = 0;
};

StreamingPlatformClient::StreamingPlatformClient(Clock& clock, QString tag) : m_clock(clock), m_tag(std::move(tag)) {}

StreamingPlatformClient::~StreamingPlatformClient() { *m_alive = false; }

StreamingPlatformClient::Pool& StreamingPlatformClient::poolFor(const QUrl& url) {
    std::unique_ptr<Pool>& pool = m_pools[originOf(url)];
    if (!pool) pool = std::make_unique<Pool>(true);
    // Nothing of the pool runs, so emptying it cuts no request.
    if (pool->kept && pool->running == 0 && !pool->stalled &&
        (pool->worn || m_clock.nowMs() - pool->lastUsedAt >= kKeptConnectionIdleMs)) {
        pool->network->clearConnectionCache();
        pool->kept = false;
        pool->worn = false;
        qCDebug(lcStreaming).noquote() << m_tag + QStringLiteral("connections quiet too long to ") + url.host() +
                                              QStringLiteral(" dropped");
    }
    return *pool;
}

bool StreamingPlatformClient::trustsLoopback(const QUrl& url) const { return m_loopbackTls && isLoopbackHost(url); }

QString StreamingPlatformClient::originOf(const QUrl& url) {
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

bool StreamingPlatformClient::isIdempotent(const QByteArray& method) {
    return method == "GET" || method == "HEAD";
}

Failure StreamingPlatformClient::failureForStatus(int status) {
    if (status >= 300 && status < 400) return {OutcomeKind::BadReply, {}, status};
    if (status == 401) return {OutcomeKind::LoginExpired, {}, status};
    if (status == 408) return {OutcomeKind::Timeout, {}, status};
    if (status == 429 || status >= 500) return {OutcomeKind::ServerError, {}, status};
    if (status >= 400) return {OutcomeKind::Refused, {}, status};
    return {OutcomeKind::BadReply, {}, status};
}

bool StreamingPlatformClient::mayRetry(const Failure& failure) {
    if (failure.status == 501) return false;
    return failure.kind == OutcomeKind::Timeout || failure.kind == OutcomeKind::Connection ||
           failure.kind == OutcomeKind::ServerError;
}

Outcome<QJsonDocument> StreamingPlatformClient::parseJson(const QByteArray& body) {
    if (body.trimmed().isEmpty()) return Failure{OutcomeKind::BadReply, {}, 0};
    // Counted before it is parsed: past the bound, the page fails with Retry.
    if (JsonEntryCount::exceeds(body, JsonEntryCount::kMaxReplyEntries)) return Failure{OutcomeKind::TooLarge, {}, 0};
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || document.isNull()) return Failure{OutcomeKind::BadReply, {}, 0};
    return document;
}

QCoro::Task<Outcome<QJsonDocument>> StreamingPlatformClient::parseJsonOffThread(QByteArray body) {
    co_return co_await Async::offThread([bytes = std::move(body)] { return parseJson(bytes); });
}

QCoro::Task<Outcome<QJsonDocument>> StreamingPlatformClient::parseReplyOffThread(QByteArray body) {
    auto alive = m_alive;
    Outcome<QJsonDocument> parsed = co_await parseJsonOffThread(std::move(body));
    if (!*alive) co_await std::suspend_always{};
    co_return parsed;
}

QCoro::Task<Outcome<PlatformReply>> StreamingPlatformClient::send(PlatformRequest request) {
    co_return co_await run(std::move(request), true);
}

QCoro::Task<Outcome<PlatformReply>> StreamingPlatformClient::exchange(PlatformRequest request) {
    co_return co_await run(std::move(request), false);
}

QCoro::Task<Outcome<QJsonObject>> StreamingPlatformClient::sendForObject(PlatformRequest request) {
    const Outcome<PlatformReply> reply = co_await send(std::move(request));
    if (!reply) co_return reply.failure();
    const Outcome<QJsonDocument> parsed = co_await parseReplyOffThread(reply->body);
    if (!parsed) co_return Failure{parsed.kind(), {}, reply->status};
    if (!parsed->isObject()) co_return Failure{OutcomeKind::BadReply, {}, reply->status};
    co_return parsed->object();
}

QCoro::Task<Outcome<PlatformReply>> StreamingPlatformClient::run(PlatformRequest request, bool statusesFail) {
    auto alive = m_alive;
    const qint64 endAt = m_clock.nowMs() + qMax<qint64>(1, request.limits.deadlineMs);
    const bool idempotent = isIdempotent(request.method);
    const int attempts = idempotent ? qMax(1, request.limits.attempts) : 1;
    Outcome<PlatformReply> last = Failure{OutcomeKind::Timeout, {}, 0};
    for (int n = 1; n <= attempts; ++n) {
        if (n > 1) {
            const qint64 pause = request.limits.retryPauseMs * (n - 1);
            if (endAt - m_clock.nowMs() - pause < kMinAttemptMs) break;
            qCInfo(lcStreaming).noquote() << m_tag + QStringLiteral("%1 again (%2/%3) after %4 ms")
                                                         .arg(request.logName).arg(n).arg(attempts).arg(pause);
            co_await m_clock.sleep(pause);
            if (!*alive) co_await std::suspend_always{};
        }
        Pool& pool = poolFor(request.url);
        const bool kept = pool.kept;
        last = co_await attempt(request, pool, endAt - m_clock.nowMs());
        if (!*alive) co_await std::suspend_always{};
        // A connection kept from an earlier answer that the platform closed
        // while it was quiet fails before the request reaches it. A read goes
        // again at once, as browsers do; a write that is not marked repeatable
        // may have arrived, so its failure stands.
        if (kept && !last.ok() && last.kind() == OutcomeKind::Connection && last.status() == 0) {
            // The pool's other kept connections came with this one and went quiet
            // with it: none is tried, and the pool is emptied once it rests.
            pool.worn = true;
            if ((idempotent || request.repeatable) && endAt - m_clock.nowMs() >= kMinAttemptMs) {
                qCInfo(lcStreaming).noquote() << m_tag + request.logName +
                                                     QStringLiteral(": the kept connection was closed, sent on a new one");
                Pool fresh(false);
                last = co_await attempt(request, fresh, endAt - m_clock.nowMs());
                if (!*alive) co_await std::suspend_always{};
            }
        }
        if (last.ok()) {
            if (statusesFail && (last->status < 200 || last->status > 299)) {
                last = failureForStatus(last->status);
            } else {
                break;
            }
        }
        if (!mayRetry(last.failure())) break;
    }
    if (!last.ok())
        qCWarning(lcStreaming).noquote() << m_tag + QStringLiteral("%1 failed kind=%2 status=%3")
                                                        .arg(request.logName).arg(int(last.kind())).arg(last.status());
    co_return last;
}

QCoro::Task<Outcome<PlatformReply>> StreamingPlatformClient::attempt(const PlatformRequest& request, Pool& pool,
                                                                     qint64 budgetMs) {
    if (!request.url.isValid() || request.url.scheme() != u"https" || request.url.host().isEmpty())
        co_return Failure{OutcomeKind::NotConfigured, {}, 0};
    QNetworkRequest q = request.connectTo ? PictureAddressRule::pinned(QNetworkRequest(request.url), *request.connectTo)
                                          : QNetworkRequest(request.url);
    q.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto& [name, value] : request.headers) q.setRawHeader(name, value);
    if (m_loopbackTls && isLoopbackHost(request.url)) q.setSslConfiguration(*m_loopbackTls);
    const qint64 cap = qBound<qint64>(1, request.limits.maxBodyBytes, kBodyCeiling);
    qCDebug(lcStreaming).noquote() << m_tag + QString::fromLatin1(request.method) + u' ' + request.logName;

    q.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    q.setHeader(QNetworkRequest::ContentLengthHeader, request.body.size());
    auto* upload = new OneShotBody(request.body, nullptr);
    QPointer<QNetworkReply> reply = pool.network->sendCustomRequest(q, request.method, upload);
    ++m_sent;
    upload->setParent(reply.data());
    // Left unbounded, Qt's network thread reads the socket ahead of this
    // thread and holds whatever a fast peer sends while the GUI thread is not
    // scheduled: the cap below would count only what already came through.
    // With a read buffer it stops reading until the body is taken. Set again
    // once the answer begins: by then the network thread surely hears it.
    reply->setReadBufferSize(qMin<qint64>(cap + 1, kReadBufferBytes));
    // The body is taken off the reply as it streams in, so the cap holds
    // however the platform sends it.
    auto body = std::make_shared<QByteArray>();
    auto tooLarge = std::make_shared<bool>(false);
    auto finished = AsyncLatch::create();
    QObject::connect(reply.data(), &QNetworkReply::metaDataChanged, reply.data(), [r = reply.data(), cap, tooLarge] {
        r->setReadBufferSize(r->readBufferSize());
        const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > cap) {
            *tooLarge = true;
            r->abort();
        }
    });
    QObject::connect(reply.data(), &QNetworkReply::readyRead, reply.data(), [r = reply.data(), cap, body, tooLarge] {
        while (!*tooLarge && r->bytesAvailable() > 0) {
            const qint64 room = cap - body->size();
            const QByteArray chunk = r->read(qMin<qint64>(r->bytesAvailable(), room + 1));
            if (chunk.size() > room) {
                *tooLarge = true;
                r->abort();
                return;
            }
            body->append(chunk);
        }
    });
    QObject::connect(reply.data(), &QNetworkReply::finished, finished.get(), [l = finished.get()] { l->open(); });

    auto alive = m_alive;
    ++pool.running;
    const bool inTime = co_await AsyncLatch::wait(finished, m_clock, qMax<qint64>(1, budgetMs));
    if (!*alive) co_await std::suspend_always{};
    --pool.running;
    pool.lastUsedAt = m_clock.nowMs();
    pool.stalled = !inTime;
    if (!reply) co_return Failure{OutcomeKind::Connection, {}, 0};
    reply->deleteLater();
    if (!inTime) {
        // Only this attempt's own connections: the network manager's are what
        // free the connection for the next request to the host.
        QObject::disconnect(reply.data(), nullptr, reply.data(), nullptr);
        QObject::disconnect(reply.data(), nullptr, finished.get(), nullptr);
        reply->abort();
        co_return Failure{OutcomeKind::Timeout, {}, 0};
    }
    if (*tooLarge) co_return Failure{OutcomeKind::TooLarge, {}, 0};
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300 && status < 400) {
        qCWarning(lcStreaming).noquote() << m_tag + request.logName + QStringLiteral(" answered a redirect; not followed");
        co_return Failure{OutcomeKind::BadReply, {}, status};
    }
    if (reply->error() != QNetworkReply::NoError && (status < 400 || status == 0))
        co_return transportFailure(reply->error(), status);
    if (reply->rawHeader("Connection").compare("close", Qt::CaseInsensitive) != 0) pool.kept = true;
    const qint64 room = cap - body->size();
    const QByteArray rest = BoundedRead::atMost(*reply, qMax<qint64>(0, room) + 1);
    if (rest.size() > room) co_return Failure{OutcomeKind::TooLarge, {}, status};
    body->append(rest);
    co_return PlatformReply{status, std::move(*body), reply->rawHeader("Content-Type")};
}
