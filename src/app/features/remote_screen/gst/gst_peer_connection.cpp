// GStreamer's headers use "signals" as a field name; Qt defines it as a macro.
#pragma push_macro("signals")
#undef signals
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#include <gst/video/video.h>
#define GST_USE_UNSTABLE_API
#include <gst/webrtc/webrtc.h>
#pragma pop_macro("signals")

#include "features/remote_screen/gst/gst_peer_connection.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <atomic>
#include <cstring>

namespace {

// Upper bound for each wait on webrtcbin, so a reply that does not come ends the task and does not
// leave it suspended.
constexpr qint64 kPromiseTimeoutMs = 10'000;

// One webrtcbin promise, answered on a GStreamer thread and awaited on ours.
struct PromiseResult {
    std::shared_ptr<AsyncLatch> latch = AsyncLatch::create();
    GstStructure* reply = nullptr;  // a copy, freed with the result
    bool replied = false;
    ~PromiseResult() {
        if (reply) gst_structure_free(reply);
    }
};

// The promise gets its own share of the result, in a heap holder that is deleted with the promise.
// A caller that gave up after the timeout may drop its share, and a late reply still has valid
// memory to write to.
GstPromise* promiseFor(const std::shared_ptr<PromiseResult>& result) {
    auto* holder = new std::shared_ptr<PromiseResult>(result);
    return gst_promise_new_with_change_func(
        [](GstPromise* promise, gpointer data) {
            // Copied out first: the unref below can free the promise, and with it the holder that
            // `data` points to.
            auto r = *static_cast<std::shared_ptr<PromiseResult>*>(data);
            // This callback also runs when the promise is interrupted or expires. It has left the
            // pending state by then, so the wait returns at once and only tells which of these
            // happened.
            r->replied = gst_promise_wait(promise) == GST_PROMISE_RESULT_REPLIED;
            // The reply belongs to the promise and goes away with it, so a copy is kept for the
            // waiting side.
            if (const GstStructure* reply = gst_promise_get_reply(promise)) r->reply = gst_structure_copy(reply);
            gst_promise_unref(promise);
            // Opened last and on the latch's own thread, so a waiter that sees it open also finds
            // `replied` and `reply` written. The lambda holds `r`, which keeps the latch alive
            // until the call has run.
            QMetaObject::invokeMethod(r->latch.get(), [r] { r->latch->open(); }, Qt::QueuedConnection);
        },
        holder, [](gpointer data) { delete static_cast<std::shared_ptr<PromiseResult>*>(data); });
}

bool replyIsError(const PromiseResult& r) {
    // A reply without a structure is a success, since some requests have nothing to return. No
    // reply at all, or a structure with an "error" field, is a failure.
    return !r.replied || (r.reply && gst_structure_has_field(r.reply, "error"));
}

PeerState peerStateOf(GstWebRTCPeerConnectionState s) {
    switch (s) {
    case GST_WEBRTC_PEER_CONNECTION_STATE_NEW: return PeerState::New;
    case GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTING: return PeerState::Connecting;
    case GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTED: return PeerState::Connected;
    case GST_WEBRTC_PEER_CONNECTION_STATE_DISCONNECTED: return PeerState::Disconnected;
    case GST_WEBRTC_PEER_CONNECTION_STATE_FAILED: return PeerState::Failed;
    case GST_WEBRTC_PEER_CONNECTION_STATE_CLOSED: return PeerState::Closed;
    }
    return PeerState::New;
}

IceState iceStateOf(GstWebRTCICEConnectionState s) {
    switch (s) {
    case GST_WEBRTC_ICE_CONNECTION_STATE_NEW: return IceState::New;
    case GST_WEBRTC_ICE_CONNECTION_STATE_CHECKING: return IceState::Checking;
    case GST_WEBRTC_ICE_CONNECTION_STATE_CONNECTED: return IceState::Connected;
    case GST_WEBRTC_ICE_CONNECTION_STATE_COMPLETED: return IceState::Completed;
    case GST_WEBRTC_ICE_CONNECTION_STATE_FAILED: return IceState::Failed;
    case GST_WEBRTC_ICE_CONNECTION_STATE_DISCONNECTED: return IceState::Disconnected;
    case GST_WEBRTC_ICE_CONNECTION_STATE_CLOSED: return IceState::Closed;
    }
    return IceState::New;
}

DataChannelState channelStateOf(GstWebRTCDataChannelState s) {
    switch (s) {
    case GST_WEBRTC_DATA_CHANNEL_STATE_OPEN: return DataChannelState::Open;
    case GST_WEBRTC_DATA_CHANNEL_STATE_CLOSING: return DataChannelState::Closing;
    case GST_WEBRTC_DATA_CHANNEL_STATE_CLOSED: return DataChannelState::Closed;
    // Covers the connecting state and any value a different GStreamer might add, so an unknown
    // state is not taken as open.
    default: return DataChannelState::Connecting;
    }
}

bool ensureGstreamer() {
    // Initialised on the first call and remembered, a failure included. A second thread that
    // arrives meanwhile waits for the first, which matters because warmUp() calls this from a pool
    // thread.
    static const bool ok = gst_init_check(nullptr, nullptr, nullptr);
    return ok;
}

// Looks the factory up in the registry without creating an element. The lookup returns a
// reference, which is given back at once.
bool hasElement(const char* name) {
    GstElementFactory* factory = gst_element_factory_find(name);
    if (!factory) return false;
    gst_object_unref(factory);
    return true;
}

// Each element the receiver needs and its package, in the order it needs them.
constexpr std::pair<const char*, const char*> kNeededElements[] = {
    {"webrtcbin", "gstreamer1.0-plugins-bad"},  {"nicesrc", "gstreamer1.0-nice"},
    {"rtph264depay", "gstreamer1.0-plugins-good"}, {"avdec_h264", "gstreamer1.0-libav"}};

// GStreamer reads its plug-ins once, when it starts: a package installed
// since (the one the page asked for) is only seen once they are read again.
// Read again only while an element is missing, so a session on a complete
// system pays nothing for it.
void rereadPluginsWhenMissing() {
    for (const auto& [element, package] : kNeededElements)
        if (!hasElement(element)) {
            // One reading covers all plug-ins, so the loop stops at the first gap, however many
            // elements are missing.
            gst_update_registry();
            return;
        }
}

// A data channel of webrtcbin. Its callbacks come on GStreamer threads and
// are queued here; the handlers go before the channel does.
class GstDataChannel final : public PeerDataChannel {
public:
    // Takes over the caller's reference to the channel, and the destructor releases it. Whoever
    // passes in a channel must own a reference to give away.
    GstDataChannel(GstWebRTCDataChannel* channel, QObject* parent) : PeerDataChannel(parent), m_channel(channel) {
        gchar* label = nullptr;
        GstWebRTCDataChannelState state{};
        g_object_get(channel, "label", &label, "ready-state", &state, nullptr);
        m_label = QString::fromUtf8(label);
        g_free(label);
        m_state = channelStateOf(state);
        // The new state is read on the GStreamer thread and travels by value. setState() runs on
        // this object's thread, so m_state needs no lock, and a call still queued when the object
        // is destroyed is discarded.
        g_signal_connect(channel, "notify::ready-state", G_CALLBACK(+[](GObject* object, GParamSpec*, gpointer self) {
                             GstWebRTCDataChannelState s{};
                             g_object_get(object, "ready-state", &s, nullptr);
                             auto* me = static_cast<GstDataChannel*>(self);
                             QMetaObject::invokeMethod(me, [me, s] { me->setState(channelStateOf(s)); },
                                                       Qt::QueuedConnection);
                         }),
                         this);
        g_signal_connect(channel, "on-message-string", G_CALLBACK(+[](GstWebRTCDataChannel*, gchar* text, gpointer self) {
                             auto* me = static_cast<GstDataChannel*>(self);
                             // The text belongs to the signal and is valid only during the
                             // callback, so it is copied before the queued call. A null text
                             // arrives as an empty message.
                             const QByteArray copy(text ? text : "");
                             QMetaObject::invokeMethod(me, [me, copy] { emit me->textReceived(copy); },
                                                       Qt::QueuedConnection);
                         }),
                         this);
        g_signal_connect(channel, "on-message-data", G_CALLBACK(+[](GstWebRTCDataChannel*, GBytes*, gpointer self) {
                             auto* me = static_cast<GstDataChannel*>(self);
                             // Only the fact that binary data came is passed on; the bytes
                             // themselves are not copied.
                             QMetaObject::invokeMethod(me, [me] { emit me->binaryReceived(); }, Qt::QueuedConnection);
                         }),
                         this);
    }
    ~GstDataChannel() override {
        g_signal_handlers_disconnect_by_data(m_channel, this);
        gst_object_unref(m_channel);
    }
    QString label() const override { return m_label; }
    DataChannelState state() const override { return m_state; }
    bool sendText(const QByteArray& text) override {
        // m_state follows the channel with the delay of a queued call. A channel that has just
        // closed can still look open here, and the result of the send then tells the caller.
        if (m_state != DataChannelState::Open) return false;
        GError* error = nullptr;
        const bool ok = gst_webrtc_data_channel_send_string_full(m_channel, text.constData(), &error);
        if (error) g_error_free(error);
        return ok;
    }
    void close() override {
        // close() only asks for the closing. The Closed state arrives later through the
        // ready-state handler, like any other change.
        if (m_state == DataChannelState::Closed) return;
        gst_webrtc_data_channel_close(m_channel);
    }

private:
    void setState(DataChannelState state) {
        // The state read in the constructor can be reported again by the first notification; this
        // keeps stateChanged() to real changes.
        if (state == m_state) return;
        m_state = state;
        emit stateChanged(state);
    }
    GstWebRTCDataChannel* m_channel;
    QString m_label;
    DataChannelState m_state = DataChannelState::Connecting;
};

}  // namespace

