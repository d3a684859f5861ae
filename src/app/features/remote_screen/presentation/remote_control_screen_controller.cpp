/*
 * Runs one mirroring page: starts the provider's session, turns provider changes and video frames
 * into what the page shows, and passes pointer, back key and text input to the player. setProvider
 * connects the signals and builds the touch stream; start then hands over the sink and launches
 * the connection as a detached coroutine. From there onProviderChanged and onFrame move the
 * connecting, frame and error members that page() reads. stop and leave share m_exiting, which
 * goes up once and stays up, so a controller serves a single visit.
 */
#include "features/remote_screen/presentation/remote_control_screen_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/remote_screen/data/remote_webrtc_service.h"
#include "features/remote_screen/domain/remote_screen_geometry.h"
#include "features/remote_screen/domain/remote_screen_profiles.h"
#include "features/remote_screen/domain/remote_signaling_messages.h"
#include "generated/l10n/message_catalogue.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include <QJsonDocument>

namespace {
// Connecting does not count: connected() rests on this, so no stop command goes out while a
// connection is still being set up.
bool isConnectedState(RemoteControlState state) {
    return state == RemoteControlState::Connected || state == RemoteControlState::Streaming;
}
// Until the player tells its touch size, the picture is scaled onto the size asked for.
const QSizeF kRequestedSize(1280, 720);
}  // namespace

RemoteControlScreenController::RemoteControlScreenController(QObject* parent) : RemoteControlScreenController(AppClock::forPages(), parent) {}

RemoteControlScreenController::RemoteControlScreenController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {}

// After an explicit leave() this second run finds m_exiting set and m_started false, so the player
// gets no second stop command.
RemoteControlScreenController::~RemoteControlScreenController() { leave(); }

void RemoteControlScreenController::setProvider(RemoteControlProvider* provider) {
    if (m_provider == provider) return;
    if (m_provider) disconnect(m_provider, nullptr, this, nullptr);
    m_provider = provider;
    wire();
    emit collaboratorsChanged();
}

void RemoteControlScreenController::setVideoSink(QObject* sink) {
    if (m_sink == sink) return;
    if (m_sink) disconnect(m_sink, nullptr, this, nullptr);
    m_sink = sink;
    // The sink is held as a plain QObject, so the signal is matched by its name at run time.
    if (m_sink) connect(m_sink, SIGNAL(videoFrameChanged(QVideoFrame)), this, SLOT(onFrame()));
    // Before start() the sink is only remembered, and start() hands it over. After the exit a late
    // sink must not be attached again.
    if (m_provider && m_started && !m_exiting) m_provider->setVideoSink(m_sink);
    emit collaboratorsChanged();
}

void RemoteControlScreenController::wire() {
    if (!m_provider || m_touch) return;
    connect(m_provider, &RemoteControlProvider::changed, this, &RemoteControlScreenController::onProviderChanged);
    // A time-out moves on to `disconnected` at once, which clears the
    // provider's text: the page keeps it from here.
    connect(m_provider, &RemoteControlProvider::errorRaised, this, [this](const QString& text) {
        if (m_exiting || !m_started) return;
        m_error = text;
        emit changed();
    });
    // The callback holds a guarded pointer, so a touch event that comes after the provider is
    // destroyed is dropped.
    QPointer<RemoteControlProvider> provider = m_provider;
    m_touch = std::make_unique<TouchStreamController>(m_clock, [provider](const TouchStreamEvent& event) {
        if (provider) provider->touch().sendTouchEvent(event);
    });
}

// --- What the page shows ---

QString RemoteControlScreenController::page() const {
    // The order of the tests is the rule. During a restart with a kept picture m_connecting and
    // m_hasFrame are both true, so the first test fails and, without an error, the page stays on
    // "video". Streaming before any frame gives "waiting". m_error is tested for being set, not
    // for having text, so an empty error still shows the error page.
    const bool streaming = m_provider && m_provider->state() == RemoteControlState::Streaming;
    if (m_connecting && !streaming && !m_hasFrame) return QStringLiteral("connecting");
    if (m_error) return QStringLiteral("error");
    return m_hasFrame ? QStringLiteral("video") : QStringLiteral("waiting");
}

