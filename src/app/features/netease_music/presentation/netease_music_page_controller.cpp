/*
 * Decides whether the page shows a running check, the sign-in view or the tabs, and owns the home
 * and mine providers for as long as the login holds. Checks are started by start, refresh or a
 * device change and run in a later event; a generation counter makes an outdated one end without
 * effect. Results go through setSignedIn, which creates the providers on sign-in and releases them
 * on sign-out. Expiry reported by the client or by a provider's error leads back to the sign-in
 * view.
 */
#include "features/netease_music/presentation/netease_music_page_controller.h"
#include "app_localizations.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/netease_music/application/netease_mine_provider.h"
#include "features/netease_music/application/netease_music_home_provider.h"
#include "features/netease_music/data/netease_device_control.h"
#include "features/netease_music/data/netease_mine_data.h"
#include "features/netease_music/data/netease_music_api.h"
#include "features/netease_music/data/netease_open_api_client.h"
#include "features/netease_music/presentation/netease_entry_rules.h"
#include "features/netease_music/presentation/netease_music_screens.h"
#include <QTimer>

NetEaseMusicPageController::NetEaseMusicPageController(QObject* parent) : QObject(parent) {}

NetEaseMusicPageController::~NetEaseMusicPageController() = default;

// Both old connections are cut before the pointer changes. The expiry signal comes from the
// client, not from the screens object, so disconnecting the screens doesn't cover it and its
// handle is kept in m_authExpired.
void NetEaseMusicPageController::setScreens(NetEaseMusicScreens* screens) {
    if (m_screens == screens) return;
    if (m_screens) disconnect(m_screens, nullptr, this, nullptr);
    disconnect(m_authExpired);
    m_screens = screens;
    if (m_screens) {
        // A new player has its own login: check again; what the old one showed goes.
        connect(m_screens, &NetEaseMusicScreens::deviceChanged, this, [this] {
            // Before start there is nothing to redo: the first check will ask whichever player is
            // current by then.
            if (!m_started) return;
            // Signing out first matters: setSignedIn ignores an unchanged value, so a successful
            // check on the new player would otherwise keep the old player's providers.
            setSignedIn(false);
            m_checking = true;
            m_timedOut = false;
            emit changed();
            runCheck();
        });
        if (NetEaseOpenApiClient* client = m_screens->client())
            m_authExpired = connect(client, &NetEaseOpenApiClient::authExpiredChanged, this, [this](bool expired) {
                if (expired) showNeedLoginWhenTokenExpired();
            });
    }
    emit screensChanged();
}

// The mine data holds its own catalogue of texts and has to be handed the new one before changed
// makes views read again.
void NetEaseMusicPageController::setLocaleName(const QString& name) {
    if (m_localeName == name) return;
    m_localeName = name;
    if (m_screens && m_screens->mineData()) m_screens->mineData()->setCatalogue(NetEaseMusicScreens::textsFor(name));
    emit changed();
}

// A running check takes precedence over the login state. m_checking starts out true, so the page
// reads "checking" even before start is called.
QString NetEaseMusicPageController::view() const {
    if (m_checking) return QStringLiteral("checking");
    return m_signedIn ? QStringLiteral("tabs") : QStringLiteral("signIn");
}

QString NetEaseMusicPageController::signInText() const {
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    return m_timedOut ? s.pleaseCheckDeviceSide() : s.neteaseAuthorizeOnDevice();
}

QStringList NetEaseMusicPageController::tabLabels() const {
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    return {s.neteaseTabRecommend(), s.neteaseTabPlaylistSquare(), s.neteaseTabRanking(),
            s.neteaseTabHiFi(),      s.neteaseTabDolby(),          s.neteaseTabMine()};
}

QObject* NetEaseMusicPageController::homeProvider() const { return m_home.get(); }
QObject* NetEaseMusicPageController::mineProvider() const { return m_mine.get(); }

QColor NetEaseMusicPageController::tabLabelColor(int index, double position) const {
    return NetEaseEntryRules::tabLabelColor(index, position);
}

void NetEaseMusicPageController::start() {
    if (m_started) return;
    m_started = true;
    runCheck();
}

// Also does nothing before start, since m_checking is true from construction.
void NetEaseMusicPageController::refresh() {
    if (m_checking) return;
    // checkAccess gives up without asking the player while this flag is set, so a reload has to
    // clear it first.
    if (m_screens && m_screens->client()) m_screens->client()->clearDeviceAuthExpiredFlag();
    m_checking = true;
    m_timedOut = false;
    emit changed();
    runCheck();
}

// If two checks are requested in the same event, say generations 2 and 3, the timer for 2 finds
// the counter at 3 and starts nothing.
void NetEaseMusicPageController::runCheck() {
    const quint64 generation = ++m_generation;
    // After the current event, as a page that has just been pushed would.
    QTimer::singleShot(0, this, [this, generation] {
        if (generation == m_generation) Async::startDetached(checkAccess(generation), "NetEase login check");
    });
}