// State shared by the GUI side and GStreamer's threads. The connection states, `mids` and
// `frameSink` are changed on the thread of `q`, by its methods or through post(). The counters and
// `videoLinked` are atomic because streaming threads write them directly. GStreamer callbacks hold
// a bare pointer to this struct, so the pipeline must be stopped before it is freed.
struct GstPeerConnection::Impl {
    GstPeerConnection* q = nullptr;
    Clock& clock;
    GstElement* pipeline = nullptr;
    GstElement* webrtc = nullptr;
    PeerState peerState = PeerState::New;
    IceState iceState = IceState::New;
    bool signalingClosed = false;
    bool closed = false;
    QStringList mids;  // per media line of the offer
    QPointer<QVideoSink> sink;
    // Frame counters by pad probes: the statistics of this GStreamer have none.
    std::atomic<qint64> framesReceived{0};
    // Counted at the decoder's output, so the gap to framesReceived shows pictures that went in
    // and have not come out.
    std::atomic<qint64> framesDecoded{0};
    // Counts the frames copied for display, whether or not a sink is set to show them.
    std::atomic<qint64> framesRendered{0};
    // Claimed by the first video pad and not released again. videoStats() also uses it to tell
    // whether there is anything to report.
    std::atomic<bool> videoLinked{false};
    GstElement* frameSink = nullptr;  // the pipeline's, while it is open (GUI thread)

