#pragma once
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class FakeSignalingLink;

// A player's sending side on webrtcbin, for end-to-end tests on loopback: a
// solid test picture encoded with x264 and offered send-only, plus a
// "control" data channel. It answers the app's signalling on `link` like a
// player: start_webrtc → success and offer, answer → answer_success, ICE
// both ways.
class FakeWebRtcDevice : public QObject {
    Q_OBJECT
public:
    // `rgb`: the colour of the picture, 0xRRGGBB.
    FakeWebRtcDevice(FakeSignalingLink& link, quint32 rgb, QObject* parent = nullptr);
    ~FakeWebRtcDevice() override;

    bool isValid() const;
    // What arrived on the control channel, in order.
    QList<QJsonObject> controlMessages;
    bool controlOpen() const;
    void sendControl(const QJsonObject& message);

    struct Impl;

private:
    void onAppMessage(const QJsonObject& message);
    std::unique_ptr<Impl> d;
};
