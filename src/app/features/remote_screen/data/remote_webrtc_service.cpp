/*
 * Runs the receiving side of a WebRTC screen session: asks the player to start, answers its offer,
 * exchanges ICE candidates, then carries touch messages over a data channel and samples video
 * statistics. The start is one coroutine that sleeps on latches, while signalling messages, timers
 * and clean-up open them from outside. A session id ties messages to one start and a generation
 * number ties callbacks to one connection, so late arrivals from an earlier one can be told apart
 * and dropped. Stopping and disposing share one clean-up, after which a new start builds a fresh
 * connection unless the object was disposed.
 */
#include "features/remote_screen/data/remote_webrtc_service.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/json/json_reader.h"
#include "core/log/log_categories.h"
#include "features/remote_screen/data/remote_signaling_link.h"
#include "features/remote_screen/domain/control_channel_messages.h"
#include "features/remote_screen/domain/offer_sdp_rules.h"
#include "features/remote_screen/domain/remote_signaling_messages.h"
#include "features/remote_screen/domain/remote_signaling_limits.h"
#include <QCoroFuture>
#include <QDateTime>

namespace {

const QString kStartSendFailed = QStringLiteral("WebRTC启动失败：启动请求发送失败");
const QString kStartTimedOut = QStringLiteral("WebRTC启动失败：服务端响应失败或超时");
const QString kNoOffer = QStringLiteral("WebRTC启动失败：未收到设备offer");
const QString kOfferTooLarge = QStringLiteral("WebRTC启动失败：设备offer过大");
// The start latch's outcomes besides 0 (failed or timed out).
constexpr int kStarted = 1;
// Kept apart from 0 so that startRemoteControl() can report an oversized offer as BadReply instead
// of as a timeout.
constexpr int kOfferRefused = 2;
const QString kAnswerSendFailed = QStringLiteral("发送Answer失败");
const QString kAnswerRefused = QStringLiteral("设备端Answer响应失败");
const QString kNoSession = QStringLiteral("PeerConnection未初始化或当前会话缺少session_id");
const QString kSessionMoved = QStringLiteral("WebRTC会话已切换，停止处理旧offer");
const QString kEmptyAnswer = QStringLiteral("WebRTC createAnswer返回空SDP");
const QString kReleased = QStringLiteral("RemoteWebRTCService已被释放");

// The connection goes with deleteLater: one of its own callbacks may be on the stack.
void deletePeerLater(PeerConnection* peer) {
    if (peer) peer->deleteLater();
}

bool sameText(const std::optional<QString>& a, const std::optional<QString>& b) { return a == b; }

}  // namespace

// The link must outlive this object, because dispose() still disconnects from it. No connection is
// made here; that waits for the first start.
RemoteWebRTCService::RemoteWebRTCService(RemoteSignalingLink& link, PeerConnectionFactory& factory, Clock& clock,
                                         QObject* parent)
    : QObject(parent), m_link(link), m_factory(factory), m_clock(clock), m_peer(nullptr, &deletePeerLater) {
    connect(&m_link, &RemoteSignalingLink::textReceived, this, &RemoteWebRTCService::handleSignalingText);
}

RemoteWebRTCService::~RemoteWebRTCService() { dispose(); }

// Runs once, whether called by the owner or by the destructor. The flag is set before cleanup() so
// that no quality signal goes out from an object being released, and so that later calls and
// resumed coroutines see the end.
void RemoteWebRTCService::dispose() {
    if (m_disposed) return;
    m_disposed = true;
    disconnect(&m_link, nullptr, this, nullptr);
    cleanup();
    qCInfo(lcRealtime) << "[RemoteWebRTC] released";
}

// Makes the connection and reads the codecs, or returns true at once when that is done already. A
// false return leaves m_initialized unset, so the next start tries again; cleanup() unsets it too,
// which gives the next session its own connection.
bool RemoteWebRTCService::initialize() {
    if (m_disposed) return false;
    if (m_initialized) return true;
    dropDataChannel();
    // The connection first: making it reads again the plug-ins a package
    // brought since the last try, and the codecs are read from those.
    std::unique_ptr<PeerConnection> created = m_factory.create();
    // Cleared on success, so a name kept from a failed try does not linger once the connection can
    // be made.
    m_missingPackage = created ? QString() : m_factory.missingPackage();
    if (!created) return false;
    // H264 is listed whatever the factory reports, H265 only when the factory names it. An empty
    // factory list therefore still gives H264 alone.
    m_supportedReceiveCodecs = {QStringLiteral("H264")};
    if (m_factory.receiveCodecs().contains(QLatin1String("H265"))) m_supportedReceiveCodecs.append(QStringLiteral("H265"));
    qCInfo(lcRealtime) << "[RemoteWebRTC] receive codecs" << m_supportedReceiveCodecs;
    // Parented as well, so one still waiting for deleteLater goes with us.
    created->setParent(this);
    // Handed over by raw pointer because the two smart pointers have different deleters: this one
    // calls deletePeerLater instead of deleting on the spot.
    m_peer.reset(created.release());
    // Raised before bindPeer(), whose handlers capture the new number. cleanup() raises it as
    // well, so the first connection is 1, its clean-up makes it 2, and the next connection is 3.
    ++m_peerGeneration;
    bindPeer(m_peer.get(), m_peerGeneration);
    // A sink set while there was no connection is handed over now.
    if (m_videoSink) m_peer->setVideoSink(m_videoSink);
    m_initialized = true;
    return true;
}

// Each handler captures the connection and its generation and does nothing for the session once
// these are out of date. The raw pointer is only compared in isCurrent(), never followed there;
// the generation also covers a new connection that happens to get the old address.
void RemoteWebRTCService::bindPeer(PeerConnection* peer, int generation) {
    auto current = [this, peer, generation] { return isCurrent(peer, generation); };
    connect(peer, &PeerConnection::localCandidate, this,
            [this, current](const QString& c, const QString& mid, int mline) {
                if (!current()) {
                    qCDebug(lcRealtime) << "[RemoteWebRTC] candidate of an old connection dropped";
                    return;
                }
                onLocalCandidate(c, mid, mline);
            });
    connect(peer, &PeerConnection::iceStateChanged, this, [this, current](IceState state) {
        if (!current()) return;
        m_lastIceState = state;
        qCInfo(lcRealtime) << "[RemoteWebRTC] ICE" << iceStateName(state);
        emit iceStateChanged(state);
    });
    connect(peer, &PeerConnection::connectionStateChanged, this, [this, current](PeerState state) {
        if (!current()) return;
        m_lastPeerState = state;
        qCInfo(lcRealtime) << "[RemoteWebRTC] connection" << peerStateName(state);
        // One of two triggers for our own channel; the other is the accepted answer in
        // answerOffer(). It is skipped when the player's channel came in first.
        if (state == PeerState::Connected && !m_dataChannel) scheduleDataChannelFallback(QStringLiteral("peer_connected"));
    });
    connect(peer, &PeerConnection::remoteDataChannel, this, [this, current](PeerDataChannel* channel) {
        if (!current()) {
            qCDebug(lcRealtime) << "[RemoteWebRTC] channel of an old connection closed";
            // Closed instead of just ignored, since nobody here would listen to it.
            channel->close();
            return;
        }
        acceptRemoteChannel(channel);
    });
    connect(peer, &PeerConnection::videoTrackAdded, this, [this, current] {
        if (!current()) return;
        m_hasVideoStream = true;
        // Frame times from before this track must not count as recent frames of it, so the
        // statistics start empty before polling begins.
        m_stats.clear();
        emit remoteStreamChanged();
        startStatsPolling();
    });
}