    explicit Impl(Clock& c) : clock(c) {}

    // Runs `fn` later on the thread of `q`, in the order of posting. Calls still waiting when `q`
    // is destroyed are dropped with it, so they may use this struct through a captured pointer.
    void post(std::function<void()> fn) { QMetaObject::invokeMethod(q, std::move(fn), Qt::QueuedConnection); }

    static GstPadProbeReturn countBuffer(GstPad*, GstPadProbeInfo*, gpointer counter) {
        static_cast<std::atomic<qint64>*>(counter)->fetch_add(1);
        return GST_PAD_PROBE_OK;
    }

    // We read frames through their video meta (strides and offsets), so the
    // decoder may hand out its own padded pictures instead of copying each
    // into a packed buffer first.
    static GstPadProbeReturn acceptVideoMeta(GstPad*, GstPadProbeInfo* info, gpointer) {
        GstQuery* query = GST_PAD_PROBE_INFO_QUERY(info);
        // Other queries travel on to the appsink, which answers them itself.
        if (GST_QUERY_TYPE(query) != GST_QUERY_ALLOCATION) return GST_PAD_PROBE_OK;
        if (!gst_query_find_allocation_meta(query, GST_VIDEO_META_API_TYPE, nullptr))
            gst_query_add_allocation_meta(query, GST_VIDEO_META_API_TYPE, nullptr);
        // HANDLED ends the allocation query here as answered. With OK it would go on to the
        // appsink, and its own answer would decide the outcome.
        return GST_PAD_PROBE_HANDLED;
    }

