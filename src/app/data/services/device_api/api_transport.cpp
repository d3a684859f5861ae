#include "data/services/device_api/api_transport.h"
#include "core/async/clock.h"
#include "data/services/device_api/api_request_run.h"
#include "core/async/queued_signal_wait.h"
#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace {
// The coroutine that owns a run resumes inside the run's done() signal.
struct ApiRunDeleteLater {
    void operator()(ApiRequestRun* run) const { run->deleteLater(); }
};
}  // namespace

ApiTransport::ApiTransport(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}

ApiTransport::~ApiTransport() {
    close();
    m_hosts.clear();
}

void ApiTransport::close() {
    // The coroutines awaiting these runs belong to the clients and services
    // being torn down with this transport: resuming them now (or from a queued
    // signal after they are gone) would run code of destroyed objects. The
    // runs end without waking anyone.
    m_closed = true;
    // A run that ended just before may have its caller's resumption queued
    // already, past the reach of the lists below.
    m_resumptions.dropAll();
    for (const auto& [key, host] : m_hosts) {
        // Copies: ending a run must not change the lists being walked.
        const auto waiting = host->waiting;
        const auto running = host->running;
        for (const auto* list : {&waiting, &running})
            for (const auto& run : *list) {
                if (!run) continue;
                QObject::disconnect(run, &ApiRequestRun::done, nullptr, nullptr);
                run->abandon(QStringLiteral("transport closed"));
            }
    }
}

QString ApiTransport::hostKey(const QUrl& url) {
    return url.scheme().toLower() + QStringLiteral("://") + url.host().toLower() + u':' +
           QString::number(url.port(url.scheme().compare(u"https", Qt::CaseInsensitive) == 0 ? 443 : 80));
}

ApiTransport::Host* ApiTransport::findHost(const QString& key) const {
    const auto it = m_hosts.find(key);
    return it == m_hosts.end() ? nullptr : it->second.get();
}

ApiTransport::Host& ApiTransport::hostFor(const QString& key) {
    if (Host* existing = findHost(key)) return *existing;
    auto host = std::make_unique<Host>();
    host->network = new QNetworkAccessManager(this);
    // Redirects would carry a request to another host than the one asked.
    host->network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    host->idleTimer = m_clock.createTimer(this);
    host->idleTimer->setSingleShot(true);
    Host& ref = *host;
    connect(ref.idleTimer.get(), &ClockTimer::timeout, ref.network, [&ref] {
        // Clearing waits for the pool's worker thread; after a time-out a
        // peer may still keep it busy, and the wait would hold this thread.
        if (!ref.stalled) ref.network->clearConnectionCache();
    });
    m_hosts.emplace(key, std::move(host));
    return ref;
}

QCoro::Task<ApiReply> ApiTransport::run(ApiRequest request, QNetworkRequest networkRequest) {
    const QString key = hostKey(networkRequest.url());
    std::unique_ptr<ApiRequestRun, ApiRunDeleteLater> run(new ApiRequestRun(m_clock, request, networkRequest));
    // Closed: the run is never started, so its caller stays parked.
    if (!run->isDone() && !m_closed) admit(key, run.get());
    if (!run->isDone()) co_await QueuedSignalWait(run.get(), &ApiRequestRun::done, &m_resumptions);
    // The run holds its own outcome; nothing of this transport is touched here.
    co_return run->reply();
}

void ApiTransport::admit(const QString& key, ApiRequestRun* run) {
    Host& host = hostFor(key);
    host.idleTimer->stop();
    // A run that times out aborts its own reply; its connection closes once
    // the pool's worker gets to it. The pool is left alone: clearing it waits
    // (up to 5 s) for that worker, which a peer flooding the connection keeps busy.
    connect(run, &ApiRequestRun::done, this, [this, key, run] { release(key, run); });
    if (host.running.size() < kMaxInFlightPerHost) {
        host.running.append(run);
        run->start(*host.network);
        return;
    }
    host.waiting.append(run);
}

void ApiTransport::release(const QString& key, ApiRequestRun* run) {
    Host* host = findHost(key);
    if (!host) return;
    if (run->isStarted()) host->stalled = run->reply().error.isTimeout();
    host->waiting.removeAll(run);
    if (host->running.removeAll(run) > 0) startWaiting(key);
}

void ApiTransport::startWaiting(const QString& key) {
    Host* host = findHost(key);
    if (!host) return;
    while (host->running.size() < kMaxInFlightPerHost && !host->waiting.isEmpty()) {
        const QPointer<ApiRequestRun> next = host->waiting.takeFirst();
        if (!next || next->isDone()) continue;
        host->running.append(next);
        next->start(*host->network);
    }
    if (host->running.isEmpty() && host->waiting.isEmpty()) host->idleTimer->start(kIdleTimeoutMs);
}

void ApiTransport::clearConnectionCaches() {
    for (const auto& [key, host] : m_hosts) host->network->clearConnectionCache();
}

int ApiTransport::inFlightCount(const QUrl& url) const {
    const Host* host = findHost(hostKey(url));
    return host ? host->running.size() : 0;
}

int ApiTransport::waitingCount(const QUrl& url) const {
    const Host* host = findHost(hostKey(url));
    return host ? host->waiting.size() : 0;
}
#include "moc_api_transport.cpp"