QCoro::Task<> NetEaseMusicPageController::checkAccess(quint64 generation) {
    QPointer<NetEaseMusicPageController> self(this);
    NetEaseOpenApiClient* client = m_screens ? m_screens->client() : nullptr;
    NeteaseMusicApi* player = m_screens ? m_screens->player() : nullptr;
    // Applies a result in one go. The providers are created or released before changed is emitted,
    // so a view switching to "tabs" finds them in place. A successful login discards the timeout.
    const auto settle = [this](bool signedIn, bool timedOut) {
        m_checking = false;
        m_timedOut = signedIn ? false : timedOut;
        setSignedIn(signedIn);
        emit changed();
    };
    if (!client || !player || client->authExpired()) {
        settle(false, false);
        co_return;
    }
    const auto reply = co_await player->neteaseMusicLogin();
    // The page may be gone, or a newer check or an expiry may have taken over during the wait.
    // Leaving here, before the token is taken, keeps an outdated reply from storing its login.
    if (!self || generation != m_generation) co_return;
    // A failed reply becomes an empty object, so the token, success and timeout tests below read
    // nothing but the body of a good one.
    const QJsonObject raw = reply.ok() ? reply->raw : QJsonObject();
    const bool tokenTaken = client->updateDeviceLoginAccessTokenFromResponse(raw);
    const bool success = NetEaseEntryRules::isDeviceLoginSuccess(raw);
    if (!reply.ok())
        qCInfo(lcUi).noquote() << QStringLiteral("[NetEaseMusicPage] 检查设备端网易云登录失败: ") + reply.error.toString();
    // Both are required: a reply that reports success but yields no token still leads to the
    // sign-in view.
    settle(success && tokenTaken, NetEaseEntryRules::isLoginTimeoutResponse(raw));
    // The firmware's gates are read again for this login.
    if (m_screens && m_screens->deviceControl()) m_screens->deviceControl()->clearDeviceCapabilityCache();
}

void NetEaseMusicPageController::setSignedIn(bool signedIn) {
    if (signedIn == m_signedIn) return;
    m_signedIn = signedIn;
    if (!signedIn) {
        dropProviders();
        return;
    }
    if (!m_screens) return;
    // The locale may have been set before the screens were, in which case setLocaleName had no
    // mine data to update.
    if (m_screens->mineData()) m_screens->mineData()->setCatalogue(NetEaseMusicScreens::textsFor(m_localeName));
    m_home = m_screens->createHomeProvider(nullptr);
    m_mine = m_screens->createMineProvider(nullptr);
    if (m_home) {
        // Connected before the load starts, so an expired token reported early in the load is
        // noticed too.
        connect(m_home.get(), &NetEaseMusicHomeProvider::changed, this, &NetEaseMusicPageController::watchTokenExpiry);
        Async::startDetached(m_home->loadHomeData(), "NetEase home load");
    }
    if (m_mine) {
        connect(m_mine.get(), &NetEaseMineProvider::changed, this, &NetEaseMusicPageController::watchTokenExpiry);
        Async::startDetached(m_mine->loadMineData(), "NetEase mine load");
    }
    emit providersChanged();
}

// The members are emptied before the signal, so QML reading the properties again gets null while
// the old objects still exist. deleteLater then leaves the deletion to the event loop, which
// matters when a provider's own signal is on the call stack.
void NetEaseMusicPageController::dropProviders() {
    if (!m_home && !m_mine) return;
    // QML lets go of them first; they go once their running loads have let go too.
    NetEaseMusicHomeProvider* home = m_home.release();
    NetEaseMineProvider* mine = m_mine.release();
    emit providersChanged();
    if (home) home->deleteLater();
    if (mine) mine->deleteLater();
}

void NetEaseMusicPageController::watchTokenExpiry() {
    const bool homeExpired = m_home && NetEaseEntryRules::isTokenExpiredError(m_home->errorMessage());
    const bool mineExpired = m_mine && NetEaseEntryRules::isTokenExpiredError(m_mine->errorMessage().value_or(QString()));
    // Both providers may report the same expiry, and more than once; the flag folds these reports
    // into one queued reaction.
    if ((!homeExpired && !mineExpired) || m_expiryQueued) return;
    m_expiryQueued = true;
    // Once the frame that shows the error is drawn.
    QTimer::singleShot(0, this, [this] {
        m_expiryQueued = false;
        // The page may have been signed out since the timer was set, and then there is nothing
        // left to do.
        if (m_signedIn) showNeedLoginWhenTokenExpired();
    });
}

// Forgets the token and the cached capabilities, then returns to the sign-in view without starting
// a new check; the user does that through refresh.
void NetEaseMusicPageController::showNeedLoginWhenTokenExpired() {
    if (!m_started) return;
    if (m_screens && m_screens->client()) m_screens->client()->clearDeviceLoginToken();
    if (m_screens && m_screens->deviceControl()) m_screens->deviceControl()->clearDeviceCapabilityCache();
    ++m_generation;  // a check under way no longer decides
    // The check made outdated above returns without settling, so its flag has to be reset here or
    // the view would stay at "checking".
    m_checking = false;
    m_timedOut = false;
    setSignedIn(false);
    emit changed();
}
#include "moc_netease_music_page_controller.cpp"