QString RemoteControlScreenController::shownError(const QString& raw) const {
    if (raw.isEmpty()) return {};
    const QLocale locale(m_localeName);
    return localizeUiError(UiTextContext::forLocale(locale), raw,
                           MessageCatalogue::lookup(locale).message(QStringLiteral("remoteControlStartFailed")));
}

void RemoteControlScreenController::setLocaleName(const QString& localeName) {
    if (localeName == m_localeName) return;
    m_localeName = localeName;
    emit changed();
}

// One failed start can set both the package and the error; the package wins, as it tells the user
// what to install.
QString RemoteControlScreenController::errorText() const {
    if (!m_missingPackage.isEmpty())
        return MessageCatalogue::lookup(QLocale(m_localeName)).message(QStringLiteral("appNotInstalled"), {m_missingPackage});
    return m_error ? shownError(*m_error) : QString();
}

QString RemoteControlScreenController::providerError() const {
    return m_provider ? shownError(m_provider->errorMessage()) : QString();
}

bool RemoteControlScreenController::connected() const { return m_provider && isConnectedState(m_provider->state()); }

QString RemoteControlScreenController::quality() const {
    switch (m_provider ? m_provider->screenQuality().level : RemoteScreenQualityLevel::Unknown) {
    case RemoteScreenQualityLevel::Good: return QStringLiteral("good");
    case RemoteScreenQualityLevel::Fair: return QStringLiteral("fair");
    case RemoteScreenQualityLevel::Poor: return QStringLiteral("poor");
    case RemoteScreenQualityLevel::Unknown: break;
    }
    return QStringLiteral("unknown");
}

int RemoteControlScreenController::qualityBars() const {
    return m_provider ? signalBars(m_provider->screenQuality().level) : 0;
}

QString RemoteControlScreenController::qualityTooltip() const {
    const RemoteScreenQualitySnapshot snapshot = m_provider ? m_provider->screenQuality() : RemoteScreenQualitySnapshot::unknown();
    return snapshot.localizedTooltip(MessageCatalogue::lookup(QLocale(m_localeName)));
}

// The suffix is joined on first, so label and suffix are localized as one text.
QString RemoteControlScreenController::unavailableTooltip(const QString& label, const QString& localeName) {
    return localizeHardcodedUiText(UiTextContext::forLocale(QLocale(localeName)), label + QStringLiteral("（不可用）"));
}

double RemoteControlScreenController::panelWidth(double width) { return RemoteScreenGeometry::panelWidth(width); }
double RemoteControlScreenController::buttonSize(double innerWidth) {
    return RemoteScreenGeometry::buttonSize(innerWidth);
}

// --- Session lifecycle ---

void RemoteControlScreenController::start() {
    if (m_started || m_exiting || !m_provider || !m_touch) return;
    // Goes up before the calls below: onProviderChanged and the error handler ignore whatever
    // arrives while it is false, and setVideoSink would not pass a sink on.
    m_started = true;
    m_provider->setAppForeground(true);
    m_deviceTouchWidth = m_provider->touch().deviceTouchWidth();
    m_deviceTouchHeight = m_provider->touch().deviceTouchHeight();
    m_provider->setVideoSink(m_sink);
    loadSettings();
    Async::startDetached(connectToDevice(), "remote control start");
}

void RemoteControlScreenController::retry() {
    if (m_exiting || !m_started) return;
    m_error.reset();
    m_missingPackage.clear();
    // Raised before the coroutine runs, so the page leaves the error at once; startSession then
    // finds it set and skips beginVisualReconnect.
    m_connecting = true;
    emit changed();
    Async::startDetached(connectToDevice(), "remote control retry");
}