// Tells whether work begun earlier still belongs to the live connection. Without an id only the
// connection is compared; with one the session must match too, which matters because a new start
// on an initialized service changes the id but keeps the connection.
bool RemoteWebRTCService::isCurrent(PeerConnection* peer, int generation, const std::optional<QString>& id) const {
    if (m_disposed || generation != m_peerGeneration || !peer || peer != m_peer.get()) return false;
    return !id || sameText(id, m_currentSessionId);
}

// --- Signalling ---

void RemoteWebRTCService::handleSignalingText(const QString& text) {
    if (m_disposed) return;
    // Before the offer, once the candidates parked for this session are full, a
    // flood of further candidates costs a text search each instead of a parse.
    if (!m_remoteDescriptionSet && m_pendingRemoteCandidates.size() >= RemoteSignalingLimits::kMaxParkedCandidates &&
        text.contains(u"ice_candidate") && !text.contains(u"\"offer\"")) {
        // Counted with the other dropped candidates until cleanup() sets the count to 0. A text
        // that also holds the quoted word offer does not come here but is parsed, as the start may
        // be waiting for it.
        ++m_droppedRemoteCandidates;
        return;
    }
    if (auto message = RemoteSignalingMessages::acceptSignaling(text)) handleSignalingMessage(*message);
}

// Whether a message without a session id may be refused. A missing platform or version counts as
// no: platform " RK3576 " with version 2 gives true, the same platform with version 1 or none
// gives false.
bool RemoteWebRTCService::requiresSessionScopedSignaling() const {
    return m_link.senderPlatform().value_or(QString()).trimmed().toLower() == QLatin1String("rk3576") &&
           m_link.mirroringProtocolVersion().value_or(0) > 1;
}

// Filters by session first, then dispatches. Offers and candidates are taken in two shapes: as a
// bare message named by its type, or inside the envelope named by its operate field. Both shapes
// lead to the same handlers.
void RemoteWebRTCService::handleSignalingMessage(const QJsonObject& message) {
    const QString type = message.value(QLatin1String("type")).toString();
    const QString operate = message.value(QLatin1String("operate")).toString();
    const std::optional<QString> incoming = RemoteSignalFields::sessionId(message);
    // With no session the current id is empty and so differs from any id received: a stamped reply
    // that arrives after a stop is dropped here as well.
    if (incoming && incoming != m_currentSessionId) {
        qCInfo(lcRealtime) << "[RemoteWebRTC] expired signalling" << operate << *incoming << "active"
                           << m_currentSessionId.value_or(QStringLiteral("none"));
        return;
    }
    if (!incoming && m_currentSessionId && requiresSessionScopedSignaling() &&
        RemoteSignalingMessages::isSessionScoped(type, operate)) {
        qCInfo(lcRealtime) << "[RemoteWebRTC] unscoped" << type << operate << "dropped";
        return;
    }
    if (type != QLatin1String(RemoteSignalingMessages::kEnvelopeType)) {
        if (type == QLatin1String("offer"))
            cacheDeviceOffer(message);
        else if (type == QLatin1String("ice_candidate"))
            Async::startDetached(handleRemoteCandidate(message), "remote candidate");
        else
            qCDebug(lcRealtime) << "[RemoteWebRTC] unknown message" << type;
        return;
    }
    // The success reply and the offer may come in either order. Each sets its own flag and asks
    // checkStartReady(), which opens the latch on the second of them.
    if (operate == QLatin1String("start_webrtc_success")) {
        m_activeVideoCodec = OfferSdpRules::codecFromSignaling(message, m_activeVideoCodec, m_forcedVideoCodec);
        m_startSucceeded = true;
        checkStartReady();
    } else if (operate == QLatin1String("start_webrtc_fail")) {
        qCWarning(lcRealtime) << "[RemoteWebRTC] start refused" << message.value(QLatin1String("message")).toString();
        // Opens the latch with 0, the outcome the timer uses too, so the caller gets the same
        // failure for a refusal as for silence.
        completeStartWait(false);
    } else if (operate == QLatin1String("answer_success")) {
        completeAnswerWait(true);
    } else if (operate == QLatin1String("answer_fail")) {
        qCWarning(lcRealtime) << "[RemoteWebRTC] answer refused" << message.value(QLatin1String("message")).toString();
        completeAnswerWait(false);
    } else if (operate == QLatin1String("capture_failed")) {
        // Only passed on: neither the start wait nor the answer wait ends here, and the connection
        // stays as it is.
        emit captureFailed(RemoteCaptureFailure::fromMessage(message));
    } else if (operate == QLatin1String("codec_fallback_required")) {
        emitCodecFallback(message);
    } else if (operate == QLatin1String("offer")) {
        cacheDeviceOffer(message);
    } else if (operate == QLatin1String("ice_candidate")) {
        Async::startDetached(handleRemoteCandidate(message), "remote candidate");
    } else {
        qCDebug(lcRealtime) << "[RemoteWebRTC] unknown operate" << operate;
    }
}

// Passes on the player's request to leave H265. The codec the player names as failed overrides the
// one recorded here, since the player knows what it was encoding; the request is dropped when the
// session is not an H265 one.
void RemoteWebRTCService::emitCodecFallback(const QJsonObject& message) {
    const RemoteCodecFallbackRequest request = RemoteCodecFallbackRequest::fromMessage(message);
    if (OfferSdpRules::normalizeVideoCodec(request.failedVideoCodec) == QStringLiteral("H265"))
        m_activeVideoCodec = QStringLiteral("H265");
    // An H.264 session has nothing to fall back to.
    if (!isH265Session()) return;
    emit codecFallbackRequested(request);
}

