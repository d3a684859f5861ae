#include "presentation/screens/home/home_quick_apps_controller.h"
#include "domain/playback/player_streaming_entry_resolver.h"
#include "presentation/shell/bottom_chrome_scope.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "domain/streaming/discover_app_lists.h"

HomeQuickAppsController::HomeQuickAppsController(QObject* parent) : QObject(parent) {
    connect(&m_launches, &DeviceAppLaunches::changed, this, &HomeQuickAppsController::launchesChanged);
    connect(&m_launches, &DeviceAppLaunches::toastRequested, this, &HomeQuickAppsController::toastRequested);
    connect(&m_launches, &DeviceAppLaunches::openRouteRequested, this, &HomeQuickAppsController::openRouteRequested);
    connect(&m_launches, &DeviceAppLaunches::remoteScreenRequested, this, &HomeQuickAppsController::remoteScreenRequested);
}

void HomeQuickAppsController::setApps(QuickAppsProvider* apps) {
    if (m_apps == apps) return;
    m_apps = apps;
    emit servicesChanged();
}

void HomeQuickAppsController::setSource(DiscoverAppSource* source) {
    if (m_source == source) return;
    m_source = source;
    m_launches.setSource(source);
    emit servicesChanged();
}

void HomeQuickAppsController::setClock(AppClock* clock) {
    if (m_clock == clock) return;
    m_clock = clock;
    m_launches.setClock(clock);
    emit servicesChanged();
}

QString HomeQuickAppsController::inAppRoute(const QuickAppOption& app) {
    const QString key = app.canonicalName();
    if (key == u"velink") return QStringLiteral("VeLinkBrowseScreen");
    if (app.category != QuickAppCategory::streaming) return {};
    if (key == u"applemusic") return QStringLiteral("AppleMusicPage");
    if (key == u"网易云音乐") return QStringLiteral("NetEaseMusicPage");
    if (key == u"kugou_hifi") return QStringLiteral("KugouMusicPage");
    if (key == u"qq音乐" || key == u"qqmusic") return QStringLiteral("QqMusicPage");
    return {};
}

void HomeQuickAppsController::open(const QString& id) {
    const std::optional<QuickAppOption> app = m_apps ? m_apps->option(id) : std::nullopt;
    if (!app) return;
    const QString route = inAppRoute(*app);
    const bool online = m_source && m_source->playerOnline();
    if (!route.isEmpty()) {
        // A service page already open in a tab is shown there instead of stacking another.
        const auto entry = PlayerStreamingEntryResolver::ofRoute(route);
        auto* scope = BottomChromeScope::find(m_host);
        if (entry && scope && scope->showExistingStreamingEntryOf(int(*entry))) return;
        // The storage link and Kugou need the player; the other services' pages load their own data.
        const bool needsPlayer = route == u"VeLinkBrowseScreen" || route == u"KugouMusicPage";
        if (needsPlayer && !online) {
            emit toastRequested(QStringLiteral("deviceNotConnectedPleaseTryAgain"), {}, DeviceAppLaunches::kShortToastMs);
        } else if (route == u"KugouMusicPage") {
            if (m_openingKugou) return;
            m_openingKugou = true;
            emit launchesChanged();
            Async::startDetached(openKugou(), "home Kugou entry");
        } else {
            emit openRouteRequested(route);
        }
        return;
    }
    qCInfo(lcUi).noquote() << QStringLiteral("[HomeQuickApps] 启动设备应用并进入同屏: ") + app->appName + QStringLiteral(" (") +
                                  QuickAppOption::categoryName(app->category) + u')';
    if (DiscoverAppLists::isMirroringUnsupported(app->appName)) {
        emit toastRequested(QStringLiteral("appScreenMirroringUnsupported"), {app->appName}, 2'000);
        return;
    }
    const QString package = app->category == QuickAppCategory::apps ? DiscoverAppLists::launchPackageName(app->appName) : QString();
    Async::startDetached(m_launches.launchMirrored(app->appName, package), "home quick app launch");
}

QCoro::Task<> HomeQuickAppsController::openKugou() {
    QPointer<HomeQuickAppsController> self(this);
    const Outcome<bool> signedIn = co_await m_source->kugouSignedIn();
    if (!self) co_return;
    if (signedIn.ok() && signedIn.value()) {
        endKugou();
        emit openRouteRequested(QStringLiteral("KugouMusicPage"));
        co_return;
    }
    if (!signedIn.ok())
        qCInfo(lcUi).noquote() << QStringLiteral("[HomeQuickApps] Kugou sign-in state unknown: ") + signedIn.message();
    emit kugouLoginRequested();
}

void HomeQuickAppsController::kugouLoginFinished(bool signedIn) {
    if (!m_openingKugou) return;
    endKugou();
    if (signedIn) emit openRouteRequested(QStringLiteral("KugouMusicPage"));
}

void HomeQuickAppsController::endKugou() {
    m_openingKugou = false;
    emit launchesChanged();
}

void HomeQuickAppsController::setHost(QQuickItem* host) {
    if (m_host == host) return;
    m_host = host;
    emit servicesChanged();
}
