/*
 * Runs two things side by side once the first frame is up: a two-stage timer for the intro, and a
 * coroutine that asks whether a device is saved. Each side calls tryRoute when it finishes, and
 * the later of the two gets routeReady emitted. m_savedDevice stays empty until the check answers
 * or dispose fills it, which keeps "not known yet" apart from "no device". m_started, m_routed and
 * m_disposed are never reset, so one controller routes at most once.
 */
#include "presentation/screens/splash/splash_controller.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/session/current_device_commands.h"
#include "data/services/session/device_discovery_control.h"
#include "presentation/widgets/app_clock.h"
#include "providers/mdns_device_provider.h"
#include <QEasingCurve>
#include <QPointer>
#include <QQuickWindow>

// Maps value to its place between begin and end, clamps that to 0..1, then eases it. With begin
// 0.25 and end 0.75, a value of 0.5 gives t = 0.5 before easing, and 0.1 gives 0. begin and end
// must differ, as their difference is the divisor.
double SplashController::intervalValue(double value, double begin, double end) {
    const double t = std::clamp((value - begin) / (end - begin), 0.0, 1.0);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1.0, 1.0));
    return curve.valueForProgress(t);
}

SplashController::SplashController(QObject* parent) : SplashController(AppClock::forPages(), parent) {}

SplashController::SplashController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_timer(clock.createTimer()) {
    m_timer->setSingleShot(true);
}

void SplashController::setSessionObject(QObject* session) {
    auto* facade = qobject_cast<MdnsDeviceProvider*>(session);
    if (facade == m_session) return;
    m_session = facade;
    if (!facade) return;
    CurrentDeviceCommands* commands = &facade->commands();
    DeviceDiscoveryControl* discovery = &facade->discovery();
    QPointer<MdnsDeviceProvider> guard(facade);
    m_check = [guard, commands, discovery]() -> QCoro::Task<bool> {
        // initialize() has to finish before discovery is asked; if it returns false, the answer is
        // "no saved device" without asking.
        if (!guard || !co_await commands->initialize() || !guard) co_return false;
        co_return discovery->hasSavedDevice();
    };
    emit sessionChanged();
}

QObject* SplashController::sessionObject() const { return m_session; }

SplashController::~SplashController() { dispose(); }

void SplashController::firstFrameShown() {
    if (m_started || m_disposed) return;
    m_started = true;
    connect(m_timer.get(), &ClockTimer::timeout, this, [this] {
        // One handler serves both stages, told apart by m_introRunning: the first timeout comes
        // after 500 ms and restarts the timer for 2,100 ms, so the intro ends about 2,600 ms after
        // the first frame.
        if (!m_introRunning) {
            qCInfo(lcUi).noquote() << "[SplashScreen] Intro animation started";
            m_introStartMs = m_clock.nowMs();
            m_introRunning = true;
            emit introChanged();
            m_timer->start(kIntroDurationMs);
            return;
        }
        m_introRunning = false;
        m_introFinished = true;
        qCInfo(lcUi).noquote() << "[SplashScreen] Intro animation completed in "
                                      + QString::number(m_clock.nowMs() - m_introStartMs) + QStringLiteral("ms");
        emit introChanged();
        tryRoute();
    });
    m_timer->start(kIntroDelayMs);
    Async::startDetached(checkSavedDevices(), "splash saved device check");
}

QCoro::Task<> SplashController::checkSavedDevices() {
    QPointer<SplashController> self(this);
    qCInfo(lcUi).noquote() << "[SplashScreen] Saved device check started";
    const qint64 started = m_clock.nowMs();
    Clock* clock = &m_clock;
    const bool answer = m_check ? co_await m_check() : false;
    if (!self) co_return;
    qCInfo(lcUi).noquote() << "[SplashScreen] Saved device check completed in "
                                  + QString::number(clock->nowMs() - started) + QStringLiteral("ms");
    // dispose() stores false in m_savedDevice, so an answer that comes after it emits no
    // routeKnown.
    if (!self || m_savedDevice) co_return;
    m_savedDevice = answer;
    emit routeKnown(answer);
    tryRoute();
}

// An answer at 300 ms returns here because the intro is still unfinished; the second timeout then
// routes with the stored answer.
void SplashController::tryRoute() {
    if (m_disposed || m_routed || !m_introFinished || !m_savedDevice) return;
    m_routed = true;
    m_sinceRouted.start();
    qCInfo(lcUi).noquote() << (*m_savedDevice ? "[SplashScreen] Saved devices found, navigating to MainTabView"
                                              : "[SplashScreen] No saved devices, navigating to DeviceAddInitialScreen");
    emit routeReady(*m_savedDevice);
}

void SplashController::reportUiReadyAfterNextFrame(QQuickWindow* window, const QJSValue& callback, bool firstRun) {
    if (!callback.isCallable() || !window) return;
    const QElapsedTimer sinceRouted = m_sinceRouted;
    // frameSwapped comes from the render thread and is queued: a single-shot
    // connection is cut when the first swap is emitted, so a second swap before
    // this thread runs the first call queues no second report.
    connect(window, &QQuickWindow::frameSwapped, window, [callback, firstRun, sinceRouted]() mutable {
        if (sinceRouted.isValid())
            qCInfo(lcUi).noquote() << "[SplashScreen] hand-over shown after" << sinceRouted.elapsed() << "ms";
        callback.call({QJSValue(firstRun)});
    }, Qt::SingleShotConnection);
    // Asks for a new frame, since an idle window might not swap one and the callback would keep
    // waiting.
    window->update();
}

void SplashController::dispose() {
    if (m_disposed) return;
    m_disposed = true;
    if (m_timer) m_timer->stop();
    if (!m_savedDevice) m_savedDevice = false;
}
#include "moc_splash_controller.cpp"