QCoro::Task<> RemoteControlScreenController::connectToDevice() {
    // The coroutine is detached and can outlive the page. After a co_await, self has to be tested
    // before any member is read.
    QPointer<RemoteControlScreenController> self(this);
    // A session that is up but no longer plays well is restarted with the current settings instead
    // of being started a second time.
    if (connected() && !m_provider->isStreamingHealthy()) {
        co_await restartWithCurrentConfig(QStringLiteral("connect_to_device_unhealthy"));
        co_return;
    }
    const bool started = co_await startSession();
    if (!self || m_exiting) co_return;
    if (!started) {
        // Dropping the frame as well lets the next attempt show "connecting"; with a kept frame
        // page() would go on to the old picture.
        finishVisualReconnect(true);
        co_return;
    }
    // When the provider is not streaming yet, m_connecting stays as it is until onFrame or
    // onProviderChanged lowers it.
    if (m_provider->state() == RemoteControlState::Streaming) finishVisualReconnect();
    else qCInfo(lcRealtime) << "[RemoteControlScreen] signaling ready, waiting for first frame";
}

QCoro::Task<bool> RemoteControlScreenController::startSession() {
    QPointer<RemoteControlScreenController> self(this);
    if (!m_connecting) beginVisualReconnect();
    resetInitialSettingsSyncState();
    // Read once, so the flags set before and after the wait follow the same protocol.
    const bool atomic = usesAtomicProtocol();
    const QJsonObject config = startConfig();
    setSettingsFlags(atomic);
    qCInfo(lcRealtime).noquote() << "[RemoteControlScreen] initial WebRTC config: "
                                 << QString::fromUtf8(QJsonDocument(config).toJson(QJsonDocument::Compact));
    const bool started = co_await m_provider->startRemoteControl(config);
    // False here means the page is gone or closing, not that the start failed. The caller has to
    // check self and m_exiting before it treats false as an error.
    if (!self || m_exiting || !m_provider) co_return false;
    if (started) {
        // Kept for the stop command, which may be sent when the service no longer reports an id.
        m_sessionId = m_provider->webRtcService().currentSessionId().value_or(QString());
        m_provider->touch().ensureTouchSession();
        setSettingsFlags(atomic);
        if (!atomic) scheduleInitialSettingsSync();
        m_error.reset();
        m_missingPackage.clear();
        emit changed();
        co_return true;
    }
    // A refused start while the provider is still connecting means another attempt is under way.
    // It is reported as success, so the page keeps waiting for that one instead of showing an
    // error.
    if (m_provider->state() == RemoteControlState::Connecting) {
        qCInfo(lcRealtime) << "[RemoteControlScreen] start request joined an existing connection attempt.";
        co_return true;
    }
    setSettingsFlags(false);
    const QString text = m_provider->errorMessage();
    // The errorRaised handler may have stored a text that the provider has cleared since, so an
    // empty text does not overwrite it. With no text from either side m_error becomes an empty
    // string, which still counts as an error in page().
    if (!text.isEmpty() || !m_error) m_error = text;
    m_missingPackage = m_provider->webRtcService().missingPackage();
    emit changed();
    // Troubleshooting advice is asked for only when no missing package already explains the
    // failure.
    if (m_missingPackage.isEmpty()) emit troubleshootingRequested();
    co_return false;
}

void RemoteControlScreenController::beginVisualReconnect() {
    if (m_touch) m_touch->cancelActiveGesture();
    m_connecting = true;
    emit changed();
}

// With clearFrame the size goes together with the flag, so the next frame is handled as a first
// one in onFrame.
void RemoteControlScreenController::finishVisualReconnect(bool clearFrame) {
    m_connecting = false;
    m_preserveFrame = false;
    if (clearFrame) {
        m_hasFrame = false;
        m_frameSize = {};
    }
    emit changed();
}

