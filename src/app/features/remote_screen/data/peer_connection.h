#pragma once
#include "app_export.h"
#include <QFuture>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QCoroTask>
#include <memory>
#include <optional>


// States as the WebRTC statistics model names them; the service compares
// only these values, whatever stack stands behind the interface.
enum class PeerState { New, Connecting, Connected, Disconnected, Failed, Closed };
enum class IceState { New, Checking, Connected, Completed, Disconnected, Failed, Closed };
enum class DataChannelState { Connecting, Open, Closing, Closed };

APP_EXPORT QString peerStateName(PeerState state);
APP_EXPORT QString iceStateName(IceState state);
APP_EXPORT QString dataChannelStateName(DataChannelState state);

// One data channel of a peer connection; text messages only.
class APP_EXPORT PeerDataChannel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QString label() const = 0;
    virtual DataChannelState state() const = 0;
    // Hands the text to the channel without waiting; false when it refused.
    virtual bool sendText(const QByteArray& text) = 0;
    virtual void close() = 0;

signals:
    void stateChanged(DataChannelState state);
    void textReceived(const QByteArray& text);
    void binaryReceived();
};

// The receive-only peer connection of a mirroring session: the player
// offers, we answer. Events arrive on the GUI thread.
class APP_EXPORT PeerConnection : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // False when the stack refused the description.
    virtual QCoro::Task<bool> setRemoteOffer(QString sdp) = 0;
    // The answer's SDP, or none.
    virtual QCoro::Task<std::optional<QString>> createAnswer() = 0;
    virtual QCoro::Task<bool> setLocalAnswer(QString sdp) = 0;
    virtual QCoro::Task<bool> addRemoteCandidate(QString candidate, QString sdpMid, int sdpMLineIndex) = 0;
    // Our own channel, announced in band; none when it could not be made.
    virtual PeerDataChannel* createDataChannel(const QString& label) = 0;
    // The statistics reports of the received video (inbound-rtp, track).
    virtual QCoro::Task<QList<QJsonObject>> videoStats() = 0;
    // Where decoded frames go once the video track is there: a QVideoSink.
    virtual void setVideoSink(QObject* sink) = 0;
    virtual void close() = 0;

    virtual PeerState connectionState() const = 0;
    virtual IceState iceState() const = 0;
    virtual bool signalingClosed() const = 0;
    // What the stack holds of the receiver's settings, for the log and the
    // tests (names are the stack's own); empty where it has none to tell.
    virtual QVariantMap receiverSettings() const { return {}; }

signals:
    void localCandidate(const QString& candidate, const QString& sdpMid, int sdpMLineIndex);
    void connectionStateChanged(PeerState state);
    void iceStateChanged(IceState state);
    // The player opened a channel; the connection keeps ownership.
    void remoteDataChannel(PeerDataChannel* channel);
    // The player's video track arrived.
    void videoTrackAdded();
    // A decoded frame was handed to the sink.
    void frameDelivered();
};

// Makes peer connections; one per session.
class APP_EXPORT PeerConnectionFactory {
public:
    virtual ~PeerConnectionFactory();
    // Codecs this desktop can decode, "H264" first.
    virtual QStringList receiveCodecs() const = 0;
    virtual std::unique_ptr<PeerConnection> create() = 0;
    // The system package (by its Debian name) of the receiver's media
    // elements that is not installed, the first of them; empty when none is
    // missing. Asked after a connection could not be made.
    virtual QString missingPackage() const { return {}; }
    // Starts the media framework in the background, so the first session
    // does not wait for it on the GUI thread; finished once it has started.
    virtual QFuture<void> startInBackground() { return QtFuture::makeReadyFuture(); }
};