// --- Start ---

QString RemoteWebRTCService::receiverLatencyProfileName(ReceiverLatencyProfile profile) {
    return profile == ReceiverLatencyProfile::Balanced30Fps ? QStringLiteral("balanced30Fps")
                                                            : QStringLiteral("legacyExtreme");
}

// Picks Balanced30Fps only if the player names both the platform and the profile, compared in
// lower case; anything missing or different gives LegacyExtreme. So "RK3576" with "Balanced_30fps"
// is balanced, while "rk3576" without a profile is legacy. The cached choice is used only when no
// product information is held and the socket connection is still the same one.
QCoro::Task<RemoteWebRTCService::ReceiverLatencyProfile> RemoteWebRTCService::resolveReceiverLatencyProfile() {
    QPointer<RemoteWebRTCService> self(this);
    const quint64 generation = m_link.connectionGeneration();
    const bool hasInfo = m_link.hasProductInfo();
    if (!hasInfo && m_cachedLatencyProfile && m_cachedLatencyProfileGeneration == generation)
        co_return std::as_const(*m_cachedLatencyProfile);
    // May take a while, and this object may be deleted meanwhile. The QPointer lives in the
    // coroutine's own frame and is tested before any member is read again.
    if (!hasInfo) co_await m_link.resolveProductInfo();
    if (!self) co_return ReceiverLatencyProfile::LegacyExtreme;
    const auto lower = [](const std::optional<QString>& t) { return t ? std::optional(t->toLower()) : std::nullopt; };
    const std::optional<QString> platform = lower(m_link.senderPlatform());
    const std::optional<QString> advertised = lower(m_link.receiverLatencyProfile());
    const ReceiverLatencyProfile profile = platform == u"rk3576" && advertised == u"balanced_30fps"
                                               ? ReceiverLatencyProfile::Balanced30Fps
                                               : ReceiverLatencyProfile::LegacyExtreme;
    m_cachedLatencyProfile = profile;
    // The generation read before the wait is stored, not the present one. If the socket reconnects
    // during the wait, say from 4 to 5, the choice is filed under 4 and the next call does not
    // take it for connection 5.
    m_cachedLatencyProfileGeneration = generation;
    qCInfo(lcRealtime).noquote() << "[RemoteWebRTC] receiver latency profile" << receiverLatencyProfileName(profile)
                                 << "sender" << platform.value_or(QStringLiteral("legacy_or_unknown")) << "advertised"
                                 << advertised.value_or(QStringLiteral("none"));
    co_return profile;
}

// Takes one session from the request to an accepted answer. Success means the player accepted the
// answer, not that media flows yet; startConnectionCheck() looks at the connection later. The kind
// of failure tells the caller whether the send failed, the reply was missing or bad, or the
// session was replaced or released.
QCoro::Task<Outcome<>> RemoteWebRTCService::startRemoteControl(QJsonObject streamSettings, QString restartReason) {
    if (m_disposed) co_return Failure{OutcomeKind::Cancelled, kReleased};
    QPointer<RemoteWebRTCService> self(this);
    // The receiver's settings are the same whatever the profile; it is chosen
    // (and logged) before the connection so the player's choice is on record.
    if (!m_initialized) {
        // Started before the profile is resolved so that the two waits overlap instead of adding
        // up.
        startMediaInBackground();
        co_await resolveReceiverLatencyProfile();
        if (!self || m_disposed) co_return Failure{OutcomeKind::Cancelled, kReleased};
        // Waits on a copy of the future, because the member goes with this object if it is deleted
        // during the wait.
        co_await QFuture<void>(*m_mediaStarted);
        if (!self || m_disposed) co_return Failure{OutcomeKind::Cancelled, kReleased};
    }
    if (!initialize()) co_return Failure{OutcomeKind::Failed, kReleased};
    // The counter keeps ids apart even if the clock gives the same microsecond twice: 1000-1 is
    // followed by 1000-2.
    const QString id = QStringLiteral("%1-%2").arg(m_clock.wallMicros()).arg(++m_sessionCounter);
    // Must be set before the request goes out, since handleSignalingMessage() drops replies whose
    // id is not the current one.
    m_currentSessionId = id;
    m_forcedVideoCodec = OfferSdpRules::normalizeVideoCodec(
        JsonReader::textForm(streamSettings.value(QLatin1String("force_video_codec"))));
    // Without a forced codec H264 is assumed until the success reply, the offer or the answer says
    // otherwise.
    m_activeVideoCodec = m_forcedVideoCodec.value_or(QStringLiteral("H264"));
    // Armed before sending: arming clears the flags and the offer of an earlier start, and done
    // afterwards it could wipe a reply that had already come in.
    armStartWait(id);
    // A later start puts a new latch in the member. This call must keep waiting on its own, and
    // the shared pointer keeps that latch alive even if this object goes.
    const std::shared_ptr<AsyncLatch> startLatch = m_startLatch;
    const OrderedJson start = RemoteSignalingMessages::startWebRtc(m_forcedVideoCodec, streamSettings,
                                                                   m_supportedReceiveCodecs, restartReason, id);
    qCInfo(lcRealtime) << "[RemoteWebRTC] send" << RemoteSignalingMessages::logLabel(start);
    if (!m_link.sendText(QString::fromUtf8(start.toJson()))) {
        completeStartWait(false);
        co_return Failure{OutcomeKind::NotConnected, kStartSendFailed};
    }
    // The time limit comes from the timer in armStartWait(), which opens this latch with 0.
    const bool opened = co_await AsyncLatch::wait(startLatch, m_clock, -1);
    if (!self) co_return Failure{OutcomeKind::Cancelled, kReleased};
    // Tested before the general case, which would turn this outcome into a timeout.
    if (opened && startLatch->outcome() == kOfferRefused) co_return Failure{OutcomeKind::BadReply, kOfferTooLarge};
    const bool started = opened && startLatch->outcome() == kStarted;
    if (!started) co_return Failure{OutcomeKind::Timeout, kStartTimedOut};
    // The latch may have opened for this start and the session changed before the coroutine ran
    // on. The cached offer could then belong to another session.
    if (m_currentSessionId != id) co_return Failure{OutcomeKind::Cancelled, kSessionMoved};
    const std::optional<QString> offer = m_cachedDeviceOffer;
    if (!offer) co_return Failure{OutcomeKind::BadReply, kNoOffer};
    const Outcome<> answered = co_await answerOffer(*offer);
    if (!self) co_return Failure{OutcomeKind::Cancelled, kReleased};
    // A failure tears nothing down here: the connection and the session id stay until
    // stopRemoteControl() or dispose() is called.
    if (!answered) {
        qCWarning(lcRealtime) << "[RemoteWebRTC] start failed:" << answered.message();
        co_return answered;
    }
    startConnectionCheck();
    co_return Outcome<>::success();
}