    // The pad keeps the probe after our reference is released. The probe stores only the counter's
    // address, so the counter has to outlive the pipeline.
    static void probe(GstElement* element, std::atomic<qint64>* counter) {
        GstPad* pad = gst_element_get_static_pad(element, "src");
        gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, &Impl::countBuffer, counter, nullptr);
        gst_object_unref(pad);
    }

    // A video stream from the player: depayload, parse, decode. The frames stay
    // planar YUV (the decoder's own I420, so videoconvert passes them through):
    // the video item converts them on the GPU, and each copy is 1.5 bytes a
    // pixel instead of 4. No queue: the one copy into our frame is cheaper than
    // waking another thread for it.
    void onPadAdded(GstPad* pad) {
        // The direction is tested first so that a sink pad does not use up the claim. exchange()
        // then lets exactly one source pad through, even if two threads arrive together; later
        // streams stay unlinked.
        if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC || videoLinked.exchange(true)) return;
        GstCaps* caps = gst_pad_get_current_caps(pad);
        // A new pad may not have fixed caps yet, in which case the caps it could take are asked
        // for.
        if (!caps) caps = gst_pad_query_caps(pad, nullptr);
        const gchar* encoding = gst_structure_get_string(gst_caps_get_structure(caps, 0), "encoding-name");
        // A missing encoding name falls to H264. The name points into the caps, so it must be
        // compared before they are released.
        const bool h265 = encoding && (g_ascii_strcasecmp(encoding, "H265") == 0 || g_ascii_strcasecmp(encoding, "HEVC") == 0);
        gst_caps_unref(caps);
        // The names "parse", "decoder" and "sink" are looked up below and must match. With
        // sync=false a frame is shown when it arrives and not at its timestamp; with two buffers
        // and drop=true a slow reader loses the oldest frame and does not hold up the decoder.
        const QByteArray description =
            h265 ? "rtph265depay ! h265parse name=parse ! avdec_h265 name=decoder ! videoconvert ! "
                   "video/x-raw,format=I420 ! appsink name=sink sync=false max-buffers=2 drop=true emit-signals=false"
                 : "rtph264depay ! h264parse name=parse ! avdec_h264 name=decoder ! videoconvert ! "
                   "video/x-raw,format=I420 ! appsink name=sink sync=false max-buffers=2 drop=true emit-signals=false";
        GError* error = nullptr;
        // TRUE turns the unlinked input of the depayloader into a pad of the bin itself, which is
        // the "sink" pad that the player's stream is linked to below.
        GstElement* bin = gst_parse_bin_from_description(description.constData(), TRUE, &error);
        if (!bin) {
            qCWarning(lcRealtime) << "[RemoteWebRTC] decoder chain:" << (error ? error->message : "");
            if (error) g_error_free(error);
            return;
        }
        GstElement* parse = gst_bin_get_by_name(GST_BIN(bin), "parse");
        GstElement* decoder = gst_bin_get_by_name(GST_BIN(bin), "decoder");
        GstElement* appsink = gst_bin_get_by_name(GST_BIN(bin), "sink");
        // Counted behind the parser, which hands the decoder whole pictures, so this is a number
        // of encoded frames and not of RTP packets. The probes and the callback are in place
        // before the pad is linked, so the first frame is counted too.
        probe(parse, &framesReceived);
        probe(decoder, &framesDecoded);
        GstAppSinkCallbacks callbacks{};
        callbacks.new_sample = [](GstAppSink* s, gpointer self) -> GstFlowReturn {
            // The result of onSample() does not reach GStreamer: a frame that cannot be read is
            // skipped, where an error code would stop the stream.
            static_cast<Impl*>(self)->onSample(s);
            return GST_FLOW_OK;
        };
        gst_app_sink_set_callbacks(GST_APP_SINK(appsink), &callbacks, this, nullptr);
        GstPad* framesIn = gst_element_get_static_pad(appsink, "sink");
        gst_pad_add_probe(framesIn, GST_PAD_PROBE_TYPE_QUERY_DOWNSTREAM, &Impl::acceptVideoMeta, nullptr, nullptr);
        gst_object_unref(framesIn);
        gst_object_unref(parse);
        gst_object_unref(decoder);
        // Stored on the thread of `q`, where close() clears it. If close() ran first, the element
        // may be gone, hence the test. The pointer is borrowed: the reference is dropped below and
        // the bin keeps the element alive.
        post([this, appsink] {
            if (!closed) frameSink = appsink;
        });
        gst_object_unref(appsink);
        gst_bin_add(GST_BIN(pipeline), bin);
        // The pipeline is already playing, and a bin added to it does not follow by itself. It is
        // brought to that state before the link, since data that meets an inactive pad is refused.
        gst_element_sync_state_with_parent(bin);
        GstPad* sinkPad = gst_element_get_static_pad(bin, "sink");
        if (gst_pad_link(pad, sinkPad) != GST_PAD_LINK_OK) qCWarning(lcRealtime) << "[RemoteWebRTC] video pad not linked";
        gst_object_unref(sinkPad);
        // Posted after `frameSink`, so a slot that reads receiverSettings() on this signal already
        // finds the appsink's values.
        post([this] { emit q->videoTrackAdded(); });
    }

    // Copied into a frame of our own: Qt 6.4 cannot wrap the buffer.
    void onSample(GstAppSink* appsink) {
        GstSample* sample = gst_app_sink_pull_sample(appsink);
        // Null when the stream has ended or the pipeline is stopping.
        if (!sample) return;
        GstVideoInfo info;
        GstVideoFrame video;
        // The caps give format and size, and mapping then takes strides and offsets from the
        // buffer's video meta when it has one. That is what lets acceptVideoMeta() promise support
        // for padded pictures.
        if (gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) &&
            gst_video_frame_map(&video, &info, gst_sample_get_buffer(sample), GST_MAP_READ)) {
            const int width = GST_VIDEO_INFO_WIDTH(&info);
            const int height = GST_VIDEO_INFO_HEIGHT(&info);
            QVideoFrame frame(QVideoFrameFormat(QSize(width, height), QVideoFrameFormat::Format_YUV420P));
            if (frame.map(QVideoFrame::WriteOnly)) {
                for (int plane = 0; plane < 3; ++plane) {
                    // Chroma planes are half the luma's height, rounded up.
                    const int rows = plane == 0 ? height : (height + 1) / 2;
                    const int srcStride = GST_VIDEO_FRAME_PLANE_STRIDE(&video, plane);
                    const int dstStride = frame.bytesPerLine(plane);
                    const auto* src = static_cast<const uchar*>(GST_VIDEO_FRAME_PLANE_DATA(&video, plane));
                    uchar* dst = frame.bits(plane);
                    // With equal strides the whole plane goes in one copy, padding included.
                    // Otherwise each row is copied alone: from a stride of 768 to one of 720, 720
                    // bytes are taken, and the next row starts 768 bytes on in the source and 720
                    // in the target. The smaller stride bounds the copy so that no row runs over
                    // its end.
                    if (srcStride == dstStride) {
                        std::memcpy(dst, src, size_t(srcStride) * rows);
                    } else {
                        for (int y = 0; y < rows; ++y)
                            std::memcpy(dst + y * dstStride, src + y * srcStride, std::min(srcStride, dstStride));
                    }
                }
                // Unmapped before it is posted, so the sink receives a frame that nobody is
                // writing to.
                frame.unmap();
                framesRendered.fetch_add(1);
                // The sink is tested on the GUI thread, where it may have been destroyed since the
                // frame was copied. frameDelivered() is sent even without a sink, so frames can be
                // noticed before a view is attached.
                post([this, frame] {
                    if (sink) sink->setVideoFrame(frame);
                    emit q->frameDelivered();
                });
            }
            gst_video_frame_unmap(&video);
        }
        gst_sample_unref(sample);
    }
};

