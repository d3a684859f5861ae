/*
 * Plays the sending end of a WebRTC screen stream: a GStreamer pipeline encodes a test picture as
 * H.264 and offers it, with a data channel, over the signaling link. onAppMessage() drives the
 * exchange: start_webrtc starts the pipeline and the offer, then the app's answer and candidates
 * go to webrtcbin. GStreamer calls back on threads of its own, so messages pass through
 * Impl::post() to the Qt thread. Frames can carry a clock stamp that stampOf() reads back. Qt's
 * signals macro is set aside here because GLib headers use that word as an ordinary name.
 */
#pragma push_macro("signals")
#undef signals
#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#include <gst/video/video.h>
#define GST_USE_UNSTABLE_API
#include <gst/webrtc/webrtc.h>
#pragma pop_macro("signals")

#include "fake_webrtc_device.h"
#include "fake_remote_peer.h"
#include <QJsonDocument>
#include <QPointer>
#include <chrono>
#include <cstring>

namespace {
// 32 bits as a row of 32x32 blocks across the top of the luma plane, black
// for 0 and white for 1: large enough to survive the encoder.
constexpr int kStampBlock = 32;

// Runs for each buffer that passes the pad. A frame with unknown caps, or narrower than the 32 *
// 32 = 1024 pixels the row of blocks needs, goes on unstamped.
GstPadProbeReturn stampFrame(GstPad* pad, GstPadProbeInfo* info, gpointer) {
    GstCaps* caps = gst_pad_get_current_caps(pad);
    GstVideoInfo video;
    const bool known = caps && gst_video_info_from_caps(&video, caps);
    if (caps) gst_caps_unref(caps);
    if (!known || GST_VIDEO_INFO_WIDTH(&video) < 32 * kStampBlock) return GST_PAD_PROBE_OK;
    // This may give up the old buffer and return a copy, so the new pointer has to go back into
    // the probe info or the pipeline would carry on with the old one.
    GstBuffer* buffer = gst_buffer_make_writable(GST_PAD_PROBE_INFO_BUFFER(info));
    GST_PAD_PROBE_INFO_DATA(info) = buffer;
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_WRITE)) return GST_PAD_PROBE_OK;
    // Rows are found by stride, which may be larger than the width because of padding.
    const int rowBytes = GST_VIDEO_INFO_PLANE_STRIDE(&video, 0);
    const quint32 stamp = FakeWebRtcDevice::stampNowMicros();
    for (int bit = 0; bit < 32; ++bit) {
        // The highest bit is leftmost: a stamp of 0x80000000 paints the first block white and the
        // other 31 black. 16 and 235 are black and white in video-range luma.
        const guint8 value = (stamp >> (31 - bit)) & 1 ? 235 : 16;
        for (int y = 0; y < kStampBlock; ++y) std::memset(map.data + y * rowBytes + bit * kStampBlock, value, kStampBlock);
    }
    gst_buffer_unmap(buffer, &map);
    return GST_PAD_PROBE_OK;
}
}  // namespace

struct FakeWebRtcDevice::Impl {
    FakeWebRtcDevice* q = nullptr;
    FakeSignalingLink& link;
    GstElement* pipeline = nullptr;
    GstElement* webrtc = nullptr;
    GstWebRTCDataChannel* channel = nullptr;
    std::atomic<bool> channelOpen{false};
    QString sessionId;
    bool offerPending = false;

    explicit Impl(FakeSignalingLink& l) : link(l) {}

    // Queues fn on the thread of q, so link and controlMessages are not touched from GStreamer's
    // threads. Calls still queued when q is destroyed are dropped.
    void post(std::function<void()> fn) { QMetaObject::invokeMethod(q, std::move(fn), Qt::QueuedConnection); }

    void send(QJsonObject message) {
        message.insert("type", "phoneControllerDeviceScreen");
        // Before start_webrtc has brought a session id, messages go out without one.
        if (!sessionId.isEmpty()) message.insert("session_id", sessionId);
        link.push(message);
    }

    void createOffer() {
        // The offer is made asynchronously: the function below runs once webrtcbin has answered
        // the promise, possibly on another thread.
        GstPromise* promise = gst_promise_new_with_change_func(
            [](GstPromise* p, gpointer self) {
                auto* me = static_cast<Impl*>(self);
                const GstStructure* reply = gst_promise_get_reply(p);
                GstWebRTCSessionDescription* offer = nullptr;
                gst_structure_get(reply, "offer", GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &offer, nullptr);
                // Has to be set on our own side as well; this is also what starts the gathering of
                // candidates.
                g_signal_emit_by_name(me->webrtc, "set-local-description", offer, nullptr);
                gchar* text = gst_sdp_message_as_text(offer->sdp);
                const QString sdp = QString::fromUtf8(text);
                g_free(text);
                gst_webrtc_session_description_free(offer);
                gst_promise_unref(p);
                // Captures a QString copy of the text, since the description it came from is
                // already freed when the queued call runs.
                me->post([me, sdp] { me->send({{"operate", "offer"}, {"sdp", sdp}}); });
            },
            this, nullptr);
        g_signal_emit_by_name(webrtc, "create-offer", nullptr, promise);
    }
};