void RemoteControlScreenController::onProviderChanged() {
    if (m_exiting || !m_started) return;
    const RemoteControlState state = m_provider->state();
    const bool stream = m_provider->hasRemoteStream();
    const bool restarting = m_provider->isRestarting();
    // Connected still counts as connecting: signalling is up but no stream plays yet. A restart
    // counts whatever state it passes through.
    const bool connecting =
        restarting || state == RemoteControlState::Connecting || state == RemoteControlState::Connected;
    // Error ends the session even if a stream is still there; Disconnected does so only once the
    // stream is gone. While restarting neither does.
    const bool terminated =
        !restarting && (state == RemoteControlState::Error || (!stream && state == RemoteControlState::Disconnected));
    m_connecting = connecting;
    // A restart keeps the last picture until the new stream plays; when the
    // automatic repair gave up, the kept picture goes.
    if (restarting && m_hasFrame) m_preserveFrame = true;
    // Say a restart begins with a picture shown: m_preserveFrame goes up, and the frame survives
    // the test below although the stream is gone. If the provider then reports Connecting with
    // restarting over, the flag still holds it. A healthy stream lowers the flag and keeps the
    // picture; an Error lowers it and the picture is cleared.
    if (m_preserveFrame && ((stream && m_provider->isStreamingHealthy()) || terminated)) m_preserveFrame = false;
    if (terminated || (!stream && !restarting && !m_preserveFrame)) {
        m_hasFrame = false;
        m_frameSize = {};
    }
    handleDeviceTouchDimensionsChange(m_provider->touch().deviceTouchWidth(), m_provider->touch().deviceTouchHeight());
    if (m_profileRestartQueued && usesAtomicProtocol() && state == RemoteControlState::Streaming &&
        !m_profileRestartInFlight) {
        // Lowered before the restart begins, so the provider changes that the restart causes do
        // not launch another. The early return leaves m_hadStream untouched, so for a new stream
        // the set-up below is left to a later change.
        m_profileRestartQueued = false;
        Async::startDetached(restartWithCurrentConfig(QStringLiteral("profile_changed_while_connecting")),
                             "remote screen queued profile");
        emit changed();
        return;
    }
    // Acts on the stream's appearance, not its presence. m_hadStream falls when the stream goes,
    // so the stream after a restart gets its session id and touch session again.
    if (stream && !m_hadStream) {
        m_sessionId = m_provider->webRtcService().currentSessionId().value_or(QString());
        m_provider->touch().ensureTouchSession(m_provider->touch().deviceTouchWidth(),
                                               m_provider->touch().deviceTouchHeight());
        startTouchInitRetry();
        if (!m_initialSettingsSynced) attemptInitialSettingsSync();
    }
    m_hadStream = stream;
    followInputFocus();
    emit changed();
}

void RemoteControlScreenController::onFrame() {
    // The sink keeps the frame it announces; an empty one has no size.
    const QSize size = m_sink ? m_sink->property("videoSize").toSize() : QSize();
    if (m_exiting || !m_provider || !size.isValid() || size.isEmpty()) return;
    // A frame of a session that is gone is not this stream's first.
    if (!m_provider->hasRemoteStream()) return;
    // Both are worked out before the members are overwritten. A first frame announces the change
    // through finishVisualReconnect, so only a later change of size has to emit it here.
    const bool first = !m_hasFrame;
    const bool resized = m_frameSize != size;
    m_hasFrame = true;
    m_preserveFrame = false;
    m_frameSize = size;
    if (!m_provider->firstFrameRendered()) m_provider->markFirstFrameRendered();
    if (first) {
        finishVisualReconnect();
        scheduleVideoParameterDump(500, true);
    } else if (resized) {
        emit changed();
    }
    if ((first || resized) && !m_initialSettingsSynced) attemptInitialSettingsSync();
}

