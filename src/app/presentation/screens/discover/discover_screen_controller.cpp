/*
 * Builds the Stream, Apps and Cloud lists of the Discover tab from one loaded library and decides
 * what a tap on a row does. Library loads are detached coroutines that carry a generation number,
 * so a player switch can drop an answer still on its way. A tap opens a service page, a browse
 * page or a mirrored launch, and the launches are left to m_launches, whose signals are passed on.
 * Service pages that need a launch or a sign-in run as an entry flow, kept in m_entryFlows until
 * it ends. Views are told through listsChanged for rows and stateChanged for the rest.
 */
#include "presentation/screens/discover/discover_screen_controller.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "domain/streaming/discover_app_lists.h"
#include "presentation/shell/bottom_chrome_scope.h"
#include "data/services/streaming/capabilities/streaming_entry.h"
#include "domain/streaming/streaming_app_mapper.h"
#include "data/services/streaming/streaming_quick_app_naming.h"
#include "presentation/screens/discover/discover_app_source.h"
#include "presentation/widgets/app_clock.h"
#include <QFile>
#include <algorithm>
#include <QVariantMap>

namespace {
constexpr auto kDiscoverTag = "[DiscoverScreen] ";
}  // namespace

DiscoverScreenController::DiscoverScreenController(QObject* parent) : DiscoverScreenController(AppClock::forPages(), parent) {}

DiscoverScreenController::DiscoverScreenController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {
    // A launch changes both the "launching" mark in the rows and the page's own state, so both
    // signals go out.
    connect(&m_launches, &DeviceAppLaunches::changed, this, [this] {
        emit listsChanged();
        emit stateChanged();
    });
    connect(&m_launches, &DeviceAppLaunches::toastRequested, this, &DiscoverScreenController::toastRequested);
    connect(&m_launches, &DeviceAppLaunches::fullscreenPlayerRequested, this,
            &DiscoverScreenController::fullscreenPlayerRequested);
    connect(&m_launches, &DeviceAppLaunches::remoteScreenRequested, this, &DiscoverScreenController::remoteScreenRequested);
}

DiscoverScreenController::~DiscoverScreenController() = default;

void DiscoverScreenController::setSource(DiscoverAppSource* source) {
    if (m_source == source) return;
    // The old source is let go first; otherwise its later changes would still be taken for the
    // current player's.
    disconnect(m_deviceConnection);
    disconnect(m_timeZoneConnection);
    m_source = source;
    // The launches keep their own pointer to the source, so it has to change together with this
    // one.
    m_launches.setSource(source);
    if (m_source) {
        // Taken as the starting point, so the first notice about this same player is not seen as a
        // switch.
        m_identity = m_source->identity();
        m_deviceConnection = connect(m_source, &DiscoverAppSource::deviceChanged, this, &DiscoverScreenController::onDeviceChanged);
        m_timeZoneConnection = connect(m_source, &DiscoverAppSource::timeZoneChanged, this, &DiscoverScreenController::listsChanged);
    }
    emit sourceChanged();
    emit listsChanged();
    emit stateChanged();
}

void DiscoverScreenController::setLanguageCode(const QString& code) {
    if (m_languageCode == code) return;
    m_languageCode = code;
    emit listsChanged();
}

bool DiscoverScreenController::dacMode() const { return m_source && m_source->dacMode(); }

QVariantList DiscoverScreenController::streamApps() const {
    if (!m_source) return {};
    return rows(streamList(), StreamTab);
}

// m_source must be set: it is used here without a test, and both callers check it first.
QList<StreamingApp> DiscoverScreenController::streamList() const {
    DiscoverAppLists::StreamRules rules;
    const QList<StreamingEntry*> entries = m_source->streamingEntries();
    for (StreamingEntry* entry : entries)
        if (const QString own = entry->ownRowName(); !own.isEmpty())
            rules.ownRows.append({own, [entry](const QString& name) { return entry->listsApp(name); }});
    // The rules come from the entries registered at this moment, so a service registered later
    // takes part from the next build on.
    rules.greaterChinaOnly = StreamingQuickAppNaming::greaterChinaOnlyAppsOf(entries);
    // Takes its own copy of the entry list, so the rule does not depend on the local variable.
    rules.leads = [entries](const QString& name) {
        return std::any_of(entries.cbegin(), entries.cend(),
                           [&](const StreamingEntry* e) { return e->leadsList() && e->listsApp(name); });
    };
    return DiscoverAppLists::streamTab(m_library, m_source->timeZone(), m_source->timeZoneId(), rules);
}
QVariantList DiscoverScreenController::apps() const { return rows(DiscoverAppLists::appsTab(m_library), AppsTab); }
QVariantList DiscoverScreenController::cloudApps() const { return rows(DiscoverAppLists::cloudTab(m_library), CloudTab); }

