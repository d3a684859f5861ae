#pragma once
#include "app_export.h"
#include "core/json/ordered_json.h"
#include "core/result/outcome.h"
#include "features/remote_screen/data/deferred_timer.h"
#include "features/remote_screen/data/peer_connection.h"
#include "features/remote_screen/domain/receiver_video_stats.h"
#include "features/remote_screen/domain/remote_screen_quality.h"
#include "features/remote_screen/domain/remote_signal_records.h"
#include "features/remote_screen/domain/touch_stream_event.h"
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QCoroTask>
#include <memory>
#include <optional>

class AsyncLatch;
class Clock;
class ClockTimer;
class RemoteSignalingLink;

// One mirroring session at a time with the player: the start handshake over
// the WebSocket, the answer to the player's offer, ICE both ways, the control
// data channel and the receiver statistics. The player offers, we answer and
// only receive. Restarts are the caller's decision.
class APP_EXPORT RemoteWebRTCService : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kStartResponseTimeoutMs = 20'000;
    static constexpr qint64 kAnswerResponseTimeoutMs = 10'000;
    static constexpr qint64 kConnectionCheckMs = 30'000;
    static constexpr qint64 kDataChannelFallbackMs = 2'000;
    static constexpr qint64 kStatsIntervalMs = 3'000;

    // Chosen from the player's product information before a connection is made.
    enum class ReceiverLatencyProfile { Balanced30Fps, LegacyExtreme };
    static QString receiverLatencyProfileName(ReceiverLatencyProfile profile);

    RemoteWebRTCService(RemoteSignalingLink& link, PeerConnectionFactory& factory, Clock& clock,
                        QObject* parent = nullptr);
    ~RemoteWebRTCService() override;

    // Resolves once the player accepted our answer; the failure's message is
    // the text the screen shows.
    QCoro::Task<Outcome<>> startRemoteControl(QJsonObject streamSettings, QString restartReason);
    // Starts the media framework on a worker when mirroring is asked for;
    // the first session waits for it there rather than on the GUI thread.
    void startMediaInBackground() {
        if (!m_mediaStarted) m_mediaStarted = m_factory.startInBackground();
    }
    void stopRemoteControl();
    void dispose();
    bool acknowledgeFirstFrameRendered();

    bool isConnected() const;
    bool isH265Session() const { return m_activeVideoCodec == QLatin1String("H265"); }
    std::optional<QString> currentSessionId() const { return m_currentSessionId; }
    // The system package the last start found missing (no connection could
    // be made without it); empty when the start got as far as a connection.
    QString missingPackage() const { return m_missingPackage; }
    QString activeVideoCodec() const { return m_activeVideoCodec; }
    PeerConnection* peerConnection() const { return m_peer.get(); }
    // Where every session's decoded frames go, this one and the next ones.
    void setVideoSink(QObject* sink);

    // Control data channel; true when the message was handed to the channel.
    bool sendTouchInit(double width, double height);
    bool sendTouchStream(const TouchStreamEvent& event);
    bool sendTouchCancel(const QString& reason);
    bool sendRawJson(const OrderedJson& message);
    void sendBackKey();

    // Health, for the watchdogs.
    bool hasVideoStream() const { return m_hasVideoStream; }
    bool hasRecentVideoFrame() const;
    bool hasRecentDecodedVideoFrame() const;
    bool hasReliableRuntimeVideoFrameStats() const;
    bool isSessionHealthy() const;
    void markVideoFrameRendered();
    QString healthSummary() const;

    // Cached per connection of the player's socket; asks the player for its
    // product information when none is held.
    QCoro::Task<ReceiverLatencyProfile> resolveReceiverLatencyProfile();

signals:
    void remoteStreamChanged();
    void touchMessage(const QJsonObject& message);
    void qualityChanged(const RemoteScreenQualitySnapshot& snapshot);
    void iceStateChanged(IceState state);
    void captureFailed(const RemoteCaptureFailure& failure);
    void codecFallbackRequested(const RemoteCodecFallbackRequest& request);

