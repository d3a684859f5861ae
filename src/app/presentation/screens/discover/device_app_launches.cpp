/*
 * Runs app launches on the player as coroutines and tracks each one by a token in m_launches, from
 * the tap to its end. A mirrored launch first gets a realtime session, then sends, then waits for
 * a result signal or a timer; an entry launch ends as soon as the send returns. Whatever ends a
 * launch goes through settle, which removes it, so a later ending finds no token and does nothing.
 * Since this object can go during a wait, the coroutines test a QPointer before they touch members
 * again.
 */
#include "presentation/screens/discover/device_app_launches.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "domain/streaming/streaming_app_mapper.h"

// The timer is created only once the player has accepted the launch, so it is null before that and
// for entry launches.
struct DeviceAppLaunches::Launch {
    QString appName;
    QMetaObject::Connection result;
    std::unique_ptr<ClockTimer> timeout;
};

DeviceAppLaunches::DeviceAppLaunches(QString tag, Clock& clock, QObject* parent)
    : QObject(parent), m_tag(std::move(tag)), m_clock(clock) {}

DeviceAppLaunches::~DeviceAppLaunches() {
    // Done by hand because m_launches is destroyed before the QObject base drops its connections.
    for (auto& [token, launch] : m_launches) disconnect(launch->result);
}

quint64 DeviceAppLaunches::begin(const QString& appName) {
    // Counts up before use, so the first token is 1 and 0 stays free to mean "no dialog" in
    // m_dialogToken.
    const quint64 token = ++m_nextToken;
    m_launches[token] = std::make_unique<Launch>(Launch{appName, {}, {}});
    m_launching.insert(appName, token);
    return token;
}

QCoro::Task<bool> DeviceAppLaunches::launchEntry(QString appName, QString packageName) {
    if (!m_source) co_return false;
    const quint64 token = begin(appName);
    emit changed();
    QPointer<DeviceAppLaunches> self(this);
    const bool accepted = co_await m_source->launch(appName, packageName, false);
    if (!self) co_return false;
    settle(token);
    co_return accepted;
}

QCoro::Task<> DeviceAppLaunches::launchMirrored(QString appName, QString packageName) {
    if (!m_source || !m_source->playerOnline()) {
        emit toastRequested(QStringLiteral("deviceNotConnectedPleaseTryAgain"), {}, kShortToastMs);
        co_return;
    }
    // A second tap while the first launch is pending ends here without a toast.
    if (isLaunching(appName)) co_return;
    const quint64 token = begin(appName);
    m_dialogToken = token;
    m_dialogApp = appName;
    emit changed();

    QPointer<DeviceAppLaunches> self(this);
    QPointer<DiscoverAppSource> source = m_source;
    // The player answers a launch over its realtime session: held until the cast settles.
    const bool session = co_await source->ensureRealtimeSession(QStringLiteral("screen_mirroring_start"));
    // The session may have been granted although this object has gone, so it is given back through
    // the local source pointer, not the member.
    if (!self) {
        if (source) source->releaseRealtimeSession(QStringLiteral("screen_mirroring_context_disposed"));
        co_return;
    }
    if (!session || !source) {
        settle(token);
        emit toastRequested(QStringLiteral("deviceNotConnectedPleaseTryAgain"), {}, kShortToastMs);
        co_return;
    }
    // Connected before sending: an HTTP launch reports its result before the send returns.
    m_launches[token]->result = connect(source, &DiscoverAppSource::launchResult, this,
                                        [this, token, appName](const QString& name, bool success) {
                                            // Results carry only an app name and come for launches
                                            // started elsewhere too, hence the filter by name.
                                            if (name == appName) onResult(token, success);
                                        });
    const bool accepted = co_await source->launch(appName, packageName, true);
    if (!self) {
        if (source) source->releaseRealtimeSession(QStringLiteral("screen_mirroring_context_disposed"));
        co_return;
    }
    // Looked up again after the wait, since the result handler may have erased the entry
    // meanwhile.
    auto it = m_launches.find(token);
    if (it == m_launches.end()) co_return;  // the result already came
    if (!accepted) {
        settle(token);
        if (source) source->releaseRealtimeSession(QStringLiteral("screen_mirroring_launch_failed"));
        emit toastRequested(QStringLiteral("sendLaunchCommandFailed"), {}, kShortToastMs);
        co_return;
    }
    // The ten seconds run from the player's acceptance, not from the tap, so time spent on the
    // session and the send does not count.
    it->second->timeout = m_clock.createTimer(this);
    ClockTimer* timer = it->second->timeout.get();
    timer->setSingleShot(true);
    connect(timer, &ClockTimer::timeout, this, [this, token, appName] {
        if (!m_launches.count(token)) return;
        qCWarning(lcUi).noquote() << m_tag + QStringLiteral("launch timed out: ") + appName;
        settle(token);
        if (m_source) m_source->releaseRealtimeSession(QStringLiteral("screen_mirroring_launch_timeout"));
        emit toastRequested(QStringLiteral("appLaunchTimeout"), {appName}, kShortToastMs);
    });
    timer->start(kLaunchTimeoutMs);
}

void DeviceAppLaunches::onResult(quint64 token, bool success) {
    auto it = m_launches.find(token);
    if (it == m_launches.end()) return;
    // Copied first, because settle destroys the launch that holds the name.
    const QString appName = it->second->appName;
    settle(token);
    if (!success) {
        // A failure gives the session back here; after a success it is still held when the remote
        // screen is requested.
        if (m_source) m_source->releaseRealtimeSession(QStringLiteral("screen_mirroring_response_failed"));
        emit toastRequested(QStringLiteral("appLaunchFailedRetry"), {appName}, kShortToastMs);
        return;
    }
    emit toastRequested(QStringLiteral("appLaunchSuccess"), {appName}, kShortToastMs);
    emit remoteScreenRequested();
    if (StreamingAppMapper::isKnownVideoApp(appName)) {
        m_clock.singleShot(kVideoPlayerDelayMs, this,
                                    [this] { emit fullscreenPlayerRequested(); });
    }
}

void DeviceAppLaunches::settle(quint64 token) {
    auto it = m_launches.find(token);
    if (it == m_launches.end()) return;
    disconnect(it->second->result);
    const QString appName = it->second->appName;
    // Settling may run inside the timer's own signal: stop it now, delete it later.
    if (ClockTimer* timer = it->second->timeout.release()) {
        timer->stop();
        timer->deleteLater();
    }
    m_launches.erase(it);
    // The name is freed only if it still belongs to this launch. Say tokens 3 and 4 were both
    // begun for one app: the name then maps to 4, settling 3 leaves it marked, and settling 4
    // clears it.
    if (m_launching.value(appName) == token) m_launching.remove(appName);
    // The dialog follows the latest mirrored launch; an older one that ends must not close it.
    if (m_dialogToken == token) {
        m_dialogToken = 0;
        m_dialogApp.clear();
    }
    emit changed();
}
#include "moc_device_app_launches.cpp"