QVariantList DiscoverScreenController::rows(const QList<StreamingApp>& list, int tab) const {
    QVariantList out;
    // Fetched once for the whole list, not once per row.
    const QList<StreamingAppMapper::Row> serviceRows =
        m_source ? StreamingQuickAppNaming::appRowsOf(m_source->streamingEntries()) : QList<StreamingAppMapper::Row>{};
    for (const StreamingApp& app : list) {
        QString name, icon;
        // A streaming service's row may carry its own name, picture and badge.
        const StreamingEntry* entry = tab == StreamTab && m_source ? m_source->entryListing(app.appName) : nullptr;
        // Cloud drives have their own name and icon tables, and service entries have no say in
        // them.
        if (tab == CloudTab) {
            name = StreamingAppMapper::getNetfileAppDisplayName(app.appName, m_languageCode);
            icon = StreamingAppMapper::getNetfileAppIcon(app.appName);
        } else {
            // The entry's own name comes first; only when it is empty does the general table
            // decide. The icon below follows the same order.
            name = entry && !entry->rowName().isEmpty() ? entry->rowName()
                                                         : StreamingAppMapper::getStreamAppDisplayName(app.appName, m_languageCode, serviceRows);
            icon = entry && !entry->rowIcon().isEmpty() ? entry->rowIcon()
                                                         : StreamingAppMapper::getStreamAppIcon(app.appName, serviceRows);
        }
        // Artwork that is not drawn yet leaves the row its lettered tile.
        if (!QFile::exists(QStringLiteral(":/Vessany/") + icon)) icon.clear();
        // The raw appName goes along with the shown name because taps come back with it, and
        // findRow compares that, not the translated name.
        out.append(QVariantMap{{"appName", app.appName},
                               {"displayName", name},
                               {"badge", entry ? m_badges.value(entry) : QString()},
                               {"badgeView", entry ? entry->badgeView() : QString()},
                               {"icon", icon},
                               {"installed", app.isInstalled()},
                               {"launching", isLaunching(app.appName)}});
    }
    return out;
}

// Builds the tab's list afresh and searches it, so a tap counts only if the row is still there by
// the current rules. An unknown tab or a missing source for the Stream tab gives an empty list and
// so no row.
std::optional<StreamingApp> DiscoverScreenController::findRow(int tab, const QString& appName) const {
    QList<StreamingApp> list;
    if (tab == StreamTab && m_source) list = streamList();
    else if (tab == AppsTab) list = DiscoverAppLists::appsTab(m_library);
    else if (tab == CloudTab) list = DiscoverAppLists::cloudTab(m_library);
    for (const StreamingApp& app : list)
        if (app.appName == appName) return app;
    return std::nullopt;
}

// ---- the library ------------------------------------------------------------

void DiscoverScreenController::start() {
    // Only the first call has an effect; later loads come from refresh or a device change.
    if (m_started) return;
    m_started = true;
    // m_started is already set in DAC mode too, so a player that comes online later gets its first
    // load from onDeviceChanged.
    if (!dacMode()) Async::startDetached(loadLibrary(false, QStringLiteral("initial"), true, true), "discover library");
}

void DiscoverScreenController::refresh(const QString& reason) {
    // A refresh is forced and shows no error toasts; a failed one is only logged, and the lists
    // stay as they were.
    if (!m_source || dacMode()) return;
    Async::startDetached(loadLibrary(true, reason, false, false), "discover library refresh");
}

void DiscoverScreenController::handleDeviceChanged() {
    // The old player's answer must never land in the new player's lists.
    ++m_libraryGeneration;
    m_library.reset();
    // Clearing the flags lets the refresh below start although the old request may still be out;
    // loadLibrary would otherwise return at once as busy.
    m_loading = m_refreshing = false;
    emit listsChanged();
    emit stateChanged();
    refresh(QStringLiteral("device_changed"));
}

