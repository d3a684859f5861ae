#pragma once
#include "data/services/device_api/api_request.h"
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <memory>

class Clock;
class ClockTimer;
class QNetworkAccessManager;

// One request: drives the QNetworkReply, its connect / send / receive
// time-outs (the receive one per chunk), the overall deadline (all on the
// injected clock), the cancel token and the body read, and emits done()
// exactly once with the outcome. The deadline and the token run from
// construction, so a request still waiting for a connection slot can time
// out or be cancelled; start() sends it.
class APP_EXPORT ApiRequestRun : public QObject {
    Q_OBJECT
public:
    // Bytes Qt may buffer ahead of us; the body cap is enforced as data arrives.
    static constexpr qint64 kReadBufferBytes = 256 * 1024;
    // What a stream's reader (onChunk) takes per turn of the event loop.
    static constexpr qint64 kStreamSliceBytes = 64 * 1024;
    // Bodies from this size are decoded off the GUI thread.
    static constexpr qint64 kBackgroundDecodeBytes = 512 * 1024;
    // How long decoding a reply may take.
    static constexpr int kTransformTimeoutMs = 10'000;

    ApiRequestRun(Clock& clock, const ApiRequest& request, const QNetworkRequest& networkRequest,
                  QObject* parent = nullptr);
    ~ApiRequestRun() override;

    void start(QNetworkAccessManager& network);
    // Ends a request that will never be started or answered (its transport is going).
    void abandon(const QString& reason);

    const ApiReply& reply() const { return m_result; }
    bool isDone() const { return m_done; }
    bool isStarted() const { return m_started; }
    // Whether the request reached the peer (any time-out after this is a receive one).
    bool requestSent() const { return m_phase == Phase::Receiving; }

    // The failure kind of a network error; `requestSent` tells a time-out
    // while connecting from one while waiting for the reply.
    static ApiError::Kind errorKindFor(QNetworkReply::NetworkError error, bool requestSent);

signals:
    void done();

private:
    enum class Phase { Connecting, Sending, Receiving };

    void armPhase(Phase phase);
    void armDeadline();
    void onPhaseTimeout();
    void onOverallTimeout();
    void onDeadline();
    void onCancelled();
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void readHeaders();
    bool statusAccepted() const;
    bool takeChunk(const QByteArray& chunk);
    void finishWithStatus();
    void decodeThenFinish();
    // Fails the call: the body holds more array entries than the request allows.
    void refuseEntries();
    void finish(const ApiError& error);

    Clock& m_clock;
    ApiRequest m_request;
    QNetworkRequest m_networkRequest;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<ClockTimer> m_phaseTimer;
    std::unique_ptr<ClockTimer> m_overallTimer;
    std::unique_ptr<ClockTimer> m_deadlineTimer;
    std::unique_ptr<ClockTimer> m_transformTimer;
    Phase m_phase = Phase::Connecting;
    qint64 m_bodyBytes = 0;
    bool m_started = false;
    bool m_headersRead = false;
    bool m_done = false;
    bool m_drainQueued = false;  // a stream's next slice waits for the event loop
    quint64 m_decodeGeneration = 0;
    ApiReply m_result;
};