quint32 FakeWebRtcDevice::stampNowMicros() {
    using namespace std::chrono;
    // Cut to 32 bits, the count wraps about every 71.6 minutes. An unsigned difference of two
    // stamps stays right across one wrap: 5 minus 0xfffffffb is 10.
    return quint32(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

quint32 FakeWebRtcDevice::stampOf(const uchar* luma, int bytesPerLine) {
    quint32 stamp = 0;
    // Samples the middle of each block, away from edges the encoder blurs: bit 3 is read at x = 3
    // * 32 + 16 = 112, y = 16. The threshold of 128 lies between the two painted values.
    const int middle = kStampBlock / 2;
    for (int bit = 0; bit < 32; ++bit)
        stamp = (stamp << 1) | (luma[middle * bytesPerLine + bit * kStampBlock + middle] > 128 ? 1 : 0);
    return stamp;
}

QString FakeWebRtcDevice::encoderChain(const Picture& picture) {
    // arg() fills the lowest marker left, so the calls below follow the numbers and not the
    // places: %7 stands before %6 in the text. A key frame comes at least every 15 frames, and
    // config-interval=-1 sends the parameter sets with it, so a receiver can start there.
    return QStringLiteral("videotestsrc is-live=true pattern=%1 foreground-color=0x%2 ! "
                          "video/x-raw,width=%3,height=%4,framerate=%5/1%7 ! videoconvert ! "
                          "x264enc tune=zerolatency speed-preset=ultrafast key-int-max=15%6 ! "
                          "video/x-h264,profile=constrained-baseline ! rtph264pay config-interval=-1 ! "
                          "application/x-rtp,media=video,encoding-name=H264,payload=96")
        .arg(picture.pattern)
        .arg(0xff000000u | picture.rgb, 8, 16, QLatin1Char('0'))
        .arg(picture.width)
        .arg(picture.height)
        .arg(picture.fps)
        .arg(picture.kbps > 0 ? QStringLiteral(" bitrate=%1").arg(picture.kbps) : QString())
        .arg(picture.stamped ? QStringLiteral(",format=I420 ! identity name=stamp") : QString());
}

FakeWebRtcDevice::FakeWebRtcDevice(FakeSignalingLink& link, quint32 rgb, QObject* parent)
    : FakeWebRtcDevice(link, Picture{.rgb = rgb}, parent) {}

FakeWebRtcDevice::FakeWebRtcDevice(FakeSignalingLink& link, const Picture& picture, QObject* parent)
    : QObject(parent), d(std::make_unique<Impl>(link)) {
    // Set before any callback is connected, because post() needs it as its target.
    d->q = this;
    gst_init(nullptr, nullptr);
    const QByteArray description =
        (encoderChain(picture) + QStringLiteral(" ! webrtcbin name=sender bundle-policy=max-bundle")).toUtf8();
    GError* error = nullptr;
    d->pipeline = gst_parse_launch(description.constData(), &error);
    // Returns with webrtc still null, which is how isValid() reports the failure.
    if (error) {
        qWarning() << "fake device pipeline:" << error->message;
        g_error_free(error);
        return;
    }
    d->webrtc = gst_bin_get_by_name(GST_BIN(d->pipeline), "sender");
    // The element is in the pipeline just for stamped pictures. Its reference is given back here,
    // while the one to webrtcbin is kept until the destructor.
    if (GstElement* stamp = gst_bin_get_by_name(GST_BIN(d->pipeline), "stamp")) {
        GstPad* pad = gst_element_get_static_pad(stamp, "src");
        gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, &stampFrame, nullptr, nullptr);
        gst_object_unref(pad);
        gst_object_unref(stamp);
    }
    GstWebRTCICE* ice = nullptr;
    g_object_get(d->webrtc, "ice-agent", &ice, nullptr);
    gboolean added = FALSE;
    // Gives the ICE agent the loopback address to gather candidates from, in place of those it
    // would find by itself.
    g_signal_emit_by_name(ice, "add-local-ip-address", "127.0.0.1", &added);
    gst_object_unref(ice);
    Impl* impl = d.get();
    g_signal_connect(d->webrtc, "on-ice-candidate", G_CALLBACK(+[](GstElement*, guint mline, gchar* c, gpointer self) {
                         auto* me = static_cast<Impl*>(self);
                         const QString text = QString::fromUtf8(c);
                         me->post([me, text, mline] {
                             me->send({{"operate", "ice_candidate"},
                                       {"candidate", text},
                                       {"sdpMid", QString::number(mline)},
                                       {"sdpMLineIndex", int(mline)}});
                         });
                     }),
                     impl);
    // webrtcbin counts as closed below READY and would make no data channel. Frames start to flow
    // later, on start_webrtc.
    gst_element_set_state(d->pipeline, GST_STATE_READY);
    // Send-only, with the control channel in the offer.
    GstWebRTCRTPTransceiver* transceiver = nullptr;
    g_signal_emit_by_name(d->webrtc, "get-transceiver", 0, &transceiver);
    if (transceiver) {
        g_object_set(transceiver, "direction", GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDONLY, nullptr);
        gst_object_unref(transceiver);
    }
    g_signal_emit_by_name(d->webrtc, "create-data-channel", "control", nullptr, &d->channel);
    if (d->channel) {
        // Sets the flag directly on GStreamer's thread instead of posting it, which is why
        // channelOpen is atomic.
        g_signal_connect(d->channel, "on-open", G_CALLBACK(+[](GstWebRTCDataChannel*, gpointer self) {
                             static_cast<Impl*>(self)->channelOpen = true;
                         }),
                         impl);
        g_signal_connect(d->channel, "on-message-string", G_CALLBACK(+[](GstWebRTCDataChannel*, gchar* text, gpointer self) {
                             auto* me = static_cast<Impl*>(self);
                             // Parsed on the spot, as the text belongs to the caller; just the
                             // finished object is posted.
                             const QJsonObject message = QJsonDocument::fromJson(QByteArray(text)).object();
                             me->post([me, message] { me->q->controlMessages.append(message); });
                         }),
                         impl);
    }
    connect(&link, &FakeSignalingLink::sentMessage, this, &FakeWebRtcDevice::onAppMessage);
}

FakeWebRtcDevice::~FakeWebRtcDevice() {
    if (!d->pipeline) return;
    // The handlers hold a raw pointer to Impl, so they are cut off before the pipeline stops and
    // Impl is freed.
    if (d->webrtc) g_signal_handlers_disconnect_by_data(d->webrtc, d.get());
    if (d->channel) {
        g_signal_handlers_disconnect_by_data(d->channel, d.get());
        gst_object_unref(d->channel);
    }
    // Stops the streaming threads. An element has to be in the NULL state before its last
    // reference goes.
    gst_element_set_state(d->pipeline, GST_STATE_NULL);
    if (d->webrtc) gst_object_unref(d->webrtc);
    gst_object_unref(d->pipeline);
}

bool FakeWebRtcDevice::isValid() const { return d->webrtc != nullptr; }

bool FakeWebRtcDevice::controlOpen() const { return d->channelOpen; }

void FakeWebRtcDevice::sendControl(const QJsonObject& message) {
    if (!d->channel) return;
    gst_webrtc_data_channel_send_string_full(d->channel, QJsonDocument(message).toJson(QJsonDocument::Compact).constData(),
                                             nullptr);
}

void FakeWebRtcDevice::onAppMessage(const QJsonObject& message) {
    const QString operate = message.value("operate").toString();
    if (operate == "start_webrtc") {
        // Stored first, so the success message and the offer already carry the session id.
        d->sessionId = message.value("session_id").toString();
        d->send({{"operate", "start_webrtc_success"}});
        gst_element_set_state(d->pipeline, GST_STATE_PLAYING);
        // The offer is posted to the event loop when ready, so it reaches the link after
        // start_webrtc_success.
        d->createOffer();
    } else if (operate == "answer") {
        const QByteArray sdp = message.value("sdp").toString().toUtf8();
        GstSDPMessage* parsed = nullptr;
        gst_sdp_message_new(&parsed);
        gst_sdp_message_parse_buffer(reinterpret_cast<const guint8*>(sdp.constData()), guint(sdp.size()), parsed);
        // Takes ownership of the parsed message, so freeing the answer below frees both.
        GstWebRTCSessionDescription* answer = gst_webrtc_session_description_new(GST_WEBRTC_SDP_TYPE_ANSWER, parsed);
        g_signal_emit_by_name(d->webrtc, "set-remote-description", answer, nullptr);
        gst_webrtc_session_description_free(answer);
        d->send({{"operate", "answer_success"}});
    } else if (operate == "ice_candidate") {
        // The line index alone assigns the candidate; sdpMid is not read. A missing index counts
        // as 0.
        g_signal_emit_by_name(d->webrtc, "add-ice-candidate", guint(message.value("sdpMLineIndex").toInt()),
                              message.value("candidate").toString().toUtf8().constData());
    }
}
#include "moc_fake_webrtc_device.cpp"
