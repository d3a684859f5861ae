/*
 * Holds the state of the shell's tabs and decides which one shows and where the bottom chrome
 * stands. Reports from routes, scrolling and devices change this state, BottomChromeRules judges a
 * snapshot of it, and drive moves the chrome's t at once or asks the view to animate it. Views
 * follow through changed and the narrower signals. Flags, depths and behaviours are kept per tab,
 * so a background tab keeps its own until it is shown again. The loss of the last device is
 * confirmed by a timer before the shell moves to the Device tab.
 */
#include "presentation/shell/main_tab_controller.h"
#include "presentation/widgets/app_clock.h"
#include <QQuickItem>
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "presentation/shell/shell_services.h"
#include "data/services/session/current_device_source.h"
#include "providers/mdns_device_provider.h"
#include "presentation/shell/tab_route_depth_observer.h"
#include <QTimer>
#include <cmath>

using ChromeRules = BottomChromeRules;

MainTabController::MainTabController(QObject* parent) : MainTabController(AppClock::forPages(), parent) {}

MainTabController::MainTabController(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {
    // Holds for a tab until tabBottomBarBehaviorChanged reports another behaviour for it.
    m_behavior.fill(BottomBarBehavior::HideOnScroll);
}

MainTabController::~MainTabController() { stopConfirmTimer(); }

// Starts the visited set afresh with this one tab; an index out of range is logged and changes
// nothing.
void MainTabController::setInitialIndex(int index) {
    if (index < 0 || index >= kTabs) {
        qCWarning(lcUi).noquote() << "[MainTabView] initialIndex out of range:" << index;
        return;
    }
    m_initialIndex = index;
    m_current = index;
    m_visited.fill(false);
    m_visited[index] = true;
    emit changed();
    emit visitedTabsChanged();
}

// The per-tab values are those of m_current, so a decision made from this snapshot speaks for the
// tab on screen only.
BottomChromeRules::Situation MainTabController::situation() const {
    ChromeRules::Situation s;
    s.currentPage = m_current;
    s.networkConnected = m_networkConnected;
    s.dacConnected = m_dacConnected;
    s.rootPopups = m_rootPopups;
    s.tabPopups = m_popupDepth[m_current];
    s.behavior = BottomBarBehavior::Value(m_behavior[m_current]);
    s.scrollVisible = m_scrollVisible[m_current];
    return s;
}

void MainTabController::setChromeValue(double t) {
    t = std::clamp(t, 0.0, 1.0);
    // An unchanged value stops here, so a repeated write sends no signal to the views.
    if (t == m_t) return;
    m_t = t;
    emit changed();
}

double MainTabController::reservedHeight() const {
    return ChromeRules::reservedHeight(chromeMounted(), tabBarMounted(), m_landscape, m_bottomViewPadding);
}

double MainTabController::homeVolumeOverlayHeight() const {
    return ChromeRules::homeVolumeOverlayHeight(chromeMounted(), tabBarMounted(), searchHidden());
}

double MainTabController::overlayBoxHeight() const {
    return ChromeRules::overlayBoxHeight(m_landscape, m_bottomViewPadding, homeVolumeOverlayHeight());
}

BottomChromeRules::Room MainTabController::room() const {
    const bool reserve = ChromeRules::reservesSpace(m_landscape, chromeMounted(), m_routeDepth[m_current],
                                              BottomBarBehavior::Value(m_behavior[m_current]));
    return ChromeRules::room(reserve, m_landscape, reservedHeight(), homeVolumeOverlayHeight(), m_bottomViewPadding,
                       tabBarFraction());
}

void MainTabController::setSession(CurrentDeviceSource* session, QObject* owner) {
    // A source without an owner is refused, since the owner is what session() checks before
    // handing the source out.
    if (!owner) session = nullptr;
    if (this->session() == session) return;
    if (m_sessionConnection) disconnect(m_sessionConnection);
    m_session = session;
    m_sessionGuard = session ? owner : nullptr;
    if (session) {
        m_sessionConnection = session->observeCurrentDevice(this, [this] { readSession(); });
        // The state at the first look is the baseline, not a change.
        m_networkConnected = ShellServices::isDeviceReady(session->hasCurrentDevice(), session->isConnecting(),
                                                          session->isReachable(), session->isHttpMainOnline());
        m_identity = m_networkConnected ? session->currentDeviceEndpointIdentity() : std::nullopt;
        // A session that is already connected must not count as a reconnect on its next report,
        // while its later loss must still start the confirm timer.
        m_wasAnyDeviceConnected = anyConnected();
        m_lastIdentity = m_identity;
    }
    emit changed();
}

CurrentDeviceSource* MainTabController::session() const { return m_sessionGuard ? m_session : nullptr; }

QObject* MainTabController::sessionObject() const { return m_sessionGuard; }

// Accepts the provider facade or an object that is itself a device source. Anything else, null
// included, ends as no session.
void MainTabController::setSessionObject(QObject* session) {
    if (auto* facade = qobject_cast<MdnsDeviceProvider*>(session)) setSession(&facade->device(), facade);
    else setSession(dynamic_cast<CurrentDeviceSource*>(session), session);
}

void MainTabController::readSession() {
    CurrentDeviceSource* s = session();
    if (!s) return;
    const bool ready =
        ShellServices::isDeviceReady(s->hasCurrentDevice(), s->isConnecting(), s->isReachable(), s->isHttpMainOnline());
    // A connect or switch under way is passed on as a transition, which makes confirmDisconnected
    // wait. The identity is read only from a ready device.
    deviceStateChanged(ready, m_dacConnected, s->isConnecting() || s->isSwitchingDevice(),
                       ready ? s->currentDeviceEndpointIdentity() : std::nullopt);
}

void MainTabController::setDacConnected(bool connected) {
    if (connected == m_dacConnected) return;
    // Goes the same way as a network change with the last network values, so a DAC gets the same
    // reconnect and loss handling.
    deviceStateChanged(m_networkConnected, connected, m_transitionInProgress, m_identity);
}

void MainTabController::setRootPopupCount(int count) {
    if (count == m_rootPopups) return;
    m_rootPopups = count;
    emit changed();
    // Jumps without animation: the first popup puts t at 0, and closing the last one puts it back
    // where the rules want it.
    drive(shouldShowChrome(), false);
}

void MainTabController::setLandscape(bool landscape) {
    if (landscape == m_landscape) return;
    m_landscape = landscape;
    emit changed();
}

void MainTabController::setBottomViewPadding(double padding) {
    if (padding == m_bottomViewPadding) return;
    m_bottomViewPadding = padding;
    emit changed();
}

void MainTabController::setLightTheme(bool light) {
    if (light == m_lightTheme) return;
    m_lightTheme = light;
    emit changed();
}

// ---- tabs -------------------------------------------------------------------

void MainTabController::switchTo(int page, bool resetScrollFlag) {
    m_current = page;
    if (!m_visited[page]) {
        m_visited[page] = true;
        emit visitedTabsChanged();
    }
    // systemBack passes false and leaves the flag to revealBottomChrome, which sets it where the
    // behaviour hides on scroll.
    if (resetScrollFlag) m_scrollVisible[page] = true;
    // The direction came from the previous tab's scrolling and would otherwise bias the next
    // scrollEnd here.
    m_lastDirection = Direction::Idle;
    emit changed();
}

// Position counts visible tabs, not pages: with Search hidden, position 3 is page 4, Settings.
// Tapping the current tab pops it to its root if it is deeper than one page.
void MainTabController::tabTap(int position) {
    const QList<int> visible = visibleTabs();
    if (position < 0 || position >= visible.size()) return;
    const int page = visible[position];
    // The player stepped aside for a service page: a tab closes both.
    if (m_playerStreamingOverlayActive) emit closeRootOverlaysRequested();
    const bool tabChanged = page != m_current;
    // Sent before the switch, while Home is still the current tab.
    if (tabChanged && m_current == ChromeRules::kHome) emit homeBecameHidden();
    if (!tabChanged) {
        if (m_routeDepth[page] > 1) emit popTabToRootRequested(page);
    } else {
        switchTo(page, true);
        drive(shouldShowChrome(), false);
    }
    if (page == ChromeRules::kDiscover || page == ChromeRules::kDevice || page == ChromeRules::kSearch) emit tabBecameVisible(page);
    // Must follow switchTo, because notifyHomeVisible stays silent until Home is current.
    if (page == ChromeRules::kHome && tabChanged) notifyHomeVisible();
}

// Marks the tab as visited without switching to it, so a later tap finds that already done.
void MainTabController::prepareTab(int position) {
    const QList<int> visible = visibleTabs();
    if (position < 0 || position >= visible.size()) return;
    const int page = visible[position];
    if (m_visited[page]) return;
    m_visited[page] = true;
    emit visitedTabsChanged();
}

// Takes a page, not a position as tabTap does, and for the current tab only brings the chrome
// back.
void MainTabController::showExistingTab(int page) {
    if (page < 0 || page >= kTabs) return;
    if (page == m_current) {
        revealBottomChrome();
        return;
    }
    if (m_current == ChromeRules::kHome) emit homeBecameHidden();
    switchTo(page, true);
    drive(shouldShowChrome(), false);
    if (page == ChromeRules::kHome) notifyHomeVisible();
    else if (page != ChromeRules::kSettings) emit tabBecameVisible(page);
}

void MainTabController::systemBack(bool nestedNavigatorPopped) {
    // Signals sent below may lead back here; the flag lets one back press act only once.
    if (m_handlingBack) return;
    m_handlingBack = true;
    if (!nestedNavigatorPopped) {
        // Another tab goes to Home first. Only a press on Home itself looks for a hidden tab bar
        // to reveal.
        if (m_current != ChromeRules::kHome) {
            switchTo(ChromeRules::kHome, false);
            revealBottomChrome();
            notifyHomeVisible();
        } else if (shouldRevealBottomChrome()) {
            revealBottomChrome();
        }
    }
    m_handlingBack = false;
}

bool MainTabController::shouldRevealBottomChrome() const { return ChromeRules::shouldReveal(situation(), m_t); }

void MainTabController::revealBottomChrome() {
    if (ChromeRules::anyPopup(situation()) || m_behavior[m_current] == BottomBarBehavior::Hidden) return;
    m_lastDirection = Direction::Idle;
    if (m_behavior[m_current] == BottomBarBehavior::HideOnScroll && !m_scrollVisible[m_current]) {
        // The flag is set before the drive so that shouldShowChrome agrees with the target;
        // otherwise a later drive would hide the bar again.
        m_scrollVisible[m_current] = true;
        emit changed();
    }
    drive(true, true);
}

void MainTabController::notifyHomeVisible() {
    // A page open above Home's first one still covers it, so nothing is announced then.
    if (m_current == ChromeRules::kHome && m_routeDepth[ChromeRules::kHome] <= 1) emit homeBecameVisible();
}

void MainTabController::drive(bool show, bool animated) {
    const double target = show ? 1.0 : 0.0;
    if (std::abs(m_t - target) < 0.001) return;
    // A running animation must stop first, or it would go on moving t against the new target.
    emit chromeAnimationStopRequested();
    if (!animated) {
        setChromeValue(target);
        return;
    }
    // The time depends on the distance left: showing from 0.5 asks for 1.0 in 150 ms.
    emit chromeDriveRequested(target, ChromeRules::driveDurationMs(m_t, show));
}

// With this object as context, the call is dropped if the controller is gone before the event loop
// reaches it.
void MainTabController::ensureCurrentTabVisible() {
    // Checked again after the turn: the state may have flipped back.
    QTimer::singleShot(0, this, [this] {
        if (visibleTabs().contains(m_current)) return;
        switchTo(ChromeRules::kHome, true);
        drive(shouldShowChrome(), false);
    });
}

// ---- route reports ----------------------------------------------------------

void MainTabController::tabRouteDepthChanged(int page, int change) {
    if (page < 0 || page >= kTabs) return;
    if (page == ChromeRules::kHome && change > 0) emit homeBecameHidden();
    // A pushed page starts with the chrome visible while the flag of the page below waits on the
    // stack. If that flag was false, the pop makes it false again.
    if (change > 0) {
        m_scrollVisibleStack[page].append(m_scrollVisible[page]);
        m_scrollVisible[page] = true;
    } else if (change < 0 && !m_scrollVisibleStack[page].isEmpty()) {
        m_scrollVisible[page] = m_scrollVisibleStack[page].takeLast();
    }
    // The first page always counts, so a surplus pop at depth 1 leaves 1 and the next push gives
    // 2.
    m_routeDepth[page] = std::max(1, m_routeDepth[page] + change);
    emit changed();
}

void MainTabController::tabPopupDepthChanged(int page, int change) {
    if (page < 0 || page >= kTabs) return;
    // A close without a matching open stays at 0 instead of cancelling out the next popup.
    m_popupDepth[page] = std::max(0, m_popupDepth[page] + change);
    emit changed();
}

void MainTabController::tabBottomBarBehaviorChanged(int page, int behavior) {
    if (page < 0 || page >= kTabs) return;
    // Stored for a background tab too, but only the current tab moves the chrome; the others take
    // effect when they are switched to.
    m_behavior[page] = behavior;
    emit changed();
    if (page == m_current) {
        m_lastDirection = Direction::Idle;
        drive(shouldShowChrome(), true);
    }
}

void MainTabController::tabPagePopped(int page, bool landedOnFirst) {
    // notifyHomeVisible reads the route depth again, so the pop must have reached
    // tabRouteDepthChanged before this.
    if (page == m_current && page == ChromeRules::kHome && landedOnFirst) notifyHomeVisible();
}

// ---- scrolling --------------------------------------------------------------

bool MainTabController::acceptsScroll(int page) const {
    // Background tabs may still report scrolling, for instance while they come to rest, and must
    // not move the chrome of the tab on screen.
    return page == m_current && m_behavior[page] == BottomBarBehavior::HideOnScroll && tabBarMounted() &&
           !ChromeRules::anyPopup(situation());
}

void MainTabController::userScroll(int page, int direction) {
    if (!acceptsScroll(page) || direction == 0) return;
    // Direction 1 is Forward, which favours showing the bar; any other value except 0 is Reverse.
    m_lastDirection = direction == 1 ? Direction::Forward : Direction::Reverse;
}

void MainTabController::scrollUpdate(int page, double delta, bool outOfRange) {
    if (!acceptsScroll(page) || delta == 0 || outOfRange) return;
    m_lastDirection = delta > 0 ? Direction::Reverse : Direction::Forward;
    // From t = 1 a delta of 24 gives 0.75. Ending there after Reverse still shows the bar, as 0.75
    // reaches the 0.72 needed.
    const double next = ChromeRules::tAfterScroll(m_t, delta);
    if (std::abs(next - m_t) < 0.001) return;
    emit chromeAnimationStopRequested();
    setChromeValue(next);
}

void MainTabController::scrollEnd(int page) {
    if (!acceptsScroll(page)) return;
    // The direction must be read before it is cleared, since it chooses the threshold.
    const bool show = ChromeRules::settleShows(m_t, m_lastDirection);
    m_lastDirection = Direction::Idle;
    setScrollVisible(show);
}

void MainTabController::scrollMetrics(int page, bool canScroll) {
    // A page too short to scroll could never bring a hidden bar back by scrolling, so the bar is
    // shown for it.
    if (page != m_current || m_behavior[page] != BottomBarBehavior::HideOnScroll || canScroll || !tabBarMounted())
        return;
    m_lastDirection = Direction::Idle;
    if (m_scrollVisible[page] && m_t >= ChromeRules::kSettledAt) return;
    setScrollVisible(true);
}

void MainTabController::setScrollVisible(bool visible) {
    if (m_scrollVisible[m_current] != visible) {
        m_scrollVisible[m_current] = visible;
        emit changed();
    }
    // Runs even if the flag is unchanged, because a scroll can leave t between its ends: with the
    // flag true and t at 0.8 the bar still has to finish its way.
    drive(visible, true);
}

// ---- devices ----------------------------------------------------------------

void MainTabController::deviceStateChanged(bool networkConnected, bool dacConnected, bool transitionInProgress,
                                           const std::optional<DeviceEndpointIdentity>& identity) {
    // Taken before the new state is stored, so that the check below reacts only when Search has
    // just disappeared.
    const bool wasSearchHidden = searchHidden();
    m_networkConnected = networkConnected;
    m_dacConnected = dacConnected;
    m_transitionInProgress = transitionInProgress;
    m_identity = identity;
    emit changed();
    if (!wasSearchHidden && searchHidden() && m_current == ChromeRules::kSearch) ensureCurrentTabVisible();

    if (anyConnected()) {
        const bool reconnected = !m_wasAnyDeviceConnected;
        m_wasAnyDeviceConnected = true;
        // A device that returns before the loss is confirmed causes no redirect.
        stopConfirmTimer();
        if (identity && m_lastIdentity && identity->isDifferentDeviceFrom(m_lastIdentity)) {
            // Stored before the handler runs, as its log line prints the new identity.
            m_lastIdentity = identity;
            handleDeviceSwitched();
        } else if (identity) {
            m_lastIdentity = m_lastIdentity ? m_lastIdentity->updateWith(identity->sn()) : *identity;
        }
        if (reconnected) {
            qCDebug(lcUi).noquote() << "[MainTabView] device connected again";
            m_scrollVisible[ChromeRules::kDevice] = true;
            m_lastDirection = Direction::Idle;
            emit changed();
        }
        drive(shouldShowChrome(), false);
        return;
    }
    // One timer at a time, and none once the loss is confirmed, until some device has been
    // connected again. The 0 ms delay puts the check after the current report.
    if (m_wasAnyDeviceConnected && !m_disconnectConfirm) {
        m_disconnectConfirm = m_clock.createTimer(this).release();
        m_disconnectConfirm->setSingleShot(true);
        connect(m_disconnectConfirm, &ClockTimer::timeout, this, &MainTabController::confirmDisconnected);
        m_disconnectConfirm->start(0);
    }
}

void MainTabController::stopConfirmTimer() {
    if (!m_disconnectConfirm) return;
    m_disconnectConfirm->stop();
    // confirmDisconnected calls this from the timer's own timeout, where deleting the timer
    // directly would destroy it during its signal.
    m_disconnectConfirm->deleteLater();
    m_disconnectConfirm = nullptr;
}

void MainTabController::confirmDisconnected() {
    if (anyConnected()) {
        stopConfirmTimer();
        m_wasAnyDeviceConnected = true;
        return;
    }
    if (m_transitionInProgress) {
        // The timer is single-shot, so it is started again every second until the transition ends
        // or a device connects.
        m_disconnectConfirm->start(1000);  // look again while the connect or switch runs
        return;
    }
    stopConfirmTimer();
    // Cleared so that the next connection counts as a reconnect and further reports without a
    // device start no new timer.
    m_wasAnyDeviceConnected = false;
    redirectToDeviceTab();
}

void MainTabController::redirectToDeviceTab() {
    qCDebug(lcUi).noquote() << "[MainTabView] every device lost, showing the Device tab";
    emit closeRootOverlaysRequested();
    // Also runs when Device is current but not yet marked as visited, because switchTo does the
    // marking.
    if (m_current != ChromeRules::kDevice || !m_visited[ChromeRules::kDevice]) switchTo(ChromeRules::kDevice, true);
    emit popAllTabsToRootRequested();
    drive(shouldShowChrome(), false);
    emit tabBecameVisible(ChromeRules::kDevice);
    emit redirectedToDeviceTab();
}

// Closes overlays and pops the tabs to their roots, but the current tab stays selected, unlike
// after a loss.
void MainTabController::handleDeviceSwitched() {
    qCDebug(lcUi).noquote() << "[MainTabView] device switched to" << (m_lastIdentity ? m_lastIdentity->toString() : QString());
    emit closeRootOverlaysRequested();
    emit popAllTabsToRootRequested();
    emit deviceSwitched();
}

QVariantList MainTabController::visibleTabsForQml() const {
    QVariantList out;
    for (int page : visibleTabs()) out << page;
    return out;
}

// Gives one bool per tab in page order, so the index is the page and not the position in the bar.
QVariantList MainTabController::visitedTabsForQml() const {
    QVariantList out;
    for (bool v : m_visited) out << v;
    return out;
}

void MainTabController::setTabObserver(int page, TabRouteDepthObserver* observer) {
    if (page >= 0 && page < kTabs) m_tabObservers[page] = observer;
}

QVariant MainTabController::tabStreamingEntry(int page) const {
    // An unknown page or a tab without an observer gives an invalid variant, which entryKey turns
    // into an empty key.
    if (page < 0 || page >= kTabs || !m_tabObservers[page]) return {};
    return m_tabObservers[page]->topEntry();
}

namespace {
// An entry as the routes carry it: QML hands numbers over as doubles, a service's package stays text.
QVariant mainTabStreamingEntry(const QVariant& entry) {
    if (!entry.isValid() || entry.isNull()) return {};
    bool ok = false;
    const int index = entry.toInt(&ok);
    // The double 3.0 becomes the int 3, while text that is no number stays text.
    return ok ? QVariant(index) : QVariant(entry.toString());
}

// Compares entries as text, so 3.0 from QML and 3 from a route share the key "3". An invalid or
// null entry gives an empty key, which means no entry.
QString entryKey(const QVariant& entry) { return mainTabStreamingEntry(entry).toString(); }
}  // namespace

// Looks only at the Discover tab, and only if its top entry has the same key; a different entry on
// top counts as not found.
QObject* MainTabController::existingStreamingHome(const QVariant& entry) const {
    const QString key = entryKey(entry);
    const auto& discover = m_tabObservers[ChromeRules::kDiscover];
    if (key.isEmpty() || !discover || entryKey(discover->topEntry()) != key) return nullptr;
    return discover->streamingHomeRoute(mainTabStreamingEntry(entry));
}

int MainTabController::existingStreamingEntryTab(const QVariant& entry) const {
    return existingStreamingHome(entry) ? ChromeRules::kDiscover : -1;
}

// The result tells the caller whether a tab was shown; on false nothing has changed.
bool MainTabController::showExistingStreamingEntry(const QVariant& entry) {
    const int page = existingStreamingEntryTab(entry);
    if (page < 0) return false;
    showExistingTab(page);
    return true;
}

void MainTabController::bumpStreamingHomeReset(const QVariant& entry) {
    const QString key = entryKey(entry);
    if (key.isEmpty()) return;
    // A new map, so whoever holds the old one sees a change.
    QVariantMap next = m_streamingHomeResetVersions;
    // A key not stored yet reads as 0, so its first bump gives 1.
    next.insert(key, next.value(key).toInt() + 1);
    m_streamingHomeResetVersions = next;
    emit streamingChanged();
}

int MainTabController::streamingHomeResetVersion(const QVariant& entry) const {
    return m_streamingHomeResetVersions.value(entryKey(entry)).toInt();
}

void MainTabController::setPlayerStreamingOverlayActive(bool active) {
    if (active == m_playerStreamingOverlayActive) return;
    m_playerStreamingOverlayActive = active;
    emit streamingChanged();
}

void MainTabController::notePlayerStreamingOverlayEntry(QQuickItem* navigator) {
    m_overlayNavigator = navigator;
    // The depth at the hand-over is the mark popsInsidePlayerStreamingOverlay measures against.
    // Noted at 2, a navigator at depth 3 pops inside the service, and at 2 it does not.
    m_overlayEntryDepth = navigator ? navigator->property("depth").toInt() : 0;
}

bool MainTabController::popsInsidePlayerStreamingOverlay(QQuickItem* navigator) const {
    return m_playerStreamingOverlayActive && navigator && navigator == m_overlayNavigator &&
           navigator->property("depth").toInt() > m_overlayEntryDepth;
}

bool MainTabController::closePlayerStreamingOverlay() {
    if (!m_playerStreamingOverlayActive) return false;
    // Only asks for the closing: the active flag stays set until setPlayerStreamingOverlayActive
    // clears it.
    emit closePlayerStreamingOverlayRequested();
    return true;
}

// Like prepareTab but by page, so it can also mark a tab that the bar does not show.
void MainTabController::ensureVisited(int page) {
    if (page < 0 || page >= kTabs || m_visited[page]) return;
    m_visited[page] = true;
    emit visitedTabsChanged();
}
#include "moc_main_tab_controller.cpp"