void RemoteControlScreenController::startTouchInitRetry() {
    // Each new stream gets its own timer and start time, so the retry period counts from the
    // newest stream.
    m_touchInitRetry = m_clock.createTimer(this);
    m_touchInitRetryStartedAt = m_clock.nowMs();
    connect(m_touchInitRetry.get(), &ClockTimer::timeout, this, [this] {
        // Measured on the clock that also drives the timer, so the two agree when a test supplies
        // its own clock.
        const bool expired = m_clock.nowMs() - m_touchInitRetryStartedAt > kTouchInitRetryForMs;
        if (m_exiting || !m_provider || m_provider->touch().touchReady() || expired) {
            m_touchInitRetry->stop();
            return;
        }
        m_provider->touch().ensureTouchSession(m_provider->touch().deviceTouchWidth(),
                                               m_provider->touch().deviceTouchHeight());
    });
    m_touchInitRetry->start(kTouchInitRetryMs);
}

void RemoteControlScreenController::back() {
    if (m_provider && !m_exiting) m_provider->touch().sendBackKey();
}

// True for the first caller only, which makes that caller the one to send the stop command.
bool RemoteControlScreenController::beginExit() {
    if (m_exiting) return false;
    m_exiting = true;
    return true;
}

void RemoteControlScreenController::sendStopCommand(const QString& sessionId) {
    // connected() is also false without a provider, so this test covers the null case for the send
    // below.
    if (!connected()) {
        qCInfo(lcRealtime) << "[RemoteControlScreen] not connected, no stop_screen_controller";
        return;
    }
    const bool sent = m_provider->sendWebSocketMessage(
        QString::fromUtf8(RemoteSignalingMessages::stopScreenController(sessionId).toJson()));
    qCInfo(lcRealtime) << "[RemoteControlScreen] stop_screen_controller" << (sent ? "sent" : "not sent");
}

void RemoteControlScreenController::stop() {
    if (!beginExit()) return;
    if (m_provider) {
        // The live id is preferred, since a restart may have changed it. The kept one steps in
        // both when the service has no id and, on the next line, when its id is empty.
        const QString id = m_provider->webRtcService().currentSessionId().value_or(m_sessionId);
        sendStopCommand(id.isEmpty() ? m_sessionId : id);
        // Has to follow the stop command, which is sent only while the provider still counts as
        // connected.
        m_provider->stopRemoteControl();
    }
    m_hasFrame = false;
    emit changed();
    emit closeRequested();
}

void RemoteControlScreenController::leave() {
    if (m_touchInitRetry) m_touchInitRetry->stop();
    if (m_initialSettingsSyncTimer) m_initialSettingsSyncTimer->stop();
    if (m_focusTimer) m_focusTimer->stop();
    const bool first = beginExit();
    if (!m_provider) return;
    // After stop() `first` is false: the command is not repeated, but the gesture, the sink and
    // the signals are still let go below.
    if (first && m_started) {
        sendStopCommand(m_sessionId);
        m_provider->stopRemoteControl();
    }
    if (m_touch) m_touch->cancelActiveGesture();
    if (m_started) {
        m_provider->touch().cancelTouchGesture(QStringLiteral("view_dispose"));
        m_provider->setVideoSink(nullptr);
    }
    disconnect(m_provider, nullptr, this, nullptr);
    m_started = false;
}

// --- Pointer input ---

QSizeF RemoteControlScreenController::touchSize() const {
    const double w = m_provider->touch().deviceTouchWidth();
    const double h = m_provider->touch().deviceTouchHeight();
    // Each side falls back by itself: a reported 1080 by 0 gives 1080 by 720.
    return QSizeF(w > 0 ? w : kRequestedSize.width(), h > 0 ? h : kRequestedSize.height());
}

// Empty when the point has no place on the player. A press or a move is then dropped, while a
// release becomes a cancel.
std::optional<QPointF> RemoteControlScreenController::toDevice(double x, double y, double w, double h) const {
    const auto mapped = RemoteScreenGeometry::toDevice(QPointF(x, y), QSizeF(w, h), m_frameSize, touchSize());
    if (!mapped) qCDebug(lcRealtime) << "[RemoteControlScreen] no place on the player for" << x << y << m_frameSize;
    return mapped;
}