GstPeerConnection::GstPeerConnection(Clock& clock, const QStringList& localAddresses, QObject* parent)
    : PeerConnection(parent), d(std::make_unique<Impl>(clock)) {
    d->q = this;
    // Without GStreamer `webrtc` stays null. The methods that need webrtcbin test that pointer
    // first and return an empty or failed result.
    if (!ensureGstreamer()) return;
    d->pipeline = gst_pipeline_new("remote-screen");
    d->webrtc = gst_element_factory_make("webrtcbin", "receiver");
    if (!d->pipeline || !d->webrtc) {
        qCWarning(lcRealtime) << "[RemoteWebRTC] webrtcbin is not installed";
        // Nothing was built on it: the connection is closed as it stands.
        if (d->pipeline) gst_object_unref(d->pipeline);
        d->pipeline = nullptr;
        return;
    }
    // The pipeline now owns webrtcbin. From here `webrtc` is a borrowed pointer, and close()
    // releases only the pipeline.
    gst_bin_add(GST_BIN(d->pipeline), d->webrtc);
    gst_util_set_object_arg(G_OBJECT(d->webrtc), "bundle-policy", "max-bundle");
    g_object_set(d->webrtc, "latency", guint(kJitterBufferLatencyMs), nullptr);
    // Addresses given here limit the ICE agent to them; with none, it finds the local interfaces
    // itself. They have to be set before candidates are gathered.
    if (!localAddresses.isEmpty()) {
        GstWebRTCICE* ice = nullptr;
        g_object_get(d->webrtc, "ice-agent", &ice, nullptr);
        for (const QString& address : localAddresses) {
            gboolean added = FALSE;
            g_signal_emit_by_name(ice, "add-local-ip-address", address.toUtf8().constData(), &added);
        }
        if (ice) gst_object_unref(ice);
    }
    // Every handler below gets this same pointer as its data, because close() uses it to
    // disconnect them all in one call.
    Impl* impl = d.get();
    g_signal_connect(d->webrtc, "on-ice-candidate", G_CALLBACK(+[](GstElement*, guint mline, gchar* candidate, gpointer self) {
                         auto* me = static_cast<Impl*>(self);
                         const QString text = QString::fromUtf8(candidate);
                         me->post([me, text, mline] {
                             const QString mid = int(mline) < me->mids.size() ? me->mids.at(int(mline)) : QString::number(mline);
                             emit me->q->localCandidate(text, mid, int(mline));
                         });
                     }),
                     impl);
    g_signal_connect(d->webrtc, "notify::ice-connection-state", G_CALLBACK(+[](GObject* o, GParamSpec*, gpointer self) {
                         GstWebRTCICEConnectionState s{};
                         g_object_get(o, "ice-connection-state", &s, nullptr);
                         auto* me = static_cast<Impl*>(self);
                         // The state is passed by value, so each change is reported in its order,
                         // even if webrtcbin has moved on by the time the call runs.
                         me->post([me, s] {
                             me->iceState = iceStateOf(s);
                             emit me->q->iceStateChanged(me->iceState);
                         });
                     }),
                     impl);
    g_signal_connect(d->webrtc, "notify::connection-state", G_CALLBACK(+[](GObject* o, GParamSpec*, gpointer self) {
                         GstWebRTCPeerConnectionState s{};
                         g_object_get(o, "connection-state", &s, nullptr);
                         auto* me = static_cast<Impl*>(self);
                         me->post([me, s] {
                             me->peerState = peerStateOf(s);
                             emit me->q->connectionStateChanged(me->peerState);
                         });
                     }),
                     impl);
    g_signal_connect(d->webrtc, "notify::signaling-state", G_CALLBACK(+[](GObject* o, GParamSpec*, gpointer self) {
                         GstWebRTCSignalingState s{};
                         g_object_get(o, "signaling-state", &s, nullptr);
                         auto* me = static_cast<Impl*>(self);
                         // No signal goes out for this one; callers ask signalingClosed() when
                         // they need it.
                         me->post([me, s] { me->signalingClosed = s == GST_WEBRTC_SIGNALING_STATE_CLOSED; });
                     }),
                     impl);
    g_signal_connect(d->webrtc, "on-data-channel", G_CALLBACK(+[](GstElement*, GstWebRTCDataChannel* channel, gpointer self) {
                         auto* me = static_cast<Impl*>(self);
                         // The channel is only lent to the callback, so a reference is taken
                         // before the call is queued. The wrapper takes that reference over and
                         // becomes a child of `q`.
                         gst_object_ref(channel);
                         me->post([me, channel] {
                             auto* wrapped = new GstDataChannel(channel, me->q);
                             emit me->q->remoteDataChannel(wrapped);
                         });
                     }),
                     impl);
    g_signal_connect(d->webrtc, "pad-added", G_CALLBACK(+[](GstElement*, GstPad* pad, gpointer self) {
                         // Called directly on the GStreamer thread and not posted: the decoder has
                         // to be linked before the pad's first data passes.
                         static_cast<Impl*>(self)->onPadAdded(pad);
                     }),
                     impl);
    // Started last, so that handlers and settings are in place before webrtcbin can report
    // anything.
    gst_element_set_state(d->pipeline, GST_STATE_PLAYING);
}

