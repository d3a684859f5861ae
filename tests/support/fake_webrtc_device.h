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
    // The picture and its encoding; the default is a small solid picture.
    struct Picture {
        int width = 320;
        int height = 240;
        int fps = 30;
        // A videotestsrc pattern with its options, e.g. "smpte horizontal-speed=4".
        QString pattern = QStringLiteral("solid-color");
        quint32 rgb = 0xff0000;
        // x264's target; 0 leaves its default.
        int kbps = 0;
        // Each frame carries the steady clock's microseconds (see stampOf)
        // from the moment the source made it.
        bool stamped = false;
    };
    // `rgb`: the colour of the picture, 0xRRGGBB.
    FakeWebRtcDevice(FakeSignalingLink& link, quint32 rgb, QObject* parent = nullptr);
    FakeWebRtcDevice(FakeSignalingLink& link, const Picture& picture, QObject* parent = nullptr);
    // The source and encoder up to RTP packets of payload type 96, in gst-launch syntax.
    static QString encoderChain(const Picture& picture);
    // The stamp of a received I420 frame's luma plane: the low 32 bits of
    // the steady clock in µs when the sender made it (see stampNowMicros).
    static quint32 stampOf(const uchar* luma, int bytesPerLine);
    static quint32 stampNowMicros();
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
