/*
 * Replaces the peer connection, its data channels, their factory and the signalling link with
 * objects that record calls and use no network. The app's calls fill lists such as `sent` and
 * offersApplied; the test answers through methods such as receive(), setStates() and push(), whose
 * signals reach the app. The factory makes the connections and copies its answer into them, so a
 * new factory answer affects just the connections created after it.
 */
#pragma once
#include "features/remote_screen/data/peer_connection.h"
#include "features/remote_screen/data/remote_signaling_link.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QPromise>
#include <QStringList>
#include <functional>

// Stand-ins for the WebRTC stack and the player's WebSocket, for tests of the
// mirroring session: each records what the app did and lets the test play
// the player's part.
class FakeDataChannel final : public PeerDataChannel {
    Q_OBJECT
public:
    FakeDataChannel(QString label, DataChannelState state, QObject* parent)
        : PeerDataChannel(parent), m_label(std::move(label)), m_state(state) {}
    QString label() const override { return m_label; }
    DataChannelState state() const override { return m_state; }
    bool sendText(const QByteArray& text) override {
        // A channel that is not open takes nothing: the send fails and neither log grows.
        if (m_state != DataChannelState::Open) return false;
        // Text that is not a JSON object becomes an empty object, which keeps `sent` and sentText
        // in step.
        sent.append(QJsonDocument::fromJson(text).object());
        sentText.append(text);
        return true;
    }
    void close() override { setState(DataChannelState::Closed); }
    void setState(DataChannelState state) {
        // Repeating a state is silent, so closing twice reports it once. The new state is stored
        // before the signal, so a slot that calls state() sees it.
        if (m_state == state) return;
        m_state = state;
        emit stateChanged(state);
    }
    // Does not look at the state, so text can be delivered on a channel that is not open.
    void receive(const QByteArray& text) { emit textReceived(text); }

    QList<QJsonObject> sent;
    QList<QByteArray> sentText;

private:
    QString m_label;
    DataChannelState m_state;
};

class FakePeerConnection final : public PeerConnection {
    Q_OBJECT
public:
    using PeerConnection::PeerConnection;

    QCoro::Task<bool> setRemoteOffer(QString sdp) override {
        offersApplied.append(sdp);
        // The offer is logged before this test: with the flag set, the first call sees a size of 1
        // and is refused, the second sees 2 and is accepted.
        const bool ok = refuseRepairedOfferOnce ? offersApplied.size() > 1 : true;
        co_return ok;
    }
    QCoro::Task<std::optional<QString>> createAnswer() override { co_return answerSdp; }
    QCoro::Task<bool> setLocalAnswer(QString sdp) override {
        localAnswer = sdp;
        co_return true;
    }
    QCoro::Task<bool> addRemoteCandidate(QString candidate, QString, int) override {
        remoteCandidates.append(candidate);
        co_return true;
    }
    PeerDataChannel* createDataChannel(const QString& label) override {
        // Starts connecting, so sends fail until the test sets it to Open. The connection is its
        // parent and deletes it; ownChannels holds QPointers that then turn null.
        auto* channel = new FakeDataChannel(label, DataChannelState::Connecting, this);
        ownChannels.append(channel);
        return channel;
    }
    QCoro::Task<QList<QJsonObject>> videoStats() override { co_return stats; }
    void setVideoSink(QObject*) override {}
    // Just sets the flag that signalingClosed() returns; the states and channels stay as they are
    // and no signal is sent.
    void close() override { closed = true; }
    PeerState connectionState() const override { return m_state; }
    IceState iceState() const override { return m_ice; }
    bool signalingClosed() const override { return closed; }

    // The player's side.
    void setStates(PeerState state, IceState ice) {
        // ICE moves first: a slot run directly by iceStateChanged still reads the old
        // connectionState(). Both signals are sent even when nothing changed.
        m_ice = ice;
        emit iceStateChanged(ice);
        m_state = state;
        emit connectionStateChanged(state);
    }
    FakeDataChannel* openPlayerChannel(const QString& label = QStringLiteral("control"),
                                       DataChannelState state = DataChannelState::Open) {
        // Already open by default when the app first sees it, so no stateChanged follows for the
        // opening. It is not added to ownChannels.
        auto* channel = new FakeDataChannel(label, state, this);
        emit remoteDataChannel(channel);
        return channel;
    }
    void gatherCandidate(const QString& candidate) { emit localCandidate(candidate, QStringLiteral("0"), 0); }