// Prepares the wait for both the success reply and the offer. The older wait is ended first,
// because its latch and timer are about to be replaced and its coroutine would otherwise have
// nothing left to wake it.
void RemoteWebRTCService::armStartWait(const QString& id) {
    completeStartWait(false);
    m_startLatch = AsyncLatch::create();
    m_startSucceeded = false;
    m_deviceOfferReceived = false;
    m_cachedDeviceOffer.reset();
    m_startTimer = makeDeferredTimer(m_clock, this);
    m_startTimer->setSingleShot(true);
    // The closure keeps its own latch and id, so a timeout that arrives late cannot end the wait
    // of a newer start.
    connect(m_startTimer.get(), &ClockTimer::timeout, this, [this, latch = m_startLatch, id] {
        if (latch != m_startLatch || latch->isOpen() || m_currentSessionId != id) return;
        qCWarning(lcRealtime) << "[RemoteWebRTC] no start response in time; success" << m_startSucceeded << "offer"
                              << m_deviceOfferReceived;
        latch->openWith(0);
    });
    m_startTimer->start(kStartResponseTimeoutMs);
}

// Stores the offer for startRemoteControl(), which picks it up once the latch opens. A later offer
// in the same session replaces the stored one.
void RemoteWebRTCService::cacheDeviceOffer(const QJsonObject& message) {
    const QJsonValue sdp = message.value(QLatin1String("sdp"));
    // A missing, non-string or blank SDP leaves the wait running, so a usable offer can still
    // complete it before the timer does.
    if (!sdp.isString() || sdp.toString().trimmed().isEmpty()) {
        qCInfo(lcRealtime) << "[RemoteWebRTC] offer without SDP ignored";
        return;
    }
    if (sdp.toString().size() > RemoteSignalingLimits::kMaxOfferBytes) {
        // Refused before any repair: nothing of it is parsed or applied.
        qCWarning(lcRealtime) << "[RemoteWebRTC] offer of" << sdp.toString().size() << "characters over the limit of"
                              << RemoteSignalingLimits::kMaxOfferBytes << "refused";
        if (m_startTimer) m_startTimer->stop();
        // Opened directly because completeStartWait() can only give 0 or kStarted. The caller
        // learns of the refusal at once and does not sit out the timer.
        if (m_startLatch && !m_startLatch->isOpen()) m_startLatch->openWith(kOfferRefused);
        return;
    }
    m_deviceOfferReceived = true;
    // Kept as received, without repair: answerOffer() needs the original text for its second
    // attempt.
    m_cachedDeviceOffer = sdp.toString();
    m_activeVideoCodec = OfferSdpRules::codecFromSignaling(message, m_activeVideoCodec, m_forcedVideoCodec);
    checkStartReady();
}

// Opens the start latch once both halves are there. If the success reply comes first, the flags
// are true and false and the wait goes on; the offer then makes both true and the latch opens with
// kStarted. Repeats after that find the latch open and change nothing.
void RemoteWebRTCService::checkStartReady() {
    if (m_startSucceeded && m_deviceOfferReceived && m_startLatch && !m_startLatch->isOpen()) {
        completeStartWait(true);
        return;
    }
    qCDebug(lcRealtime) << "[RemoteWebRTC] start waits; success" << m_startSucceeded << "offer" << m_deviceOfferReceived;
}

// The first outcome stands. If an oversized offer has opened the latch with 2, a later false from
// cleanup() leaves it at 2. With no wait armed the call does nothing.
void RemoteWebRTCService::completeStartWait(bool result) {
    if (m_startTimer) m_startTimer->stop();
    if (m_startLatch && !m_startLatch->isOpen()) m_startLatch->openWith(result ? kStarted : 0);
}

// Same pattern as armStartWait(), for the player's reply to our answer: the older waiter is
// released before its latch is replaced, and the timer acts only for its own latch and session.
void RemoteWebRTCService::armAnswerWait(const QString& id) {
    completeAnswerWait(false);
    m_answerLatch = AsyncLatch::create();
    m_answerTimer = makeDeferredTimer(m_clock, this);
    m_answerTimer->setSingleShot(true);
    connect(m_answerTimer.get(), &ClockTimer::timeout, this, [this, latch = m_answerLatch, id] {
        if (latch != m_answerLatch || latch->isOpen() || m_currentSessionId != id) return;
        qCWarning(lcRealtime) << "[RemoteWebRTC] no answer response in time";
        latch->openWith(0);
    });
    m_answerTimer->start(kAnswerResponseTimeoutMs);
}

// Opens the latch with 1 for an accepted answer and 0 for a refusal, a failed send, a timeout or a
// clean-up. answerOffer() treats anything but 1 as not accepted.
void RemoteWebRTCService::completeAnswerWait(bool result) {
    if (m_answerTimer) m_answerTimer->stop();
    if (m_answerLatch && !m_answerLatch->isOpen()) m_answerLatch->openWith(result ? 1 : 0);
}

