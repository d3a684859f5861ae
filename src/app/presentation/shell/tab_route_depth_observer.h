#pragma once
#include "app_export.h"
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <qqmlregistration.h>

// Watches one tab navigator and reports, for that tab, page depth, popup
// depth, the top page's bottom-bar behaviour and streaming entry, and pops.
// Routes are the navigator's items: a route is a popup when its
// `isPopupRoute` is true and it does not keep the bottom chrome.
class APP_EXPORT TabRouteDepthObserver : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    Q_INVOKABLE void didPush(QObject* route, QObject* previousRoute);
    Q_INVOKABLE void didPop(QObject* route, QObject* previousRoute);
    Q_INVOKABLE void didRemove(QObject* route, QObject* previousRoute);
    Q_INVOKABLE void didReplace(QObject* newRoute, QObject* oldRoute);

    Q_INVOKABLE QList<QObject*> routesAbove(QObject* route) const;
    Q_INVOKABLE QObject* firstRoute() const;
    // The lowest page whose own streaming entry is `entry`, or null.
    Q_INVOKABLE QObject* streamingHomeRoute(const QVariant& entry) const;
    // The streaming entry of the page on top (inherited from below), or invalid.
    QVariant topEntry() const { return m_topRoute ? m_routeStreamingEntries.value(m_topRoute) : QVariant(); }
    QObject* topRoute() const { return m_topRoute; }

    static bool isPopup(const QObject* route);
    static int behaviorOf(const QObject* route);

signals:
    void routeDepthChanged(int change);
    void popupDepthChanged(int change);
    void bottomBarBehaviorChanged(int behavior);
    void streamingEntryChanged(const QVariant& entry);
    void pagePopped(bool landedOnFirst);

private:
    static QVariant ownEntry(const QObject* route);

    QList<QPointer<QObject>> m_routes;
    QHash<const QObject*, QVariant> m_routeStreamingEntries;
    QPointer<QObject> m_topRoute;
};