void DiscoverScreenController::onDeviceChanged() {
    if (!m_source) return;
    const std::optional<DeviceEndpointIdentity> now = m_source->identity();
    // A switch needs two known identities. Losing the player gives no identity, so the lists stay,
    // and the same player coming back is no switch.
    if (now && m_identity && now->isDifferentDeviceFrom(m_identity)) {
        // Stored before the lists are rebuilt, so a further notice about the new player is not
        // taken for another switch.
        m_identity = now;
        handleDeviceChanged();
        return;
    }
    // For the same player the stored identity is updated with the serial number just reported; if
    // none was stored, the current one is adopted.
    if (now) m_identity = m_identity ? m_identity->updateWith(now->sn()) : *now;
    emit stateChanged();
    // A player that came online gets its library once.
    if (m_started && m_source->playerOnline() && !m_library && !m_loading && !m_refreshing)
        Async::startDetached(loadLibrary(false, QStringLiteral("device_online"), true, true), "discover library");
}

QCoro::Task<> DiscoverScreenController::loadLibrary(bool force, QString reason, bool showErrors, bool showLoading) {
    if (!m_source) co_return;
    // The mode may have turned to DAC since the call was made; flags left set would block later
    // loads.
    if (dacMode()) {
        if (m_loading || m_refreshing) {
            m_loading = m_refreshing = false;
            emit stateChanged();
        }
        co_return;
    }
    // force gets past a library already held, but not past a load that is running.
    if (m_loading || m_refreshing || (!force && m_library)) co_return;
    // With no library there is nothing to show meanwhile, so this counts as loading even when the
    // caller asked for a quiet refresh.
    if (showLoading || !m_library) {
        m_loading = true;
        emit stateChanged();
    } else {
        m_refreshing = true;
    }
    // The services' badge texts are asked for with every load.
    for (StreamingEntry* entry : m_source->streamingEntries()) Async::startDetached(loadBadge(entry), "discover entry badge");
    // Remembered for comparison after the wait. If it is 4 here and a player switch raises the
    // member to 5, the reply is dropped.
    const quint64 generation = m_libraryGeneration;
    qCInfo(lcUi).noquote() << kDiscoverTag + QStringLiteral("刷新流媒体库: ") + reason;
    QPointer<DiscoverScreenController> self(this);
    const DiscoverAppSource::LibraryReply reply = co_await m_source->loadLibrary();
    // A stale reply leaves the busy flags alone too, since by now they may belong to the new
    // player's load.
    if (!self || generation != m_libraryGeneration) co_return;
    m_loading = m_refreshing = false;
    using Kind = DiscoverAppSource::LibraryReply::Kind;
    // Neither a failure nor a refusal touches m_library, so lists loaded earlier stay on screen.
    if (reply.kind == Kind::Failed) {
        qCWarning(lcUi).noquote() << kDiscoverTag + QStringLiteral("library load failed: ") + reply.message;
        if (showErrors) toast(QStringLiteral("getStreamingLibraryFailed"), {}, kShortToastMs);
    } else if (reply.kind == Kind::Refused) {
        qCWarning(lcUi).noquote() << kDiscoverTag + QStringLiteral("library refused: ") + reply.message;
        if (showErrors) {
            // The player reports a lost link as free text, so the lower-cased message is searched
            // for the word. "Device Disconnected" gives the translated toast, an empty message the
            // general one, and other text is shown as it came.
            if (reply.message.toLower().contains(u"disconnect"))
                toast(QStringLiteral("deviceNotConnectedPleaseTryAgain"), {}, kShortToastMs);
            else if (reply.message.isEmpty()) toast(QStringLiteral("getStreamingLibraryFailed"), {}, kShortToastMs);
            else toast(QString(), {reply.message}, kShortToastMs);
        }
    } else {
        const QString& error = reply.library.readError;
        // A reply can arrive and still be unreadable; only apps that were really read replace the
        // old library.
        if (reply.library.apps) {
            m_library = reply.library.apps;
            qCInfo(lcUi).noquote() << kDiscoverTag + QStringLiteral("流媒体库数据已更新: %1个应用, %2个网盘应用, %3个流媒体应用")
                                                   .arg(m_library->streamApp.size())
                                                   .arg(m_library->netfileApp.size())
                                                   .arg(m_library->vsnMusicApp.size());
            emit listsChanged();
        } else {
            qCWarning(lcUi).noquote() << kDiscoverTag + QStringLiteral("library unreadable: ") + error;
            if (showErrors) toast(QStringLiteral("getStreamingLibraryError"), {error}, kShortToastMs);
        }
    }
    // Sent on every ending of a current load, as the busy flags have changed even when the lists
    // have not.
    emit stateChanged();
}

// ---- taps ----------------------------------------------------------------------

