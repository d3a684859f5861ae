#include "features/remote_screen/presentation/remote_control_manager.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/remote_screen/data/realtime_session_control.h"
#include "features/remote_screen/data/remote_webrtc_service.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/navigation/app_route_chrome.h"

RemoteControlManager::RemoteControlManager(QObject* parent) : RemoteControlManager(AppClock::forPages(), parent) {}

RemoteControlManager::RemoteControlManager(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {}

void RemoteControlManager::setProvider(RemoteControlProvider* provider) {
    if (m_provider == provider) return;
    m_provider = provider;
    emit collaboratorsChanged();
}

void RemoteControlManager::setNavigator(AppNavigator* navigator) {
    if (m_navigator == navigator) return;
    m_navigator = navigator;
    emit collaboratorsChanged();
}

void RemoteControlManager::startRemoteControl(QQuickItem* context, bool afterLaunch) {
    Async::startDetached(start(context, afterLaunch), "remote control start");
}

void RemoteControlManager::release(const QString& reason) {
    if (m_provider && m_provider->realtimeSessionControl())
        m_provider->realtimeSessionControl()->releaseRealtimeSession(reason);
}

QCoro::Task<> RemoteControlManager::start(QPointer<QQuickItem> context, bool afterLaunch) {
    QPointer<RemoteControlProvider> provider = m_provider;
    if (!provider) {
        qCWarning(lcUi) << "[RemoteControlManager] no remote control provider in the app.";
        if (context) emit configurationError();
        co_return;
    }
    if (!m_navigator) co_return;
    if (provider->remoteControlRouteActive()) {
        qCInfo(lcUi) << "[RemoteControlManager] remote control route already active, skip duplicate start.";
        co_return;
    }
    QPointer<RemoteControlManager> self(this);
    Clock& clock = m_clock;
    AppNavigator* navigator = m_navigator;
    // Held from the first press on: a second one while the session is asked for does nothing.
    provider->setRemoteControlRouteActive(true);
    // The media framework starts while the player's session is asked for.
    provider->webRtcService().startMediaInBackground();
    RealtimeSessionControl* session = provider->realtimeSessionControl();
    const bool ensured = !session || co_await session->ensureRealtimeSession(QStringLiteral("remote_control_start"));
    if (!provider) co_return;
    if (!self) {
        if (session) session->releaseRealtimeSession(QStringLiteral("remote_control_context_disposed"));
        provider->setRemoteControlRouteActive(false);
        co_return;
    }
    if (!ensured) {
        provider->setRemoteControlRouteActive(false);
        if (context) emit notConnected();
        co_return;
    }
    if (!context) {
        release(QStringLiteral("remote_control_context_disposed"));
        provider->setRemoteControlRouteActive(false);
        co_return;
    }
    if (session && !session->webSocketConnected()) {
        release(QStringLiteral("remote_control_websocket_unavailable"));
        provider->setRemoteControlRouteActive(false);
        emit notConnected();
        co_return;
    }
    // A page that opened a moment ago holds the navigator for its transition:
    // the storage browser hands over to this page as it closes, often before
    // its own opening is over. That wait is sat out rather than refused (a
    // second press is kept out by the route flag above).
    if (QQuickItem* root = navigator->rootNavigator(); root && navigator->isTransitionLocked(root)) {
        auto unlocked = AsyncLatch::create();
        connect(navigator, &AppNavigator::transitionUnlocked, unlocked.get(), [l = unlocked.get(), root](QObject* n) {
            if (n == root) l->open();
        });
        co_await AsyncLatch::wait(unlocked, clock, kTransitionWaitMs);
        if (!provider) co_return;
        if (!self || !context) {
            if (session) session->releaseRealtimeSession(QStringLiteral("remote_control_context_disposed"));
            provider->setRemoteControlRouteActive(false);
            co_return;
        }
    }
    // No root navigator is a fault of the app's set-up; a push refused while
    // the navigator moves is not, and ends quietly.
    const bool canPush = navigator->rootNavigator() != nullptr;
    QPointer<QObject> route = canPush ? navigator->push(context, QStringLiteral("RemoteControlScreen"),
                                                        {{QStringLiteral("chrome"), int(AppRouteChrome::Immersive)}})
                                      : nullptr;
    // A refused push ends at once; an open page ends when its route goes.
    if (route) {
        auto closed = AsyncLatch::create();
        connect(route.data(), &QObject::destroyed, provider, [closed] { closed->open(); });
        co_await AsyncLatch::wait(closed, clock, -1);
    }
    if (!provider) co_return;
    if (session) session->releaseRealtimeSession(QStringLiteral("remote_control_exit"));
    provider->setRemoteControlRouteActive(false);
    if (!canPush) {
        const QString error = QStringLiteral("no navigator for the remote control page");
        qCWarning(lcUi).noquote() << (afterLaunch ? QStringLiteral("RemoteControlManager: remote control after the launch failed: ")
                                                  : QStringLiteral("RemoteControlManager: 直接同屏启动失败: "))
                                         + error;
        if (self && context)
            emit failed(afterLaunch ? QStringLiteral("startRemoteControlFailed") : QStringLiteral("toastScreenMirroringFailed"),
                        {error});
    }
}
#include "moc_remote_control_manager.cpp"
