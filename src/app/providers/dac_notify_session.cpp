/*
 * Keeps one notification poll outstanding on the link's session and replaces that session when
 * polling fails. listen() loops while the link holds and hands each non-empty batch out as
 * batchArrived; a failure judged serious enough goes to recover(), which creates a session, opens
 * the latch for those waiting and lets polling go on. start() and stop() raise m_pollGeneration,
 * so a reply belonging to an earlier generation is discarded. The object can be destroyed during a
 * co_await, hence the QPointer checks before members are used again.
 */
#include "providers/dac_notify_session.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/dac/dac_net_remote_notification_request.h"
#include "providers/dac_device_provider.h"
#include <QPointer>

DacNotifySession::DacNotifySession(DacDeviceProvider& link, QObject* parent) : QObject(parent), m_link(link) {
    connect(&link, &DacDeviceProvider::linkUp, this, &DacNotifySession::start);
    connect(&link, &DacDeviceProvider::linkDown, this, &DacNotifySession::stop);
    connect(&link, &DacDeviceProvider::boundDeviceChanged, this, &DacNotifySession::forget);
}

// Without this reset, a recovery given up on for the previous device would make start() refuse to
// poll the new one.
void DacNotifySession::forget() {
    m_recoveryFailed = false;
    m_recoveryAttempts = 0;
    m_failureCount = 0;
}

void DacNotifySession::start() {
    // Raised even when the loop already runs: that loop then drops its outstanding reply and polls
    // again, so no second loop is needed.
    ++m_pollGeneration;
    if (m_loopRunning || m_link.isDisposed() || m_recoveryFailed) return;
    m_loopRunning = true;
    Async::startDetached(listen(), "DAC notifications");
}

void DacNotifySession::stop() {
    ++m_pollGeneration;
    // Only the request is cancelled here; the loop ends by its own while condition and clears
    // m_loopRunning itself.
    if (m_request) m_request->cancel();
    m_request.reset();
}

QCoro::Task<bool> DacNotifySession::waitForRecovery() {
    if (!m_recovery) co_return true;
    // The local copy keeps the latch alive after recover() has reset m_recovery.
    auto running = m_recovery;
    QPointer<DacNotifySession> self(this);
    co_await AsyncLatch::wait(running, m_link.clock(), -1);
    co_return self && m_recoveryOk;
}

QCoro::Task<> DacNotifySession::listen() {
    QPointer<DacNotifySession> self(this);
    Clock& clock = m_link.clock();
    while (self && m_link.isConnected() && m_link.hasSession() && !m_link.isDisposed() && !m_recoveryFailed) {
        if (m_recovery) {
            co_await AsyncLatch::wait(m_recovery, clock, -1);
            continue;
        }
        // Last poll at 1000 and now 1100 gives 1000 + 250 - 1100, a 150 ms sleep; -1 means no poll
        // yet, so go at once. After sleeping, the loop conditions are checked afresh.
        const qint64 due = m_lastPollMs < 0 ? 0 : m_lastPollMs + kPollSpacingMs - clock.nowMs();
        if (due > 0) {
            co_await clock.sleep(due);
            continue;
        }
        m_lastPollMs = clock.nowMs();
        const quint64 g = m_pollGeneration;
        if (!m_link.session()) break;
        const DacNetRemoteSession session = *m_link.session();
        auto request = std::make_shared<DacNetRemoteNotificationRequest>();
        m_request = request;
        const auto batch = co_await m_link.netRemoteClient().getNotifies(session.path, session.host, session.port, request,
                                                                         session.scheme, session.sessionId);
        if (!self) co_return;
        if (m_request == request) m_request.reset();
        if (g != m_pollGeneration) continue;
        if (batch) {
            m_failureCount = 0;
            m_recoveryAttempts = 0;
            if (!batch->isEmpty() && !m_link.isDisposed()) emit batchArrived(*batch);
            continue;
        }
        qCWarning(lcSession).noquote() << "[DAC] DAC通知接收失败 错误=" + batch.error().message;
        ++m_failureCount;
        // A 404 or a status error recovers at the first failure; other errors are retried once and
        // recover at the second in a row.
        const bool recoverNow = batch.error().httpStatus == 404 || batch.error().kind == DacNetRemoteError::Kind::status ||
                                m_failureCount >= 2;
        if (!recoverNow) continue;
        const bool recovered = co_await recover(QStringLiteral("通知接收失败"));
        if (!self) co_return;
        if (!recovered) break;
    }
    if (self) m_loopRunning = false;
}