// The pipeline has to stop while `d` still exists, because its threads write into it.
GstPeerConnection::~GstPeerConnection() { close(); }

bool GstPeerConnection::isValid() const { return d->webrtc != nullptr; }

// Reads the values back from the live elements, so it shows what is really in effect. The three
// appsink settings are present only once a video stream has its decoder chain.
QVariantMap GstPeerConnection::receiverSettings() const {
    QVariantMap settings;
    if (!d->webrtc) return settings;
    guint latency = 0;
    GstWebRTCBundlePolicy bundle{};
    g_object_get(d->webrtc, "latency", &latency, "bundle-policy", &bundle, nullptr);
    settings.insert(QStringLiteral("latency"), int(latency));
    settings.insert(QStringLiteral("bundle-policy"), bundle == GST_WEBRTC_BUNDLE_POLICY_MAX_BUNDLE
                                                         ? QStringLiteral("max-bundle")
                                                         : QString::number(int(bundle)));
    if (d->frameSink) {
        gboolean sync = TRUE, drop = FALSE;
        guint maxBuffers = 0;
        g_object_get(d->frameSink, "sync", &sync, "max-buffers", &maxBuffers, "drop", &drop, nullptr);
        settings.insert(QStringLiteral("sync"), bool(sync));
        settings.insert(QStringLiteral("max-buffers"), int(maxBuffers));
        settings.insert(QStringLiteral("drop"), bool(drop));
    }
    return settings;
}

void GstPeerConnection::close() {
    // Makes a second call harmless, such as the destructor's after an explicit close().
    if (d->closed) return;
    d->closed = true;
    if (d->pipeline) {
        // Stopping joins the streaming threads: no callback runs after this.
        g_signal_handlers_disconnect_by_data(d->webrtc, d.get());
        // An element has to be brought to NULL before its last reference goes, so the order of
        // these two calls matters.
        gst_element_set_state(d->pipeline, GST_STATE_NULL);
        gst_object_unref(d->pipeline);
        d->pipeline = nullptr;
        d->webrtc = nullptr;
        d->frameSink = nullptr;
    }
    // Set directly, with no signal: the handlers are disconnected, and whoever calls close()
    // learns the outcome from the getters.
    d->peerState = PeerState::Closed;
    d->iceState = IceState::Closed;
    d->signalingClosed = true;
}

// True only when webrtcbin has answered in time and without an error. Text that does not parse
// fails before webrtcbin is asked.
QCoro::Task<bool> GstPeerConnection::setRemoteOffer(QString sdp) {
    if (!d->webrtc) co_return false;
    GstSDPMessage* message = nullptr;
    gst_sdp_message_new(&message);
    const QByteArray text = sdp.toUtf8();
    if (gst_sdp_message_parse_buffer(reinterpret_cast<const guint8*>(text.constData()), guint(text.size()), message) !=
        GST_SDP_OK) {
        // Only this path frees the message by itself. Further down the description takes it over
        // and frees it along with itself.
        gst_sdp_message_free(message);
        co_return false;
    }
    QStringList mids;
    static const QRegularExpression midLine(QStringLiteral("^a=mid:(\\S+)"), QRegularExpression::MultilineOption);
    for (auto it = midLine.globalMatch(sdp); it.hasNext();) mids.append(it.next().captured(1).trimmed());
    // Stored before webrtcbin gets the offer, so local candidates that follow find their mids.
    // Lines "a=mid:0" and "a=mid:1" give the list 0, 1 in the order of the offer.
    d->mids = mids;
    GstWebRTCSessionDescription* description = gst_webrtc_session_description_new(GST_WEBRTC_SDP_TYPE_OFFER, message);
    auto result = std::make_shared<PromiseResult>();
    g_signal_emit_by_name(d->webrtc, "set-remote-description", description, promiseFor(result));
    gst_webrtc_session_description_free(description);
    // The connection can be deleted while the task is suspended. After the wait `self` is tested
    // before anything else, and no member is touched; `result` lives on in the coroutine.
    QPointer<GstPeerConnection> self(this);
    co_await AsyncLatch::wait(result->latch, d->clock, kPromiseTimeoutMs);
    // The latch is tested before the result's fields: after a timeout it is still closed, and a
    // GStreamer thread may yet write them.
    co_return self && result->latch->isOpen() && !replyIsError(*result);
}