// Applies the offer, adds the parked candidates, makes and sets the answer, sends it and waits for
// the player's verdict. The connection, its generation and the session id are noted at the start;
// when they no longer match after a wait, the call ends as Cancelled and leaves the newer
// session's state alone.
QCoro::Task<Outcome<>> RemoteWebRTCService::answerOffer(QString offer) {
    QPointer<PeerConnection> peer = m_peer.get();
    const std::optional<QString> id = m_currentSessionId;
    const int generation = m_peerGeneration;
    if (!peer || !id || id->isEmpty()) co_return Failure{OutcomeKind::Failed, kNoSession};
    QPointer<RemoteWebRTCService> self(this);
    // The order matters: isCurrent() is a member, so self must be tested before it is called. The
    // captured locals live in the coroutine frame and remain valid after this object is gone.
    auto current = [&] { return self && peer && isCurrent(peer, generation, id); };
    const Failure moved{OutcomeKind::Cancelled, kSessionMoved};

    m_activeVideoCodec = OfferSdpRules::preferredCodecFromOffer(offer, m_forcedVideoCodec);
    qCInfo(lcRealtime) << "[RemoteWebRTC] offer codec" << m_activeVideoCodec;
    bool applied = co_await peer->setRemoteOffer(OfferSdpRules::ensureSpropParameterSets(offer));
    if (!current()) co_return moved;
    // The repaired text is only a first attempt. If the connection refuses it, the player's own
    // text is tried on the same connection, and only a second refusal fails the start. Candidates
    // go on being parked until one of the two is applied.
    if (!applied) {
        qCWarning(lcRealtime) << "[RemoteWebRTC] repaired offer refused, applying it as received";
        applied = co_await peer->setRemoteOffer(offer);
        if (!current()) co_return moved;
        if (!applied) co_return Failure{OutcomeKind::BadReply, QStringLiteral("WebRTC setRemoteDescription失败")};
    }
    // Set before the flush, not after. The flush takes the parked list and then suspends; a
    // candidate arriving in between must go straight to the connection, as one parked now would
    // not be picked up again in this session.
    m_remoteDescriptionSet = true;
    co_await flushPendingRemoteCandidates(peer, generation, *id);
    if (!current()) co_return moved;

    const std::optional<QString> answer = co_await peer->createAnswer();
    if (!current()) co_return moved;
    if (!answer || answer->isEmpty()) co_return Failure{OutcomeKind::Failed, kEmptyAnswer};
    // The answer shows what this side really agreed to, so its codec replaces the one read from
    // the offer.
    m_activeVideoCodec = OfferSdpRules::preferredCodecFromOffer(*answer, m_forcedVideoCodec);
    qCInfo(lcRealtime) << "[RemoteWebRTC] answer codec" << m_activeVideoCodec;
    // Setting the local answer lets ICE gathering begin. Candidates found from here on are held by
    // onLocalCandidate() until the player has accepted the answer.
    const bool local = co_await peer->setLocalAnswer(*answer);
    if (!current()) co_return moved;
    if (!local) co_return Failure{OutcomeKind::Failed, QStringLiteral("WebRTC setLocalDescription失败")};

    // Armed before the send so that even an immediate reply finds a latch to open.
    armAnswerWait(*id);
    const std::shared_ptr<AsyncLatch> answerLatch = m_answerLatch;
    const OrderedJson message = RemoteSignalingMessages::answer(*answer, *id);
    qCInfo(lcRealtime) << "[RemoteWebRTC] send" << RemoteSignalingMessages::logLabel(message);
    if (!m_link.sendText(QString::fromUtf8(message.toJson()))) {
        completeAnswerWait(false);
        co_return Failure{OutcomeKind::NotConnected, kAnswerSendFailed};
    }
    const bool accepted = co_await AsyncLatch::wait(answerLatch, m_clock, -1) && answerLatch->outcome() == 1;
    if (!current()) co_return moved;
    if (!accepted) {
        // Held candidates never go out for an answer the player refused.
        m_localCandidateCache.clear();
        co_return Failure{OutcomeKind::Refused, kAnswerRefused};
    }
    // Sending is enabled and the held list taken without a suspension between them, so no
    // candidate is left behind in the cache: those found earlier go out in the loop below, later
    // ones directly.
    m_iceSendingEnabled = true;
    const QList<Candidate> held = std::exchange(m_localCandidateCache, {});
    for (const Candidate& c : held) {
        // Tested in each round, so that a session ended in the middle of the loop sends no more
        // candidates.
        if (!current()) co_return moved;
        if (c.candidate.isEmpty()) continue;
        m_link.sendText(QString::fromUtf8(
            RemoteSignalingMessages::iceCandidate(c.candidate, c.sdpMid, c.sdpMLineIndex, *id).toJson()));
    }
    // The player now gets the chance to open its channel before we make our own.
    scheduleDataChannelFallback(QStringLiteral("answer_success"));
    co_return Outcome<>::success();
}

// Sends a candidate at once when the answer has been accepted, and holds it before that. An empty
// candidate, with which WebRTC marks the end of gathering, is not passed to the player.
void RemoteWebRTCService::onLocalCandidate(const QString& candidate, const QString& mid, int mline) {
    if (candidate.isEmpty()) return;
    if (!m_iceSendingEnabled) {
        m_localCandidateCache.append({candidate, mid, mline});
        return;
    }
    m_link.sendText(QString::fromUtf8(
        RemoteSignalingMessages::iceCandidate(candidate, mid, mline, m_currentSessionId.value_or(QString())).toJson()));
}

// Adds a player's candidate to the connection, or parks it while no offer has been applied, since
// WebRTC takes remote candidates only after the remote description. Without a connection the
// candidate is dropped. Malformed ones end silently, whereas oversized ones and those beyond the
// parking limit are counted.
QCoro::Task<> RemoteWebRTCService::handleRemoteCandidate(QJsonObject message) {
    QPointer<PeerConnection> peer = m_peer.get();
    if (!peer) co_return;
    const int generation = m_peerGeneration;
    const RemoteIceCandidate::Read read = RemoteIceCandidate::fromMessage(message);
    const auto* refusal = std::get_if<RemoteIceCandidate::Refusal>(&read);
    if (refusal && *refusal != RemoteIceCandidate::Refusal::TooLarge) co_return;
    const bool parking = !m_remoteDescriptionSet;
    if (refusal || (parking && m_pendingRemoteCandidates.size() >= RemoteSignalingLimits::kMaxParkedCandidates)) {
        // Logs only when the count was 0 before this drop, so a flood does not fill the log: 0
        // becomes 1 with a warning, 1 becomes 2 without one.
        if (m_droppedRemoteCandidates++ == 0)
            qCWarning(lcRealtime) << "[RemoteWebRTC] remote candidates over the session's limits ("
                                  << RemoteSignalingLimits::kMaxParkedCandidates << "parked,"
                                  << RemoteSignalingLimits::kMaxCandidateBytes << "bytes each) are dropped";
        co_return;
    }
    // Holds a candidate by now, as both kinds of refusal have returned above; std::get would throw
    // on one.
    const RemoteIceCandidate& remote = std::get<RemoteIceCandidate>(read);
    if (!isCurrent(peer, generation)) {
        qCDebug(lcRealtime) << "[RemoteWebRTC] candidate for an old connection dropped";
        co_return;
    }
    if (!m_remoteDescriptionSet) {
        // Applied right after the offer.
        m_pendingRemoteCandidates.append({remote.candidate, remote.sdpMid, remote.sdpMLineIndex});
        co_return;
    }
    // No member is touched after this wait, so there is nothing to check for when it resumes.
    if (!co_await peer->addRemoteCandidate(remote.candidate, remote.sdpMid, remote.sdpMLineIndex))
        qCWarning(lcRealtime) << "[RemoteWebRTC] remote candidate refused";
}