void RemoteControlScreenController::pointerDown(double x, double y, double viewWidth, double viewHeight) {
    if (m_exiting || !m_provider || !m_touch) return;
    m_viewSize = QSizeF(viewWidth, viewHeight);
    // Asked again at each press, because the retry timer gives up after a while and touch could
    // otherwise stay unavailable for the rest of the stream.
    m_provider->touch().ensureTouchSession(m_provider->touch().deviceTouchWidth(),
                                           m_provider->touch().deviceTouchHeight());
    if (const auto p = toDevice(x, y, viewWidth, viewHeight)) m_touch->handlePointerDown(*p);
}

void RemoteControlScreenController::pointerMove(double x, double y, double viewWidth, double viewHeight) {
    if (m_exiting || !m_touch) return;
    if (const auto p = toDevice(x, y, viewWidth, viewHeight)) m_touch->handlePointerMove(*p);
}

void RemoteControlScreenController::pointerUp(double x, double y, double viewWidth, double viewHeight) {
    if (m_exiting || !m_touch) return;
    // Let go beside the picture: the gesture ends as a cancel, not an up.
    if (const auto p = toDevice(x, y, viewWidth, viewHeight)) m_touch->handlePointerUp(*p);
    else m_touch->cancelActiveGesture();
}

void RemoteControlScreenController::pointerCancel() {
    if (m_exiting || !m_touch) return;
    m_touch->cancelActiveGesture();
    m_provider->touch().cancelTouchGesture(QStringLiteral("pointer_cancel"));
}

// --- Text input ---

void RemoteControlScreenController::followInputFocus() {
    const RemoteTouchSession& touch = m_provider->touch();
    const bool focused = touch.deviceInputFocused();
    const std::optional<QString> id = touch.deviceInputFieldId();
    const int revision = touch.inputFocusRevision();
    // The provider's change signal fires for much besides focus, so an unchanged triple is
    // ignored. The revision lets a renewed focus on the same field through.
    if (focused == m_lastFocused && id == m_lastFieldId && revision == m_lastRevision) return;
    m_lastFocused = focused;
    m_lastFieldId = id;
    m_lastRevision = revision;
    if (!focused) {
        // A request still waiting for its delay would otherwise open the input after the player's
        // field has lost focus.
        if (m_focusTimer) m_focusTimer->stop();
        emit inputFocusRequested(false);
        return;
    }
    // Going from field "a" to "b" after sending "hi" empties the local input and forgets "hi", so
    // typing "hi" again is sent to "b". A focus without an id leaves the text alone.
    if (id && id != m_localFieldId) {
        if (!m_lastSentText.isEmpty()) {
            // Clearing the input can report an empty text to inputTextChanged while the signal is
            // being delivered. Without the flag that empty text would be sent to the player's
            // newly focused field.
            m_suppressTextChange = true;
            emit inputClearRequested();
            m_suppressTextChange = false;
        }
        m_lastSentText.clear();
    }
    m_localFieldId = id;
    // Dropping focus and taking it again opens a fresh input for the new field;
    // only the newest change within the delay asks.
    emit inputFocusRequested(false);
    if (!m_focusTimer) {
        m_focusTimer = m_clock.createTimer(this);
        m_focusTimer->setSingleShot(true);
        connect(m_focusTimer.get(), &ClockTimer::timeout, this, [this] {
            if (!m_exiting) emit inputFocusRequested(true);
        });
    }
    m_focusTimer->start(kFocusDelayMs);
}

void RemoteControlScreenController::inputTextChanged(const QString& text) {
    if (m_suppressTextChange || m_exiting || !m_provider) return;
    // The whole text is sent each time, not the difference: after "hel", typing one more letter
    // sends "hell". A repeat of the last text is skipped.
    if (text == m_lastSentText) return;
    m_provider->touch().sendInputText(text);
    m_lastSentText = text;
}
#include "moc_remote_control_screen_controller.cpp"