private:
    bool initialize();
    void bindPeer(PeerConnection* peer, int generation);
    void handleSignalingText(const QString& text);
    void handleSignalingMessage(const QJsonObject& message);
    bool requiresSessionScopedSignaling() const;
    void armStartWait(const QString& id);
    void cacheDeviceOffer(const QJsonObject& message);
    void checkStartReady();
    void completeStartWait(bool result);
    void armAnswerWait(const QString& id);
    void completeAnswerWait(bool result);
    QCoro::Task<Outcome<>> answerOffer(QString offer);
    QCoro::Task<> handleRemoteCandidate(QJsonObject message);
    QCoro::Task<> flushPendingRemoteCandidates(QPointer<PeerConnection> peer, int generation, QString id);
    bool isCurrent(PeerConnection* peer, int generation, const std::optional<QString>& id = std::nullopt) const;
    void onLocalCandidate(const QString& candidate, const QString& mid, int mline);
    void emitCodecFallback(const QJsonObject& message);
    void startConnectionCheck();

    // Data channel.
    void acceptRemoteChannel(PeerDataChannel* channel);
    void scheduleDataChannelFallback(const QString& reason);
    void onDataChannelFallback(QPointer<PeerConnection> peer, int generation);
    bool hasOpenOrPendingDataChannel() const;
    void setupDataChannel(PeerDataChannel* channel, bool remote);
    void onDataChannelState(PeerDataChannel* channel, DataChannelState state);
    void onDataChannelText(PeerDataChannel* channel, const QByteArray& text);
    bool isDataChannelReady() const;
    bool sendDataChannel(const OrderedJson& message);
    void dropDataChannel();

    // Statistics.
    void startStatsPolling();
    QCoro::Task<> pollStats(QPointer<PeerConnection> peer, int generation);
    void resetQuality();

    void cleanup();

    RemoteSignalingLink& m_link;
    PeerConnectionFactory& m_factory;
    Clock& m_clock;
    std::optional<QFuture<void>> m_mediaStarted;
    std::unique_ptr<PeerConnection, void (*)(PeerConnection*)> m_peer;
    int m_peerGeneration = 0;
    int m_sessionCounter = 0;
    std::optional<QString> m_currentSessionId;
    QString m_activeVideoCodec = QStringLiteral("H264");
    std::optional<QString> m_forcedVideoCodec;
    QStringList m_supportedReceiveCodecs{QStringLiteral("H264")};
    bool m_initialized = false;
    QString m_missingPackage;
    std::optional<ReceiverLatencyProfile> m_cachedLatencyProfile;
    std::optional<quint64> m_cachedLatencyProfileGeneration;
    bool m_disposed = false;

    std::shared_ptr<AsyncLatch> m_startLatch;
    DeferredTimer m_startTimer;
    bool m_startSucceeded = false;
    bool m_deviceOfferReceived = false;
    std::optional<QString> m_cachedDeviceOffer;
    std::shared_ptr<AsyncLatch> m_answerLatch;
    DeferredTimer m_answerTimer;
    DeferredTimer m_connectionCheckTimer;

    struct Candidate {
        QString candidate;
        QString sdpMid;
        int sdpMLineIndex = 0;
    };
    bool m_remoteDescriptionSet = false;
    QList<Candidate> m_pendingRemoteCandidates;
    // Candidates refused this session (over the size or the parking cap);
    // the first refusal is logged, the count with the flush.
    int m_droppedRemoteCandidates = 0;
    bool m_iceSendingEnabled = false;
    QList<Candidate> m_localCandidateCache;
    std::optional<PeerState> m_lastPeerState;
    std::optional<IceState> m_lastIceState;
    bool m_hasVideoStream = false;

    QPointer<QObject> m_videoSink;
    QPointer<PeerDataChannel> m_dataChannel;
    bool m_dataChannelIsRemote = false;
    std::optional<DataChannelState> m_lastDataChannelState;
    DeferredTimer m_dataChannelFallbackTimer;

    DeferredTimer m_statsTimer;
    bool m_statsInFlight = false;
    ReceiverVideoStats m_stats;
    RemoteScreenQualityEstimator m_qualityEstimator;
};