// Adds the parked candidates in the order they came. The list is moved out first, which empties
// the member and keeps the loop clear of changes made while it is suspended.
QCoro::Task<> RemoteWebRTCService::flushPendingRemoteCandidates(QPointer<PeerConnection> peer, int generation,
                                                                 QString id) {
    if (m_pendingRemoteCandidates.isEmpty()) co_return;
    QPointer<RemoteWebRTCService> self(this);
    const QList<Candidate> pending = std::exchange(m_pendingRemoteCandidates, {});
    int handled = 0;
    for (const Candidate& c : pending) {
        // The wait of the previous round may have seen the session end; the rest of the list then
        // goes with the coroutine.
        if (!self || !isCurrent(peer, generation, id)) co_return;
        if (!co_await peer->addRemoteCandidate(c.candidate, c.sdpMid, c.sdpMLineIndex))
            qCWarning(lcRealtime) << "[RemoteWebRTC] parked candidate refused";
        // Counts refused candidates too: one refusal does not stop the others from being tried.
        ++handled;
    }
    qCInfo(lcRealtime) << "[RemoteWebRTC] parked candidates handled" << handled << "dropped" << m_droppedRemoteCandidates;
}

// Only writes a diagnosis to the log; a connection that is not up by then is neither closed nor
// restarted. The captured id keeps the timer from reporting on a session that has since been
// replaced or stopped.
void RemoteWebRTCService::startConnectionCheck() {
    m_connectionCheckTimer = makeDeferredTimer(m_clock, this);
    m_connectionCheckTimer->setSingleShot(true);
    connect(m_connectionCheckTimer.get(), &ClockTimer::timeout, this, [this, id = m_currentSessionId] {
        if (m_currentSessionId != id) return;
        const PeerState state = m_peer ? m_peer->connectionState() : PeerState::Closed;
        if (state == PeerState::Connected) return;
        qCWarning(lcRealtime).noquote() << "[RemoteWebRTC] not connected after 30 s:" << healthSummary()
                                        << "- does the player mirror over WebRTC, is its WebSocket healthy, does it"
                                           " handle the remote-screen messages, may it record its screen?";
    });
    m_connectionCheckTimer->start(kConnectionCheckMs);
}

// False when there is no session or the socket is down. Nothing is kept for a later try, so the
// caller has to call again.
bool RemoteWebRTCService::acknowledgeFirstFrameRendered() {
    if (m_disposed || !m_currentSessionId || m_currentSessionId->isEmpty()) return false;
    return m_link.sendText(QString::fromUtf8(RemoteSignalingMessages::firstFrameRendered(*m_currentSessionId).toJson()));
}

// Looser than isSessionHealthy(): a connection still in Connecting counts if ICE is up and the
// channel is open, and video is not looked at. With no channel the optional is empty, which never
// equals Open.
bool RemoteWebRTCService::isConnected() const {
    if (!m_peer) return false;
    const PeerState peer = m_peer->connectionState();
    const IceState ice = m_peer->iceState();
    const auto channel = m_dataChannel ? std::optional(m_dataChannel->state()) : std::nullopt;
    return (peer == PeerState::Connected || peer == PeerState::Connecting) && channel == DataChannelState::Open &&
           (ice == IceState::Connected || ice == IceState::Completed);
}

// --- Data channel ---

void RemoteWebRTCService::acceptRemoteChannel(PeerDataChannel* channel) {
    qCInfo(lcRealtime) << "[RemoteWebRTC] player opened channel" << channel->label();
    if (m_dataChannelFallbackTimer) m_dataChannelFallbackTimer->stop();
    // The player's channel takes precedence over ours. Only a player's channel that is already
    // open is kept; our own, even if open, and a player's that is not open yet give way to the new
    // one.
    if (m_dataChannel) {
        if (m_dataChannel->state() == DataChannelState::Open && m_dataChannelIsRemote) {
            qCInfo(lcRealtime) << "[RemoteWebRTC] player's open channel kept, new one closed";
            channel->close();
            return;
        }
        qCInfo(lcRealtime) << "[RemoteWebRTC] channel replaced; old was"
                           << dataChannelStateName(m_dataChannel->state()) << (m_dataChannelIsRemote ? "player's" : "ours");
        PeerDataChannel* old = m_dataChannel;
        // Cleared before close(), so that the old channel's closing state fails the check in
        // onDataChannelState() and listeners do not hear that the transport closed during a mere
        // swap.
        m_dataChannel = nullptr;
        old->close();
    }
    setupDataChannel(channel, true);
}

// A channel that is still connecting counts as pending, which keeps the fallback from making a
// second one beside it.
bool RemoteWebRTCService::hasOpenOrPendingDataChannel() const {
    if (!m_dataChannel) return false;
    const DataChannelState s = m_dataChannel->state();
    return s != DataChannelState::Closing && s != DataChannelState::Closed;
}

// Gives the player a head start before we open our own channel. Both the accepted answer and the
// Connected state call this, in whichever order they come; the first arms the timer and the second
// finds it active, so the delay is not extended.
void RemoteWebRTCService::scheduleDataChannelFallback(const QString& reason) {
    if ((m_dataChannelFallbackTimer && m_dataChannelFallbackTimer->isActive()) || hasOpenOrPendingDataChannel() ||
        !m_peer)
        return;
    qCInfo(lcRealtime) << "[RemoteWebRTC] own channel in 2 s unless the player opens one;" << reason;
    m_dataChannelFallbackTimer = makeDeferredTimer(m_clock, this);
    m_dataChannelFallbackTimer->setSingleShot(true);
    connect(m_dataChannelFallbackTimer.get(), &ClockTimer::timeout, this,
            [this, peer = QPointer<PeerConnection>(m_peer.get()), generation = m_peerGeneration] {
                onDataChannelFallback(peer, generation);
            });
    m_dataChannelFallbackTimer->start(kDataChannelFallbackMs);
}

void RemoteWebRTCService::onDataChannelFallback(QPointer<PeerConnection> peer, int generation) {
    // Asked again because the player's channel may have come in, or the session ended, while the
    // timer ran.
    if (!isCurrent(peer, generation) || hasOpenOrPendingDataChannel()) return;
    const PeerState state = peer->connectionState();
    const IceState ice = peer->iceState();
    // Either the connection or ICE being on its way is enough. Closed with ICE Checking still gets
    // a channel unless signalling is closed; Closed with ICE Closed does not.
    if (peer->signalingClosed() ||
        (state != PeerState::Connected && state != PeerState::Connecting && ice != IceState::Connected &&
         ice != IceState::Completed && ice != IceState::Checking)) {
        qCInfo(lcRealtime) << "[RemoteWebRTC] no own channel; connection" << peerStateName(state) << "ice"
                           << iceStateName(ice);
        return;
    }
    PeerDataChannel* channel = peer->createDataChannel(QStringLiteral("control"));
    if (!channel) {
        qCWarning(lcRealtime) << "[RemoteWebRTC] own control channel could not be made";
        return;
    }
    // Checked once more, as the situation may have changed during the creation; a channel that is
    // no longer wanted is closed instead of replacing the one in place.
    if (!isCurrent(peer, generation) || hasOpenOrPendingDataChannel()) {
        channel->close();
        return;
    }
    setupDataChannel(channel, false);
}

