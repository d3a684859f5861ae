#pragma once
#include "app_export.h"
#include "data/services/dac/dac_net_remote_notify.h"
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <memory>

class AsyncLatch;
class DacDeviceProvider;
class DacNetRemoteNotificationRequest;

// The connected DAC's change notifications: one long poll at a time on the
// link's session, and a new session when the DAC stops answering it. Follows
// the link: starts when it comes up, stops when it goes.
class APP_EXPORT DacNotifySession : public QObject {
    Q_OBJECT

public:
    static inline const QString kRecoveryFailedMessage = QStringLiteral("设备通知恢复失败，请重新连接设备");
    // Two recoveries without a good poll between them, and notifications are given up.
    static constexpr int kMaxRecoveries = 2;
    // A DAC that answers every poll at once must not be polled back to back.
    static constexpr qint64 kPollSpacingMs = 250;

    explicit DacNotifySession(DacDeviceProvider& link, QObject* parent = nullptr);

    bool isRunning() const { return m_loopRunning; }
    bool recoveryFailed() const { return m_recoveryFailed; }
    // Neither recovering nor given up: a read or refresh may go out.
    bool isSettled() const { return !m_recovery && !m_recoveryFailed; }
    // Waits out a running recovery; false when it failed or there is no link any more.
    QCoro::Task<bool> waitForRecovery();
    // Minimised or hidden counts as background; back in front, a connected DAC gets a new session.
    void setAppForeground(bool foreground);
    QCoro::Task<bool> recover(QString reason);

signals:
    void batchArrived(const QList<DacNetRemoteNotify>& batch);
    // The old session is dropped: reads in flight are worth nothing.
    void recovering();
    // A new session polls again; state may have changed meanwhile.
    void recovered();

private:
    void start();
    void stop();
    void forget();
    QCoro::Task<> listen();

    DacDeviceProvider& m_link;
    bool m_inBackground = false;
    bool m_loopRunning = false;
    quint64 m_pollGeneration = 0;
    std::shared_ptr<DacNetRemoteNotificationRequest> m_request;
    std::shared_ptr<AsyncLatch> m_recovery;  // set while a recovery runs
    bool m_recoveryOk = false;
    bool m_recoveryFailed = false;
    int m_recoveryAttempts = 0;
    int m_failureCount = 0;
    qint64 m_lastPollMs = -1;
};
