#include "presentation/shell/bottom_chrome_scope.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/shell/bottom_chrome_rules.h"
#include "presentation/shell/main_tab_controller.h"
#include <QJSEngine>
#include <QQuickItem>
#include <cmath>

void BottomChromeScope::setSuppressInlineMiniPlayers(bool suppress) {
    if (suppress == m_suppress) return;
    m_suppress = suppress;
    emit suppressInlineMiniPlayersChanged();
    emit listEndRoomChanged();
}

void BottomChromeScope::setShowsBottomNavigation(bool shows) {
    if (shows == m_showsBottomNavigation) return;
    m_showsBottomNavigation = shows;
    emit showsBottomNavigationChanged();
}

// While a sheet or dialog is open the chrome steps away, but the page behind it
// keeps its lane and end room: its rows neither widen nor jump under the modal.
bool BottomChromeScope::heldByPopup() const {
    return m_tabs && (m_tabs->rootPopupCount() > 0 || m_tabs->popupDepth(m_tabs->currentIndex()) > 0);
}

void BottomChromeScope::setContentBottomInset(double inset) {
    m_requestedInset = inset;
    if (heldByPopup()) return;
    // A NaN never equals itself, so it always counts as a change.
    if (inset == m_contentBottomInset && !std::isnan(inset)) return;
    m_contentBottomInset = inset;
    emit contentBottomInsetChanged();
    emit listEndRoomChanged();
    updateFootRoom();
}

// The volume button's slot stands this far above the bar, beyond the inset's share of it.
void BottomChromeScope::updateFootRoom() {
    constexpr double kVolumeButtonGap = 6;
    const double room = m_contentBottomInset + (m_trailingLane > 0 ? kVolumeButtonGap : 0);
    if (room == m_footRoom) return;
    m_footRoom = room;
    emit footRoomChanged();
}

// A page whose own mini player the shell leaves empty keeps no room for it.
double BottomChromeScope::listEndRoom() const { return BottomChromeRules::listEndRoom(m_contentBottomInset, !m_suppress); }
double BottomChromeScope::listEndRoomFor(double ownRoom) const {
    return BottomChromeRules::listEndRoomOr(m_contentBottomInset, !m_suppress, ownRoom);
}
QJSValue BottomChromeScope::listEndRoomOr() const {
    if (m_endRoomOr.isCallable()) return m_endRoomOr;
    QJSEngine* engine = qjsEngine(this);
    if (!engine) return {};
    auto* self = const_cast<BottomChromeScope*>(this);
    // The shell owns its scopes: the function's hold on this one never lets the engine collect it.
    QJSEngine::setObjectOwnership(self, QJSEngine::CppOwnership);
    m_endRoomOr = engine->evaluate(QStringLiteral("(function (scope) { return function (own) { return scope.listEndRoomFor(own) } })"))
                      .call({engine->newQObject(self)});
    return m_endRoomOr;
}

// The tab state changes on every frame of the tab bar's slide; the lane only when the button comes or goes.
void BottomChromeScope::updateTrailingLane() {
    if (heldByPopup()) return;
    if (m_requestedInset != m_contentBottomInset) setContentBottomInset(m_requestedInset);
    const double lane = BottomChromeRules::trailingLane(m_tabs ? m_tabs->homeVolumeOverlayHeight() : 0);
    if (lane == m_trailingLane) return;
    m_trailingLane = lane;
    emit trailingLaneChanged();
    updateFootRoom();
}

BottomChromeScope* BottomChromeScope::find(QQuickItem* item) {
    for (QQuickItem* it = item; it; it = it->parentItem())
        if (auto* scope = qobject_cast<BottomChromeScope*>(it->property("bottomChromeScope").value<QObject*>()))
            return scope;
    return nullptr;
}

void BottomChromeScope::setTabs(MainTabController* tabs) {
    if (m_tabs == tabs) return;
    disconnect(m_tabsChanges);
    m_tabs = tabs;
    if (m_tabs) m_tabsChanges = connect(m_tabs, &MainTabController::changed, this, &BottomChromeScope::updateTrailingLane);
    emit tabsChanged();
    updateTrailingLane();
}

bool BottomChromeScope::showExistingStreamingEntryOf(const QVariant& entry) {
    return m_tabs && m_tabs->showExistingStreamingEntry(entry);
}

int BottomChromeScope::streamingHomeResetVersionOf(const QVariant& entry) const {
    return m_tabs ? m_tabs->streamingHomeResetVersion(entry) : 0;
}

void BottomChromeScope::closePlayerStreamingOverlayOrPop(QQuickItem* page) {
    QQuickItem* navigator = AppNavigator::nearestNavigator(page);
    // Only the service's entry page leaves the hand-over; a page opened inside it pops back to the one before.
    const bool inside = m_tabs && m_tabs->popsInsidePlayerStreamingOverlay(navigator);
    if (!inside && m_tabs && m_tabs->closePlayerStreamingOverlay()) return;
    AppNavigator::maybePopNestedNavigator(navigator);
}
#include "moc_bottom_chrome_scope.cpp"