QCoro::Task<std::optional<QString>> GstPeerConnection::createAnswer() {
    if (!d->webrtc) co_return std::nullopt;
    auto result = std::make_shared<PromiseResult>();
    g_signal_emit_by_name(d->webrtc, "create-answer", nullptr, promiseFor(result));
    QPointer<GstPeerConnection> self(this);
    co_await AsyncLatch::wait(result->latch, d->clock, kPromiseTimeoutMs);
    // Unlike the calls that set a description, this one needs a reply structure, since the answer
    // is inside it.
    if (!self || !result->latch->isOpen() || !result->reply) co_return std::nullopt;
    GstWebRTCSessionDescription* answer = nullptr;
    // An error reply has no "answer" field, so it ends here as well. The getter returns a copy,
    // which is freed below once its text is taken.
    if (!gst_structure_get(result->reply, "answer", GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &answer, nullptr) || !answer)
        co_return std::nullopt;
    gchar* text = gst_sdp_message_as_text(answer->sdp);
    const QString sdp = QString::fromUtf8(text);
    g_free(text);
    gst_webrtc_session_description_free(answer);
    co_return sdp;
}

// Works like setRemoteOffer() with the description type "answer", but leaves `mids` alone because
// they follow the offer. The SDP is parsed anew from text, so the caller may pass a changed
// version of what createAnswer() returned.
QCoro::Task<bool> GstPeerConnection::setLocalAnswer(QString sdp) {
    if (!d->webrtc) co_return false;
    GstSDPMessage* message = nullptr;
    gst_sdp_message_new(&message);
    const QByteArray text = sdp.toUtf8();
    if (gst_sdp_message_parse_buffer(reinterpret_cast<const guint8*>(text.constData()), guint(text.size()), message) !=
        GST_SDP_OK) {
        gst_sdp_message_free(message);
        co_return false;
    }
    GstWebRTCSessionDescription* description = gst_webrtc_session_description_new(GST_WEBRTC_SDP_TYPE_ANSWER, message);
    auto result = std::make_shared<PromiseResult>();
    g_signal_emit_by_name(d->webrtc, "set-local-description", description, promiseFor(result));
    gst_webrtc_session_description_free(description);
    QPointer<GstPeerConnection> self(this);
    co_await AsyncLatch::wait(result->latch, d->clock, kPromiseTimeoutMs);
    co_return self && result->latch->isOpen() && !replyIsError(*result);
}

QCoro::Task<bool> GstPeerConnection::addRemoteCandidate(QString candidate, QString, int sdpMLineIndex) {
    if (!d->webrtc) co_return false;
    g_signal_emit_by_name(d->webrtc, "add-ice-candidate", guint(std::max(0, sdpMLineIndex)),
                          candidate.toUtf8().constData());
    co_return true;
}

PeerDataChannel* GstPeerConnection::createDataChannel(const QString& label) {
    if (!d->webrtc) return nullptr;
    // Messages keep their order, but a lost one is repeated at most three times and then given up,
    // so it cannot hold back later ones for long. With "negotiated" false the channel is announced
    // to the peer over the connection itself.
    GstStructure* options = gst_structure_new("application/data-channel", "ordered", G_TYPE_BOOLEAN, TRUE,
                                              "max-retransmits", G_TYPE_INT, 3, "protocol", G_TYPE_STRING, "sctp",
                                              "negotiated", G_TYPE_BOOLEAN, FALSE, nullptr);
    GstWebRTCDataChannel* channel = nullptr;
    g_signal_emit_by_name(d->webrtc, "create-data-channel", label.toUtf8().constData(), options, &channel);
    gst_structure_free(options);
    if (!channel) return nullptr;
    // The signal returned a reference of our own, which the wrapper takes over. The connection is
    // its parent and deletes it if nobody does so earlier.
    return new GstDataChannel(channel, this);
}