    QStringList offersApplied;
    QString localAnswer;
    QStringList remoteCandidates;
    QList<QPointer<FakeDataChannel>> ownChannels;
    QList<QJsonObject> stats;
    bool refuseRepairedOfferOnce = false;
    bool closed = false;
    std::optional<QString> answerSdp =
        QStringLiteral("v=0\r\nm=video 9 UDP/TLS/RTP/SAVPF 96\r\na=rtpmap:96 H264/90000\r\n");

private:
    PeerState m_state = PeerState::New;
    IceState m_ice = IceState::New;
};

class FakePeerFactory final : public PeerConnectionFactory {
public:
    QStringList receiveCodecs() const override { return codecs; }
    std::unique_ptr<PeerConnection> create() override {
        // A creation that fails here leaves `last` and `created` untouched.
        if (!missing.isEmpty()) return nullptr;
        auto peer = std::make_unique<FakePeerConnection>();
        peer->answerSdp = answerSdp;
        // The caller owns the connection; this QPointer turns null once it is destroyed.
        last = peer.get();
        ++created;
        return peer;
    }
    QStringList codecs{QStringLiteral("H264"), QStringLiteral("H265")};
    // Set, no connection is made: the system lacks this package.
    QString missing;
    QString missingPackage() const override { return missing; }
    // The answer every new connection makes; its first codec becomes the session's.
    std::optional<QString> answerSdp =
        QStringLiteral("v=0\r\nm=video 9 UDP/TLS/RTP/SAVPF 96\r\na=rtpmap:96 H264/90000\r\n");
    // Unset, the media framework is ready at once; a test that emplaces and
    // starts it finishes it when it wants the framework up.
    QFuture<void> startInBackground() override {
        ++mediaStarts;
        return media ? media->future() : QtFuture::makeReadyFuture();
    }
    QPointer<FakePeerConnection> last;
    int created = 0;
    std::optional<QPromise<void>> media;
    int mediaStarts = 0;
};

class FakeSignalingLink final : public RemoteSignalingLink {
    Q_OBJECT
public:
    bool sendText(const QString& text) override {
        if (!connected) return false;
        sentText.append(text);
        sent.append(QJsonDocument::fromJson(text.toUtf8()).object());
        // Runs inside the send, so an answer pushed from here can reach the app before its
        // sendText() has returned.
        if (onSent) onSent(sent.last());
        emit sentMessage(sent.last());
        return true;
    }
    bool isConnected() const override { return connected; }
    std::optional<QString> senderPlatform() const override { return platform; }
    std::optional<int> mirroringProtocolVersion() const override { return protocolVersion; }
    std::optional<QString> sessionHost() const override { return host; }
    std::optional<QString> receiverLatencyProfile() const override { return latencyProfile; }
    bool hasProductInfo() const override { return productInfo; }
    quint64 connectionGeneration() const override { return generation; }
    QCoro::Task<> resolveProductInfo() override {
        ++productInfoRequests;
        // The task finishes without suspending, so values the caller is to find afterwards must be
        // set in this hook or earlier.
        if (onProductInfoRequest) onProductInfoRequest();
        co_return;
    }

    void setConnected(bool on) {
        // Emits even when the value is unchanged and leaves `generation` alone; a test that needs
        // a new generation sets it itself.
        connected = on;
        emit connectedChanged(on);
    }
    void push(const QJsonObject& message) { emit textReceived(QString::fromUtf8(QJsonDocument(message).toJson())); }
    // The sent messages of one operation, in order.
    QList<QJsonObject> sentOf(const QString& operate) const {
        QList<QJsonObject> out;
        for (const auto& m : sent)
            if (m.value(QLatin1String("operate")).toString() == operate) out.append(m);
        return out;
    }

    // The player's part, run for every message the app sends.
    std::function<void(const QJsonObject&)> onSent;
    bool connected = true;
    std::optional<QString> platform;
    std::optional<int> protocolVersion;
    std::optional<QString> host;
    std::optional<QString> latencyProfile;
    bool productInfo = false;
    quint64 generation = 1;
    int productInfoRequests = 0;
    std::function<void()> onProductInfoRequest;  // the player's answer, when it gives one
    QStringList sentText;
    QList<QJsonObject> sent;

signals:
    void sentMessage(const QJsonObject& message);
};