void DiscoverScreenController::tapApp(int tab, const QString& appName) {
    const std::optional<StreamingApp> row = findRow(tab, appName);
    // A row that has gone, or one whose launch is pending, ignores the tap.
    if (!row || isLaunching(appName)) return;
    const bool installed = row->isInstalled();
    if (tab == StreamTab && installed) {
        // A streaming service's row opens the service's page in this app.
        StreamingEntry* entry = m_source ? m_source->entryListing(appName) : nullptr;
        // An app that no service lists gets an empty page and falls through to the checks below.
        const StreamingEntryPage page = entry ? entry->page() : StreamingEntryPage{};
        if (!page.isEmpty()) {
            // A service page already open is shown again, never stacked twice.
            const QString shown = m_source->pageEntry(page.route);
            // When an open page was brought forward there is nothing to start, so no flow is begun
            // for it.
            if (!shown.isEmpty() && showExistingStreamingEntry(shown)) return;
            // A service that needs its app on the player or a sign-in has to wait for answers, so
            // it goes through a coroutine; the others open their page straight away.
            if (!entry->playerPackage().isEmpty() || !entry->signInPage().isEmpty()) {
                // The empty route means that no closing page ends this flow; openServiceEntry or
                // signInFinished does.
                beginEntryFlow(appName, {});
                Async::startDetached(openServiceEntry(appName), "discover service entry");
            } else {
                // Begun before the page is asked for, so that routeEnded finds the flow even if
                // the page closes at once.
                beginEntryFlow(appName, page.route);
                emit openRouteRequested(page.route, page.arguments);
            }
            return;
        }
    }
    // Comes after the service branch, which takes only installed rows, and before the special
    // apps, so those too must be installed.
    if (!installed) {
        toast(QStringLiteral("appNotInstalled"), {appName}, kShortToastMs);
        return;
    }
    qCInfo(lcUi).noquote() << kDiscoverTag + QStringLiteral("Clicked app: ") + appName;
    // The storage link opens a browse page instead of being mirrored, so it is picked out ahead of
    // the mirroring checks.
    if (DiscoverAppLists::isStorageLinkAppName(appName)) {
        if (m_source && m_source->playerOnline()) emit openRouteRequested(QStringLiteral("VeLinkBrowseScreen"));
        else toast(QStringLiteral("deviceNotConnectedPleaseTryAgain"), {}, kShortToastMs);
        return;
    }
    // Tested before the launch, so that an app which cannot be mirrored gets a notice and no
    // command goes to the player.
    if (DiscoverAppLists::isMirroringUnsupported(appName)) {
        toast(QStringLiteral("appScreenMirroringUnsupported"), {appName}, kNoticeToastMs);
        return;
    }
    if (appName == u"百度网盘") {
        Async::startDetached(openBaiduDrive(), "discover baidu");
        return;
    }
    if (appName == u"WebDAV") {
        Async::startDetached(openWebDav(), "discover webdav");
        return;
    }
    // Only rows of the Apps tab carry a maker's package; for the other tabs the player gets an
    // empty package name.
    Async::startDetached(
        m_launches.launchMirrored(appName, tab == AppsTab && m_source ? m_source->makersAppPackage(appName) : QString()),
        "discover launch");
}

void DiscoverScreenController::setCheckDialog(const QString& key) {
    // Repeated calls with the same key are silent, so stateChanged means the dialog really opened,
    // changed or closed.
    if (m_checkDialogKey == key) return;
    m_checkDialogKey = key;
    emit stateChanged();
}

QCoro::Task<> DiscoverScreenController::openBaiduDrive() {
    // The dialog key doubles as a busy flag shared with openWebDav: while one check is running,
    // neither can start another.
    if (!m_source || !m_checkDialogKey.isEmpty()) co_return;
    setCheckDialog(QStringLiteral("checkingLoginStatus"));
    QPointer<DiscoverScreenController> self(this);
    const ApiResult<bool> login = co_await m_source->cloudLogin();
    if (!self) co_return;
    // Closed before the outcome is handled, so neither the toast nor the page appears with the
    // dialog still open.
    setCheckDialog({});
    if (!login.ok()) {
        qCWarning(lcUi).noquote() << kDiscoverTag + QStringLiteral("Check Baidu Cloud login status error: ") + login.error.toString();
        // A timeout gets its own wording, apart from other failures to read the login state.
        toast(login.error.isTimeout() ? QStringLiteral("requestTimeout") : QStringLiteral("checkLoginStatusFailed"), {},
              kNoticeToastMs);
    } else if (*login) {
        emit openRouteRequested(QStringLiteral("CloudStorageBrowseScreen"), {{QStringLiteral("source"), QStringLiteral("baidu")}});
    } else {
        toast(QStringLiteral("pleaseLoginBaiduOnDevice"), {}, kNoticeToastMs);
    }
}

