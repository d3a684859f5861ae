/*
 * Opens a quick app from the home screen, either as a page inside this app or by launching it on
 * the player with its screen mirrored. open() picks the way: an app with an in-app page is routed
 * there, after a sign-in check where the service has a sign-in page, and the others go to
 * m_launches. A sign-in check spans several calls, so its id and flag are kept from open() until
 * endEntry(), which signInFinished() reaches once the sign-in page is done.
 */
#include "presentation/screens/home/home_quick_apps_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"
#include "presentation/shell/bottom_chrome_scope.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "domain/streaming/discover_app_lists.h"
#include "data/services/streaming/capabilities/streaming_entry.h"

HomeQuickAppsController::HomeQuickAppsController(QObject* parent) : HomeQuickAppsController(AppClock::forPages(), parent) {}

HomeQuickAppsController::HomeQuickAppsController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {
    // The launcher's signals are passed on as this controller's own, so listeners need to connect
    // only here.
    connect(&m_launches, &DeviceAppLaunches::changed, this, &HomeQuickAppsController::launchesChanged);
    connect(&m_launches, &DeviceAppLaunches::toastRequested, this, &HomeQuickAppsController::toastRequested);
    connect(&m_launches, &DeviceAppLaunches::fullscreenPlayerRequested, this,
            &HomeQuickAppsController::fullscreenPlayerRequested);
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
    // The launcher keeps its own source, which has to change together with this one.
    m_launches.setSource(source);
    emit servicesChanged();
}

StreamingEntry* HomeQuickAppsController::serviceEntry(const QuickAppOption& app) const {
    if (app.category != QuickAppCategory::streaming || !m_source) return nullptr;
    return m_source->entryOfQuickApp(app.canonicalName());
}

// An empty page is the signal to launch on the player instead. The velink page is fixed and needs
// neither a source nor an entry.
StreamingEntryPage HomeQuickAppsController::inAppPage(const QuickAppOption& app) const {
    if (app.canonicalName() == u"velink") return {QStringLiteral("VeLinkBrowseScreen"), {}};
    const StreamingEntry* entry = serviceEntry(app);
    return entry ? entry->page() : StreamingEntryPage{};
}

void HomeQuickAppsController::open(const QString& id) {
    const std::optional<QuickAppOption> app = m_apps ? m_apps->option(id) : std::nullopt;
    if (!app) return;
    const StreamingEntryPage page = inAppPage(*app);
    StreamingEntry* entry = serviceEntry(*app);
    const bool online = m_source && m_source->playerOnline();
    if (!page.isEmpty()) {
        // A service page already open in a tab is shown there instead of stacking another.
        const QString shown = m_source ? m_source->pageEntry(page.route) : QString();
        auto* scope = BottomChromeScope::find(m_host);
        // Tried before the online check, so a page that is already open can be shown again with
        // the player offline.
        if (!shown.isEmpty() && scope && scope->showExistingStreamingEntryOf(shown)) return;
        // The storage link and a service backed by its app on the player need
        // the player; the other services' pages load their own data.
        const bool needsPlayer = !entry || !entry->playerPackage().isEmpty();
        if (needsPlayer && !online) {
            emit toastRequested(QStringLiteral("deviceNotConnectedPleaseTryAgain"), {}, DeviceAppLaunches::kShortToastMs);
        } else if (entry && !entry->signInPage().isEmpty()) {
            // One sign-in check at a time; a second tap would overwrite the id that
            // signInFinished() looks up.
            if (m_openingEntry) return;
            m_openingEntry = true;
            m_openingId = id;
            emit launchesChanged();
            Async::startDetached(openSignedIn(entry), "home service entry");
        } else {
            emit openRouteRequested(page.route, page.arguments);
        }
        return;
    }
    qCInfo(lcUi).noquote() << QStringLiteral("[HomeQuickApps] 启动设备应用并进入同屏: ") + app->appName + QStringLiteral(" (") +
                                  QuickAppOption::categoryName(app->category) + u')';
    if (DiscoverAppLists::isMirroringUnsupported(app->appName)) {
        emit toastRequested(QStringLiteral("appScreenMirroringUnsupported"), {app->appName}, 2'000);
        return;
    }
    // Only the apps category looks up a package; other categories pass an empty string.
    const QString package = app->category == QuickAppCategory::apps && m_source ? m_source->makersAppPackage(app->appName) : QString();
    Async::startDetached(m_launches.launchMirrored(app->appName, package), "home quick app launch");
}

QCoro::Task<> HomeQuickAppsController::openSignedIn(StreamingEntry* entry) {
    QPointer<HomeQuickAppsController> self(this);
    const Outcome<bool> signedIn = co_await entry->isSignedIn();
    if (!self) co_return;
    if (signedIn.ok() && signedIn.value()) {
        // The entry is closed before the route is requested, so listeners to openRouteRequested
        // already see the flow as finished.
        endEntry();
        const StreamingEntryPage page = entry->page();
        emit openRouteRequested(page.route, page.arguments);
        co_return;
    }
    // An unknown state is treated like signed out: it is logged and the sign-in page is offered.
    if (!signedIn.ok())
        qCInfo(lcUi).noquote() << QStringLiteral("[HomeQuickApps] sign-in state unknown: ") + signedIn.message();
    const StreamingEntryPage signIn = entry->signInPage();
    // The entry stays open here; signInFinished() must follow, or later taps on services with a
    // sign-in page are ignored.
    emit signInRequested(signIn.route, signIn.arguments);
}

void HomeQuickAppsController::signInFinished(bool signedIn) {
    if (!m_openingEntry) return;
    // Looked up before endEntry() clears the id. An id that no longer resolves leaves the page
    // empty, and nothing opens even after a successful sign-in.
    const std::optional<QuickAppOption> app = m_apps ? m_apps->option(m_openingId) : std::nullopt;
    endEntry();
    const StreamingEntryPage page = app ? inAppPage(*app) : StreamingEntryPage{};
    if (signedIn && !page.isEmpty()) emit openRouteRequested(page.route, page.arguments);
}

void HomeQuickAppsController::endEntry() {
    m_openingEntry = false;
    m_openingId.clear();
    emit launchesChanged();
}

void HomeQuickAppsController::setHost(QQuickItem* host) {
    if (m_host == host) return;
    m_host = host;
    emit servicesChanged();
}
#include "moc_home_quick_apps_controller.cpp"
