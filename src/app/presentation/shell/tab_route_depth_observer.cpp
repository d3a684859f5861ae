/*
 * Mirrors one navigator's stack from its push, pop, remove and replace callbacks and turns each
 * into change signals. Pushing a popup only adds it to m_routes and raises the popup depth, so the
 * page beneath stays the top page. A page without a streaming entry of its own inherits one on
 * arrival; the result is stored per route, so a pop can report the entry of the page it lands on
 * without walking the stack.
 */
#include "presentation/shell/tab_route_depth_observer.h"
#include "presentation/navigation/bottom_bar_behavior.h"
#include "presentation/navigation/root_popup_route_provider.h"

// Null is no popup, and a popup route that keeps the bottom chrome is treated as a page, so it
// changes the page depth instead.
bool TabRouteDepthObserver::isPopup(const QObject* route) {
    return route && route->property("isPopupRoute").toBool() &&
           !RootPopupRouteProvider::popupRouteKeepsBottomChrome(route);
}

int TabRouteDepthObserver::behaviorOf(const QObject* route) {
    if (route && route->property("isAppPageRoute").toBool()) return route->property("bottomBarBehavior").toInt();
    return BottomBarBehavior::HideOnScroll;
}

QVariant TabRouteDepthObserver::ownEntry(const QObject* route) {
    const QVariant entry = route ? route->property("streamingEntry") : QVariant();
    // QML hands numbers over as doubles, compared as their index; a service's package stays text.
    if (!entry.isValid() || entry.isNull()) return {};
    bool ok = false;
    // Text made of digits converts too, so "3" and 3.0 both end as the integer 3.
    const int index = entry.toInt(&ok);
    return ok ? QVariant(index) : entry;
}

void TabRouteDepthObserver::didPush(QObject* route, QObject* previousRoute) {
    m_routes.append(route);
    if (isPopup(route)) {
        emit popupDepthChanged(+1);
        return;
    }
    // The first page has no previous route and is not counted: pushing three pages reports +1
    // twice.
    if (previousRoute) emit routeDepthChanged(+1);
    QVariant entry = ownEntry(route);
    // Has to read m_topRoute before it moves to the new route below.
    if (!entry.isValid() && m_topRoute) entry = m_routeStreamingEntries.value(m_topRoute);
    m_routeStreamingEntries.insert(route, entry);
    m_topRoute = route;
    emit bottomBarBehaviorChanged(behaviorOf(route));
    emit streamingEntryChanged(entry);
}

void TabRouteDepthObserver::didPop(QObject* route, QObject* previousRoute) {
    m_routes.removeAll(route);
    if (isPopup(route)) {
        emit popupDepthChanged(-1);
        return;
    }
    emit routeDepthChanged(-1);
    // The map is keyed by raw address, so a leftover entry could be picked up by a later route
    // allocated at the same place.
    m_routeStreamingEntries.remove(route);
    m_topRoute = previousRoute;
    emit bottomBarBehaviorChanged(behaviorOf(previousRoute));
    emit streamingEntryChanged(previousRoute ? m_routeStreamingEntries.value(previousRoute) : QVariant());
    emit pagePopped(previousRoute && previousRoute == firstRoute());
}

void TabRouteDepthObserver::didRemove(QObject* route, QObject* previousRoute) {
    m_routes.removeAll(route);
    if (isPopup(route)) {
        emit popupDepthChanged(-1);
        return;
    }
    if (previousRoute) emit routeDepthChanged(-1);
    m_routeStreamingEntries.remove(route);
    // Removing a page further down leaves the top page and its entry alone.
    if (m_topRoute == route) {
        m_topRoute = previousRoute;
        emit streamingEntryChanged(previousRoute ? m_routeStreamingEntries.value(previousRoute) : QVariant());
    }
    emit bottomBarBehaviorChanged(behaviorOf(previousRoute));
}

void TabRouteDepthObserver::didReplace(QObject* newRoute, QObject* oldRoute) {
    const qsizetype at = oldRoute ? m_routes.indexOf(oldRoute) : -1;
    // Taking over the old slot keeps the order routesAbove() relies on; an unknown old route puts
    // the new one on top.
    if (at >= 0) m_routes[at] = newRoute;
    else m_routes.append(newRoute);
    if (isPopup(oldRoute)) emit popupDepthChanged(-1);
    if (isPopup(newRoute)) {
        emit popupDepthChanged(+1);
        return;
    }
    QVariant entry = ownEntry(newRoute);
    // The new page's own entry wins, then the replaced page's, then the top page's; the old entry
    // must be read before it is removed below.
    if (!entry.isValid() && oldRoute) entry = m_routeStreamingEntries.value(oldRoute);
    if (!entry.isValid() && m_topRoute) entry = m_routeStreamingEntries.value(m_topRoute);
    m_routeStreamingEntries.insert(newRoute, entry);
    const bool wasTop = !oldRoute || m_topRoute == oldRoute;
    if (oldRoute) m_routeStreamingEntries.remove(oldRoute);
    if (wasTop) {
        m_topRoute = newRoute;
        emit streamingEntryChanged(entry);
    }
    emit bottomBarBehaviorChanged(behaviorOf(newRoute));
}

QList<QObject*> TabRouteDepthObserver::routesAbove(QObject* route) const {
    QList<QObject*> out;
    const qsizetype at = m_routes.indexOf(route);
    if (at < 0) return out;
    for (qsizetype i = at + 1; i < m_routes.size(); ++i) out << m_routes[i];
    return out;
}

QObject* TabRouteDepthObserver::firstRoute() const { return m_routes.isEmpty() ? nullptr : m_routes.first().data(); }

QObject* TabRouteDepthObserver::streamingHomeRoute(const QVariant& entry) const {
    // A page that merely inherited the entry does not match, and an invalid `entry` finds nothing.
    for (const auto& route : m_routes)
        if (route && !isPopup(route) && ownEntry(route).isValid() && ownEntry(route) == entry) return route;
    return nullptr;
}
#include "moc_tab_route_depth_observer.cpp"