QCoro::Task<> DiscoverScreenController::openWebDav() {
    if (!m_source || !m_source->playerOnline()) {
        toast(QStringLiteral("deviceNotConnectedPleaseTryAgain"), {}, kShortToastMs);
        co_return;
    }
    // Tested after the online check, so a tap while offline gets its toast even when a check
    // dialog is open.
    if (!m_checkDialogKey.isEmpty()) co_return;
    setCheckDialog(QStringLiteral("loading"));
    QPointer<DiscoverScreenController> self(this);
    const ApiResult<FolderListResponse> root = co_await m_source->webDavRoot();
    if (!self) co_return;
    setCheckDialog({});
    // A finished request is not enough: the reply must state success in so many words, and a reply
    // without that field goes on to the checks below.
    if (root.ok() && root->hasExplicitSuccess && root->isSuccess) {
        // The root already read is handed over, so the page does not list it again.
        emit openRouteRequested(QStringLiteral("CloudStorageBrowseScreen"),
                                {{QStringLiteral("source"), QStringLiteral("webdav")},
                                 {QStringLiteral("initialListing"), QVariant::fromValue(*root)}});
        co_return;
    }
    if (root.ok() && root->isWebDavNotConfigured()) {
        // The player's own words when it gave some; they pass the text gate in the toast.
        const QString message = root->message.trimmed();
        // The empty key marks a toast whose text is the argument itself, not a catalogue entry.
        toast({}, {message.isEmpty() ? QStringLiteral("请先在文件应用中配置 WebDAV") : message}, kNoticeToastMs);
        co_return;
    }
    qCInfo(lcUi).noquote() << kDiscoverTag + QStringLiteral("WebDAV root unavailable, launching the player's app");
    // Neither a listing nor "not configured": the player's own WebDAV app is mirrored instead, and
    // launchMirrored reports its own errors.
    co_await m_launches.launchMirrored(QStringLiteral("WebDAV"), QString());
}

QCoro::Task<> DiscoverScreenController::openServiceEntry(QString appName) {
    // Kept in a member because signInFinished is told only whether the sign-in worked, not for
    // which app.
    m_signInApp = appName;
    StreamingEntry* entry = m_source ? m_source->entryListing(appName) : nullptr;
    if (!entry) {
        // Each early return has to end the flow that tapApp began, or the row would keep its mark.
        endEntryFlow(appName);
        co_return;
    }
    const QString package = entry->playerPackage();
    // Only a service with an app on the player needs the player; one that just needs a sign-in
    // goes on without it.
    if (!package.isEmpty() && !m_source->playerOnline()) {
        toast(QStringLiteral("deviceNotConnectedPleaseTryAgain"), {}, kShortToastMs);
        endEntryFlow(appName);
        co_return;
    }
    // launchEntry can outlast this page, so members are read again only after the pointer has been
    // tested.
    QPointer<DiscoverScreenController> self(this);
    // The service's app on the player starts first; its page follows only a launch the player took.
    bool accepted = true;
    if (!package.isEmpty()) accepted = co_await m_launches.launchEntry(appName, package);
    if (!self) co_return;
    if (accepted) {
        // Awaited, not detached, so that m_awaitingSignIn is settled when the end of this method
        // reads it.
        co_await openBySignInState(entry, !package.isEmpty());
    } else {
        toast(QStringLiteral("sendLaunchCommandFailed"), {}, kShortToastMs);
    }
    // The sign-in page keeps the mark until it closes.
    if (self && !m_awaitingSignIn) endEntryFlow(appName);
}