QCoro::Task<bool> DacNotifySession::recover(QString reason) {
    if (m_recovery) co_return co_await waitForRecovery();
    if (m_link.isDisposed() || !m_link.isConnected() || !m_link.hasSession()) co_return false;
    stop();
    m_link.invalidateTransactions(QStringLiteral("重建通知会话"));
    m_link.bumpSourceRevision();
    emit recovering();
    // With a limit of 2, attempts 0 and 1 go ahead and the next call gives up. A good poll or a
    // return to the foreground resets the count.
    if (m_recoveryAttempts >= kMaxRecoveries) {
        m_recoveryFailed = true;
        m_link.setErrorMessage(kRecoveryFailedMessage);
        m_link.notifyChanged();
        co_return false;
    }
    ++m_recoveryAttempts;
    m_recoveryFailed = false;
    auto latch = AsyncLatch::create();
    m_recovery = latch;
    m_link.notifyChanged();
    qCInfo(lcSession).noquote() << "[DAC] DAC通知会话开始恢复 原因=" + reason + " 次数=" + QString::number(m_recoveryAttempts);
    const DacDeviceProvider::ConnectionContext context = m_link.captureConnectionContext();
    QPointer<DacNotifySession> self(this);
    bool ok = false;
    if (const auto old = m_link.session()) {
        const auto session = co_await m_link.netRemoteClient().createSessionEndpoint(old->path, old->host, old->port);
        if (!self) co_return false;
        // If the connection changed meanwhile, the new session is ignored and ok stays false,
        // without marking recovery as failed.
        if (m_link.isConnectionContextCurrent(context)) {
            if (session) {
                m_link.renewSession(*session);
                m_failureCount = 0;
                m_link.setErrorMessage(std::nullopt);
                ok = true;
                qCInfo(lcSession).noquote() << "[DAC] DAC通知会话恢复成功 连接代次=" + QString::number(context.generation);
            } else {
                m_recoveryFailed = true;
                m_link.setErrorMessage(kRecoveryFailedMessage);
                qCWarning(lcSession).noquote() << "[DAC] DAC通知会话恢复失败 错误=" + session.error().message;
            }
        }
    }
    // The result must be stored before the latch opens, since waitForRecovery() reads it on
    // waking.
    m_recoveryOk = ok;
    if (m_recovery == latch) m_recovery.reset();
    latch->open();
    m_link.notifyChanged();
    if (ok && m_link.isConnected() && !m_link.isDisposed()) {
        // Called from listen(), the loop is still running and this only raises the generation;
        // after a loop has ended, it starts a new one.
        start();
        emit recovered();
        // The connection's lists are read again on the recovered session.
        co_await m_link.runLinkRead();
    }
    co_return ok;
}

void DacNotifySession::setAppForeground(bool foreground) {
    if (!foreground) {
        m_inBackground = true;
        return;
    }
    // Repeated foreground reports do nothing unless a background report came first.
    if (!m_inBackground) return;
    m_inBackground = false;
    if (!m_link.isConnected() || m_link.isDisposed()) return;
    // The old session may have expired while away: always start a new one.
    m_recoveryAttempts = 0;
    Async::startDetached(recover(QStringLiteral("应用返回前台")), "DAC resume");
}
#include "moc_dac_notify_session.cpp"
