#pragma once
#include "fake_clock.h"
#include "fake_remote_peer.h"
#include "features/remote_screen/data/remote_webrtc_service.h"
#include "features/remote_screen/providers/remote_control_provider.h"
#include <QJsonObject>
#include <QPointer>
#include <optional>

// A mirroring session over a scripted player: the WebSocket answers the
// start and the answer, the peer connection is a fake the test drives.
struct RemoteSessionStage {
    FakeClock clock;
    FakeSignalingLink link;
    FakePeerFactory factory;
    RemoteWebRTCService service{link, factory, clock};
    RemoteControlProvider provider{service, link, clock};
    bool playerAnswers = true;
    bool playerAcceptsAnswer = true;
    // The player's control channel of the last `video()`.
    QPointer<FakeDataChannel> channel;

    // Waits still running end here, while the stage is alive to hear them.
    ~RemoteSessionStage() {
        link.onSent = nullptr;
        service.dispose();
        clock.advance(0);
    }
    RemoteSessionStage() {
        link.onSent = [this](const QJsonObject& m) {
            if (!playerAnswers) return;
            const QString id = m.value("session_id").toString();
            if (m.value("operate") == "start_webrtc") reply(id, "start_webrtc_success", {{"sdp", offerSdp()}});
            if (m.value("operate") == "answer") reply(id, playerAcceptsAnswer ? "answer_success" : "answer_fail");
        };
    }
    static QString offerSdp() {
        return QStringLiteral("v=0\r\nm=video 9 UDP/TLS/RTP/SAVPF 96 98\r\na=rtpmap:96 H264/90000\r\n"
                              "a=rtpmap:98 H265/90000\r\n");
    }
    void reply(const QString& id, const QString& operate, QJsonObject fields = {}) {
        fields.insert("type", "phoneControllerDeviceScreen");
        fields.insert("operate", operate);
        fields.insert("session_id", id);
        link.push(fields);
        if (operate == "start_webrtc_success") {
            fields.insert("operate", "offer");
            link.push(fields);
        }
    }
    void answerStart(const QJsonObject& start) {
        const QString id = start.value("session_id").toString();
        reply(id, "start_webrtc_success", {{"sdp", offerSdp()}});
        clock.advance(0);
        reply(id, "answer_success");
        clock.advance(0);
    }
    bool start(QJsonObject config = {{"width", 1280}}) {
        std::optional<bool> result;
        provider.startRemoteControl(config).then([&](bool ok) { result = ok; });
        clock.advance(0);
        return result.value_or(false);
    }
    // The player's video arrives and plays on a healthy connection.
    void video(bool drawn) {
        auto& peer = *factory.last;
        // Statistics that show frames coming, without decoder counters.
        const QJsonObject report{{"type", "inbound-rtp"}, {"kind", "video"}, {"framesPerSecond", 30}};
        peer.stats = QList<QJsonObject>{report};
        peer.setStates(PeerState::Connected, IceState::Connected);
        channel = peer.openPlayerChannel();
        emit peer.videoTrackAdded();
        if (drawn) provider.markFirstFrameRendered();
    }
    QList<QJsonObject> starts() const { return link.sentOf("start_webrtc"); }
};