// Makes the channel the current one and listens to it. The member is set before the handlers are
// connected, because they ignore any channel that is not m_dataChannel.
void RemoteWebRTCService::setupDataChannel(PeerDataChannel* channel, bool remote) {
    m_dataChannel = channel;
    m_dataChannelIsRemote = remote;
    connect(channel, &PeerDataChannel::stateChanged, this,
            [this, channel](DataChannelState state) { onDataChannelState(channel, state); });
    connect(channel, &PeerDataChannel::textReceived, this,
            [this, channel](const QByteArray& text) { onDataChannelText(channel, text); });
    // The channel may be open already when it gets here, and no further stateChanged would
    // announce that, so its present state is run through the handler by hand.
    onDataChannelState(channel, channel->state());
}

// Turns channel states into messages for the touch side: Open gives ready, Closing and Closed each
// give closed. A channel passing through both therefore reports closed twice, told apart by the
// state field. Connecting gives no message.
void RemoteWebRTCService::onDataChannelState(PeerDataChannel* channel, DataChannelState state) {
    if (channel != m_dataChannel) return;
    m_lastDataChannelState = state;
    qCInfo(lcRealtime) << "[RemoteWebRTC] channel" << dataChannelStateName(state);
    if (state == DataChannelState::Open) {
        if (m_dataChannelFallbackTimer) m_dataChannelFallbackTimer->stop();
        emit touchMessage(QJsonObject{{"type", "touch_transport_ready"}, {"state", dataChannelStateName(state)}});
    } else if (state == DataChannelState::Closing || state == DataChannelState::Closed) {
        emit touchMessage(QJsonObject{{"type", "touch_transport_closed"}, {"state", dataChannelStateName(state)}});
    }
}

// Only messages classified as Pass reach listeners. Latency messages are known and dropped without
// a log line, and the rest leave a debug note.
void RemoteWebRTCService::onDataChannelText(PeerDataChannel* channel, const QByteArray& text) {
    if (channel != m_dataChannel) return;
    using Kind = ControlChannelMessages::Incoming::Kind;
    const auto incoming = ControlChannelMessages::classify(text);
    switch (incoming.kind) {
    case Kind::Pass: emit touchMessage(incoming.message); break;
    case Kind::Latency: break;
    case Kind::Unrecognised: qCDebug(lcRealtime) << "[RemoteWebRTC] unrecognised channel message" << incoming.type; break;
    case Kind::NotObject: qCDebug(lcRealtime) << "[RemoteWebRTC] channel message is not an object"; break;
    case Kind::NotJson: qCDebug(lcRealtime) << "[RemoteWebRTC] channel message is not JSON"; break;
    }
}

bool RemoteWebRTCService::isDataChannelReady() const {
    if (!m_peer) return false;
    return m_dataChannel && m_dataChannel->state() == DataChannelState::Open;
}

// The one way out for touch, key and raw messages. Nothing is queued: when the channel is not open
// or refuses the text, the message is lost and the caller learns it from the false.
bool RemoteWebRTCService::sendDataChannel(const OrderedJson& message) {
    const QString label = ControlChannelMessages::logLabel(message);
    if (!isDataChannelReady()) {
        qCDebug(lcRealtime).noquote() << "[RemoteWebRTC] channel not open, ignored" << label;
        return false;
    }
    if (!m_dataChannel->sendText(message.toJson())) {
        qCWarning(lcRealtime).noquote() << "[RemoteWebRTC] channel refused" << label;
        return false;
    }
    return true;
}

bool RemoteWebRTCService::sendTouchInit(double width, double height) {
    return sendDataChannel(ControlChannelMessages::touchInit(width, height));
}

bool RemoteWebRTCService::sendTouchStream(const TouchStreamEvent& event) { return sendDataChannel(event.toJson()); }

bool RemoteWebRTCService::sendTouchCancel(const QString& reason) {
    return sendDataChannel(ControlChannelMessages::touchCancel(reason, m_clock.now().toMSecsSinceEpoch()));
}

// The sink is remembered as well as applied, and cleanup() leaves it alone, so a connection made
// by a later start gets the same sink from initialize().
void RemoteWebRTCService::setVideoSink(QObject* sink) {
    m_videoSink = sink;
    if (m_peer) m_peer->setVideoSink(sink);
}

bool RemoteWebRTCService::sendRawJson(const OrderedJson& message) { return sendDataChannel(message); }

void RemoteWebRTCService::sendBackKey() {
    if (!isDataChannelReady()) return;
    sendDataChannel(RemoteControlEvent::keyPress(m_clock.now().toMSecsSinceEpoch()).toJson());
}

// Forgets the channel and silences it before closing. Unlike a state change of the live channel,
// this gives listeners no closed message, so a stop has to be noticed by other means.
void RemoteWebRTCService::dropDataChannel() {
    if (m_dataChannelFallbackTimer) m_dataChannelFallbackTimer->stop();
    PeerDataChannel* old = m_dataChannel;
    m_dataChannel = nullptr;
    m_dataChannelIsRemote = false;
    m_lastDataChannelState = DataChannelState::Closed;
    if (old) {
        disconnect(old, nullptr, this, nullptr);
        old->close();
    }
}

// --- Statistics ---

void RemoteWebRTCService::startStatsPolling() {
    // One timer serves the connection: a further video track finds it active and does not start a
    // second.
    if ((m_statsTimer && m_statsTimer->isActive()) || !m_peer) return;
    m_statsTimer = makeDeferredTimer(m_clock, this);
    m_statsTimer->setSingleShot(false);
    connect(m_statsTimer.get(), &ClockTimer::timeout, this,
            [this, peer = QPointer<PeerConnection>(m_peer.get()), generation = m_peerGeneration] {
                Async::startDetached(pollStats(peer, generation), "receiver statistics");
            });
    m_statsTimer->start(kStatsIntervalMs);
}

