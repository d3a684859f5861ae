#pragma once
#include "data/services/device_api/api_request.h"
#include <QObject>
#include <QPointer>
#include <memory>

class Clock;
class ClockTimer;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// Settles once, with the first outcome reported to it: lets a coroutine
// wait for whichever of several signals comes first.
class ApiWaitRace : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void settle(int outcome) {
        if (m_outcome >= 0) return;
        m_outcome = outcome;
        emit settled();
    }
    int outcome() const { return m_outcome; }
    bool isSettled() const { return m_outcome >= 0; }

signals:
    void settled();

private:
    int m_outcome = -1;
};

// One request in flight: drives the QNetworkReply, its connect / send /
// receive time-outs (on the injected clock), the overall bound, the cancel
// token and the body read, and emits done() exactly once with the outcome.
class ApiRequestRun : public QObject {
    Q_OBJECT
public:
    ApiRequestRun(QNetworkAccessManager& network, Clock& clock, const ApiRequest& request,
                  const QNetworkRequest& networkRequest, QObject* parent = nullptr);
    ~ApiRequestRun() override;

    const ApiReply& reply() const { return m_result; }
    bool isDone() const { return m_done; }

signals:
    void done();

private:
    enum class Phase { Connecting, Sending, Receiving };

    void armPhase(Phase phase);
    void onPhaseTimeout();
    void onOverallTimeout();
    void onCancelled();
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void readHeaders();
    void finishWithStatus();
    void finish(const ApiError& error);

    Clock& m_clock;
    ApiRequest m_request;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<ClockTimer> m_phaseTimer;
    std::unique_ptr<ClockTimer> m_overallTimer;
    Phase m_phase = Phase::Connecting;
    bool m_headersRead = false;
    bool m_done = false;
    ApiReply m_result;
};