QCoro::Task<> DiscoverScreenController::openBySignInState(StreamingEntry* entry, bool needsPlayer) {
    // Asked again although the caller has checked, because the player may have dropped out while
    // the launch was awaited.
    if (needsPlayer && (!m_source || !m_source->playerOnline())) {
        toast(QStringLiteral("deviceNotConnectedPleaseTryAgain"), {}, kShortToastMs);
        co_return;
    }
    const StreamingEntryPage page = entry->page();
    const StreamingEntryPage signIn = entry->signInPage();
    // No sign-in page means there is nothing to ask, so the service's page opens without a wait.
    if (signIn.isEmpty()) {
        emit openRouteRequested(page.route, page.arguments);
        co_return;
    }
    QPointer<DiscoverScreenController> self(this);
    const Outcome<bool> signedIn = co_await entry->isSignedIn();
    if (!self) co_return;
    // Only a definite yes opens the page. A failed check is treated like "signed out" and leads to
    // the sign-in page.
    if (signedIn.ok() && signedIn.value()) {
        emit openRouteRequested(page.route, page.arguments);
        co_return;
    }
    if (!signedIn.ok())
        qCInfo(lcUi).noquote() << kDiscoverTag + QStringLiteral("sign-in state unknown: ") + signedIn.message();
    // Set before the signal, so that an answer given while it is being delivered is not turned
    // away by signInFinished.
    m_awaitingSignIn = true;
    emit signInRequested(signIn.route, signIn.arguments);
}

void DiscoverScreenController::signInFinished(bool signedIn) {
    // A sign-in page closed outside an entry flow has nothing to continue here.
    if (!m_awaitingSignIn) return;
    // Cleared first, so that a second report for the same sign-in does not open the page twice.
    m_awaitingSignIn = false;
    endEntryFlow(m_signInApp);
    const StreamingEntry* entry = m_source ? m_source->entryListing(m_signInApp) : nullptr;
    // Looked up afresh, as the source or its entries may have changed during the sign-in; without
    // an entry nothing opens.
    const StreamingEntryPage page = entry ? entry->page() : StreamingEntryPage{};
    if (signedIn && !page.isEmpty()) emit openRouteRequested(page.route, page.arguments);
}

void DiscoverScreenController::routeEnded(const QString& routeName) {
    // Names are collected first because endEntryFlow removes them from the map, which must not
    // happen while it is being walked. Flows with an empty route are left out, so a nameless route
    // cannot end a flow that waits for a sign-in.
    QStringList ended;
    for (auto it = m_entryFlows.cbegin(); it != m_entryFlows.cend(); ++it)
        if (!it.value().isEmpty() && it.value() == routeName) ended << it.key();
    for (const QString& appName : ended) endEntryFlow(appName);
}

void DiscoverScreenController::beginEntryFlow(const QString& appName, const QString& endsWithRoute) {
    // A second begin for the same app replaces the route that ends it.
    m_entryFlows.insert(appName, endsWithRoute);
    emit listsChanged();
}

void DiscoverScreenController::endEntryFlow(const QString& appName) {
    // Ending a flow twice does no harm: the second call removes nothing and sends no signal.
    if (m_entryFlows.remove(appName) == 0) return;
    emit listsChanged();
}

QCoro::Task<> DiscoverScreenController::loadBadge(StreamingEntry* entry) {
    // Each load asks for the badges again, so an entry whose request is still out is skipped.
    if (m_loadingBadges.contains(entry)) co_return;
    m_loadingBadges.insert(entry);
    QPointer<DiscoverScreenController> self(this);
    const Outcome<QString> text = co_await entry->badgeText();
    if (!self) co_return;
    // Freed on success and failure alike; left in the set, the entry would not be asked again.
    m_loadingBadges.remove(entry);
    const QString badge = text.ok() ? text.value() : QString();
    // A service without badges is an ordinary case and is not logged, while other failures are.
    // Both leave the text empty, which hides the badge.
    if (!text.ok() && text.kind() != OutcomeKind::Unsupported)
        qCInfo(lcUi).noquote() << kDiscoverTag + QStringLiteral("获取入口文案失败，隐藏入口标签: ") + text.message();
    // A missing entry reads as an empty string, so "no badge" staying "no badge" also ends here
    // and the rows are not rebuilt.
    if (m_badges.value(entry) == badge) co_return;
    if (badge.isEmpty()) m_badges.remove(entry);
    else m_badges.insert(entry, badge);
    emit listsChanged();
}

void DiscoverScreenController::setHost(QQuickItem* host) {
    if (m_host == host) return;
    // The host item is the starting point for finding the shell's scope in
    // showExistingStreamingEntry.
    m_host = host;
    emit sourceChanged();
}

bool DiscoverScreenController::showExistingStreamingEntry(const QString& entry) {
    auto* scope = BottomChromeScope::find(m_host);
    // False when no scope is found or no such page is open; tapApp then opens the page in the
    // usual way.
    return scope && scope->showExistingStreamingEntryOf(entry);
}
#include "moc_discover_screen_controller.cpp"
