#pragma once
#include "features/remote_screen/data/peer_connection.h"
#include <QFuture>
#include <QStringList>
#include <QVariantMap>
#include <memory>

class Clock;

// Built into a library of its own, loaded at the first mirroring session
// (LoadedPeerConnectionFactory), so the app starts without GStreamer mapped.
// The desktop's receive-only peer connection on GStreamer's webrtcbin:
// max-bundle, no STUN or TURN, the player's H.264 or H.265 decoded into
// RGBA frames for a QVideoSink. GStreamer calls back on its own threads;
// every event is queued to the GUI thread and dropped there once the
// connection is gone.
class GstPeerConnection final : public PeerConnection {
    Q_OBJECT
public:
    // `localAddresses`: where ICE gathers when given (tests: loopback, which
    // the ICE library leaves out when it lists the interfaces itself).
    GstPeerConnection(Clock& clock, const QStringList& localAddresses, QObject* parent = nullptr);
    ~GstPeerConnection() override;

    // How long the jitter buffer waits for a missing packet's retransmission
    // before the picture moves on: a LAN round trip is a few ms, and
    // webrtcbin's own 200 ms is a freeze a pointer user feels.
    static constexpr int kJitterBufferLatencyMs = 50;

    bool isValid() const;
    // What the pipeline holds of the receiver's settings: "latency" (ms) and
    // "bundle-policy" of webrtcbin, and once the video is linked the frame
    // sink's "sync", "max-buffers" and "drop".
    QVariantMap receiverSettings() const override;

    QCoro::Task<bool> setRemoteOffer(QString sdp) override;
    QCoro::Task<std::optional<QString>> createAnswer() override;
    QCoro::Task<bool> setLocalAnswer(QString sdp) override;
    QCoro::Task<bool> addRemoteCandidate(QString candidate, QString sdpMid, int sdpMLineIndex) override;
    PeerDataChannel* createDataChannel(const QString& label) override;
    QCoro::Task<QList<QJsonObject>> videoStats() override;
    void setVideoSink(QObject* sink) override;
    void close() override;

    PeerState connectionState() const override;
    IceState iceState() const override;
    bool signalingClosed() const override;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

class GstPeerConnectionFactory final : public PeerConnectionFactory {
public:
    explicit GstPeerConnectionFactory(Clock& clock, QStringList localAddresses = {});
    // Starts GStreamer and reads its plug-in registry on a worker thread, once
    // per process (seconds on a cold registry, which the first open of the
    // screen would otherwise spend on the GUI thread); then, back on the GUI
    // thread at idle, lets Qt Multimedia bring up its backend. The future
    // finishes when the worker is done.
    static QFuture<void> warmUp();
    // H.265 only when its depayloader and decoder are installed.
    QStringList receiveCodecs() const override;
    std::unique_ptr<PeerConnection> create() override;
    // The elements of the Recommends the receiver cannot work without; the
    // plug-in registry is read again first, for a package installed since.
    QString missingPackage() const override;

private:
    Clock& m_clock;
    QStringList m_localAddresses;
};

// The symbols the app resolves in this library.
extern "C" Q_DECL_EXPORT PeerConnectionFactory* vsnCreatePeerConnectionFactory(Clock& clock,
                                                                              const QStringList& localAddresses);
extern "C" Q_DECL_EXPORT void vsnWarmUpPeerConnections(QFuture<void>* started);