// Takes one statistics sample. Only one request runs at a time, so if the connection needs longer
// than the interval to report, the ticks in between are skipped instead of piling up.
QCoro::Task<> RemoteWebRTCService::pollStats(QPointer<PeerConnection> peer, int generation) {
    if (!isCurrent(peer, generation) || m_statsInFlight) co_return;
    m_statsInFlight = true;
    QPointer<RemoteWebRTCService> self(this);
    const QList<QJsonObject> reports = co_await peer->videoStats();
    // The in-flight flag is deliberately not touched on this path: cleanup() has cleared it
    // already, and a poll of the next connection may have set it again.
    if (!self || !isCurrent(peer, generation)) co_return;
    m_statsInFlight = false;
    const ReceiverVideoStats::Poll poll = m_stats.sample(reports, m_clock.nowMs());
    switch (poll.outcome) {
    // Having no report resets the shown quality, while a failed sample only logs and lets the last
    // quality stand.
    case ReceiverVideoStats::Outcome::NoReport: resetQuality(); break;
    case ReceiverVideoStats::Outcome::Failed: qCWarning(lcRealtime) << "[RemoteWebRTC] statistics:" << poll.error; break;
    case ReceiverVideoStats::Outcome::Sampled: emit qualityChanged(m_qualityEstimator.update(poll.input)); break;
    }
}

void RemoteWebRTCService::resetQuality() { emit qualityChanged(m_qualityEstimator.reset()); }

bool RemoteWebRTCService::hasRecentVideoFrame() const { return m_stats.hasRecentVideoFrame(m_clock.nowMs()); }

bool RemoteWebRTCService::hasRecentDecodedVideoFrame() const {
    return m_stats.hasRecentDecodedVideoFrame(m_clock.nowMs());
}

bool RemoteWebRTCService::hasReliableRuntimeVideoFrameStats() const {
    return m_stats.hasReliableRuntimeVideoFrameStats(m_clock.nowMs());
}

// Demands everything at once: connection Connected, ICE up, channel open, a video track and a
// recent frame. An open control channel over a frozen picture is therefore not healthy. With no
// connection the last recorded states are used, which cleanup() sets to Closed.
bool RemoteWebRTCService::isSessionHealthy() const {
    const PeerState peer = m_peer ? m_peer->connectionState() : m_lastPeerState.value_or(PeerState::Closed);
    const IceState ice = m_peer ? m_peer->iceState() : m_lastIceState.value_or(IceState::Closed);
    const auto channel = m_dataChannel ? std::optional(m_dataChannel->state()) : m_lastDataChannelState;
    return peer == PeerState::Connected && (ice == IceState::Connected || ice == IceState::Completed) &&
           channel == DataChannelState::Open && m_hasVideoStream && m_stats.hasRecentEffectiveVideoFrame(m_clock.nowMs());
}

// A frame reported after the stop is ignored, so that it does not put a fresh time into the
// statistics just cleared.
void RemoteWebRTCService::markVideoFrameRendered() {
    if (m_disposed || !m_peer) return;
    m_stats.markVideoFrameRendered(m_clock.nowMs());
}

// One line for the log with the states isSessionHealthy() looks at, plus codec and frame age. With
// the last frame at 10000 and the clock at 10250 it ends in lastFrameAgeMs=250, and with no frame
// yet in none.
QString RemoteWebRTCService::healthSummary() const {
    const auto peer = m_peer ? std::optional(m_peer->connectionState()) : m_lastPeerState;
    const auto ice = m_peer ? std::optional(m_peer->iceState()) : m_lastIceState;
    const auto channel = m_dataChannel ? std::optional(m_dataChannel->state()) : m_lastDataChannelState;
    const auto last = m_stats.lastVideoFrameAtMs();
    auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    // All eight values go into a single arg() call, which fills the places in one pass; a percent
    // sign inside a value is not taken for another place.
    return QStringLiteral("peer=%1, ice=%2, data=%3, stream=%4, recentFrame=%5, recentDecodedFrame=%6, codec=%7, "
                          "lastFrameAgeMs=%8")
        .arg(peer ? peerStateName(*peer) : QStringLiteral("null"), ice ? iceStateName(*ice) : QStringLiteral("null"),
             channel ? dataChannelStateName(*channel) : QStringLiteral("null"), flag(m_hasVideoStream),
             flag(hasRecentVideoFrame()), flag(hasRecentDecodedVideoFrame()), m_activeVideoCodec,
             last ? QString::number(m_clock.nowMs() - *last) : QStringLiteral("none"));
}

// --- Clean-up ---

void RemoteWebRTCService::stopRemoteControl() {
    // Unlike dispose() this leaves the link connected and the object usable: the next
    // startRemoteControl() goes through initialize() again.
    cleanup();
    qCInfo(lcRealtime) << "[RemoteWebRTC] stopped";
}

// Returns the service to its state before a start, and can run with no session at all. Raising the
// generation comes first, so that callbacks and coroutines begun earlier are out of date before
// anything is closed.
void RemoteWebRTCService::cleanup() {
    ++m_peerGeneration;
    if (m_statsTimer) m_statsTimer->stop();
    m_statsInFlight = false;
    m_stats.clear();
    if (!m_disposed) resetQuality();
    if (m_connectionCheckTimer) m_connectionCheckTimer->stop();
    // Coroutines waiting on either latch are released with 0; without this they would stay
    // suspended, as their timers are stopped too.
    completeStartWait(false);
    completeAnswerWait(false);
    m_startSucceeded = false;
    m_deviceOfferReceived = false;
    m_cachedDeviceOffer.reset();
    m_iceSendingEnabled = false;
    m_localCandidateCache.clear();
    m_remoteDescriptionSet = false;
    m_pendingRemoteCandidates.clear();
    m_droppedRemoteCandidates = 0;
    // The channel is closed while its connection is still there, and before the connection's own
    // closing could report on it.
    dropDataChannel();
    if (m_peer) {
        // The handlers are cut before close(), so the states it passes through are not signalled
        // as if the session had failed. The reset then leaves the deletion to the event loop.
        disconnect(m_peer.get(), nullptr, this, nullptr);
        m_peer->close();
        m_peer.reset();
    }
    m_lastPeerState = PeerState::Closed;
    m_lastIceState = IceState::Closed;
    m_hasVideoStream = false;
    // From here on, a late reply stamped with the old id no longer matches and is dropped in
    // handleSignalingMessage().
    m_currentSessionId.reset();
    m_activeVideoCodec = QStringLiteral("H264");
    m_forcedVideoCodec.reset();
    m_initialized = false;
}
#include "moc_remote_webrtc_service.cpp"