// Joins our own frame counters with the jitter that webrtcbin reports. The list is empty until a
// video pad has been taken, and otherwise holds one report.
QCoro::Task<QList<QJsonObject>> GstPeerConnection::videoStats() {
    QList<QJsonObject> reports;
    if (!d->webrtc || !d->videoLinked) co_return reports;
    // The counters are read before the wait, so they stand for the moment of the call and not of
    // the reply.
    QJsonObject inbound{{"type", "inbound-rtp"},
                        {"kind", "video"},
                        {"framesReceived", double(d->framesReceived.load())},
                        {"framesDecoded", double(d->framesDecoded.load())},
                        {"framesRendered", double(d->framesRendered.load())}};
    auto result = std::make_shared<PromiseResult>();
    g_signal_emit_by_name(d->webrtc, "get-stats", nullptr, promiseFor(result));
    QPointer<GstPeerConnection> self(this);
    co_await AsyncLatch::wait(result->latch, d->clock, kPromiseTimeoutMs);
    if (!self) co_return reports;
    if (result->reply) {
        // The jitter of the inbound RTP stream, in seconds as the model has it.
        gst_structure_foreach(
            result->reply,
            [](GQuark, const GValue* value, gpointer out) -> gboolean {
                // The reply holds one structure per statistic. Anything else is passed over, and
                // TRUE keeps the iteration going.
                if (!GST_VALUE_HOLDS_STRUCTURE(value)) return TRUE;
                const GstStructure* stat = gst_value_get_structure(value);
                GstWebRTCStatsType type{};
                double jitter = 0;
                if (gst_structure_get(stat, "type", GST_TYPE_WEBRTC_STATS_TYPE, &type, nullptr) &&
                    type == GST_WEBRTC_STATS_INBOUND_RTP && gst_structure_get_double(stat, "jitter", &jitter))
                    static_cast<QJsonObject*>(out)->insert(QStringLiteral("jitter"), jitter);
                return TRUE;
            },
            &inbound);
    }
    reports.append(inbound);
    co_return reports;
}

// An object that is not a QVideoSink becomes null, and frames are then delivered without being
// shown.
void GstPeerConnection::setVideoSink(QObject* sink) { d->sink = qobject_cast<QVideoSink*>(sink); }

PeerState GstPeerConnection::connectionState() const { return d->peerState; }
IceState GstPeerConnection::iceState() const { return d->iceState; }
bool GstPeerConnection::signalingClosed() const { return d->signalingClosed; }

GstPeerConnectionFactory::GstPeerConnectionFactory(Clock& clock, QStringList localAddresses)
    : m_clock(clock), m_localAddresses(std::move(localAddresses)) {}

QFuture<void> GstPeerConnectionFactory::warmUp() {
    // The work starts on the first call only; each later call gets the same future back.
    static const QFuture<void> started = [] {
        QFuture<void> work = QtConcurrent::run([] {
            if (!ensureGstreamer()) return;
            // Looks up the elements of both decoder chains ahead of time. The results are ignored,
            // because receiveCodecs() and missingPackage() ask again.
            for (const char* name : {"webrtcbin", "rtph264depay", "avdec_h264", "rtph265depay", "avdec_h265", "h265parse"})
                hasElement(name);
        });
        work.then(QCoreApplication::instance(), [] {
            // Creating a QVideoSink makes Qt Multimedia load its backend, which is done here on
            // the application's thread and in a later turn of the event loop. The future returned
            // covers only the GStreamer part and can finish before this.
            QTimer::singleShot(0, QCoreApplication::instance(), [] { QVideoSink backend; });
            qCInfo(lcRealtime).noquote() << "[GstPeerConnection] media framework started";
        });
        return work;
    }();
    return started;
}

QStringList GstPeerConnectionFactory::receiveCodecs() const {
    // H264 is listed without a test, since missingPackage() covers its elements. H265 is offered
    // only when all three elements its chain names are there; otherwise the player could choose a
    // codec that cannot be decoded.
    QStringList codecs{QStringLiteral("H264")};
    if (ensureGstreamer() && hasElement("rtph265depay") && hasElement("avdec_h265") && hasElement("h265parse"))
        codecs.append(QStringLiteral("H265"));
    return codecs;
}

// Names one package at a time, the first missing in the order of the table: without webrtcbin and
// avdec_h264 it returns "gstreamer1.0-plugins-bad", and the libav package only once that is
// installed. An empty string means that nothing is missing.
QString GstPeerConnectionFactory::missingPackage() const {
    if (!ensureGstreamer()) return QStringLiteral("gstreamer1.0-plugins-base");
    rereadPluginsWhenMissing();
    for (const auto& [element, package] : kNeededElements)
        if (!hasElement(element)) {
            qCWarning(lcRealtime).noquote() << "[GstPeerConnection] no" << element << "element: the package"
                                            << package << "is not installed";
            return QString::fromLatin1(package);
        }
    return {};
}

std::unique_ptr<PeerConnection> GstPeerConnectionFactory::create() {
    // Done before the connection is built, so a package installed while the app runs is found
    // without a restart.
    if (ensureGstreamer()) rereadPluginsWhenMissing();
    auto peer = std::make_unique<GstPeerConnection>(m_clock, m_localAddresses);
    // The constructor cannot report failure itself, so a connection without webrtcbin is discarded
    // here and the caller gets null.
    if (!peer->isValid()) return nullptr;
    return peer;
}

PeerConnectionFactory* vsnCreatePeerConnectionFactory(Clock& clock, const QStringList& localAddresses) {
    // Returned as a bare pointer that nothing here keeps, so the caller has to take ownership.
    return new GstPeerConnectionFactory(clock, localAddresses);
}

// The future is handed back through the pointer, which must not be null.
void vsnWarmUpPeerConnections(QFuture<void>* started) { *started = GstPeerConnectionFactory::warmUp(); }
