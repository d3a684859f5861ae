#pragma once
#include "app_export.h"
#include "core/async/queued_signal_wait.h"
#include "data/services/device_api/api_request.h"
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>
#include <unordered_map>

class ApiRequestRun;
class Clock;
class ClockTimer;
class QNetworkAccessManager;
class QNetworkRequest;

// Runs device requests with one connection pool per host (scheme, host,
// port), so one peer that stalls its pool cannot starve requests to others.
// At most kMaxInFlightPerHost requests run per host; later ones wait in
// order. A pool idle for kIdleTimeoutMs drops its connections, unless its
// last request timed out; a request that times out aborts only its own reply.
class APP_EXPORT ApiTransport : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxInFlightPerHost = 4;
    static constexpr qint64 kIdleTimeoutMs = 5'000;

    explicit ApiTransport(Clock& clock, QObject* parent = nullptr);
    ~ApiTransport() override;
    // Ends every run without waking its caller, and parks any later one: for
    // the teardown of the services whose coroutines await these runs.
    void close();

    // Never throws; failures come back in ApiReply::error.
    QCoro::Task<ApiReply> run(ApiRequest request, QNetworkRequest networkRequest);

    // Drops every pooled connection (after a network change).
    void clearConnectionCaches();
    int inFlightCount(const QUrl& url) const;
    int waitingCount(const QUrl& url) const;

private:
    struct Host {
        QNetworkAccessManager* network = nullptr;
        std::unique_ptr<ClockTimer> idleTimer;
        QList<QPointer<ApiRequestRun>> running;
        QList<QPointer<ApiRequestRun>> waiting;
        // The last request that went out timed out.
        bool stalled = false;
    };
    static QString hostKey(const QUrl& url);
    Host& hostFor(const QString& key);
    Host* findHost(const QString& key) const;
    void admit(const QString& key, ApiRequestRun* run);
    void release(const QString& key, ApiRequestRun* run);
    void startWaiting(const QString& key);

    Clock& m_clock;
    bool m_closed = false;
    // The callers waiting on a run: close() drops them, queued or not.
    QueuedResumptions m_resumptions;
    std::unordered_map<QString, std::unique_ptr<Host>> m_hosts;
};
