#pragma once
#include "app_export.h"
#include "presentation/navigation/app_route_motion.h"
#include "presentation/widgets/focus_rings.h"
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantMap>
#include <qqmlregistration.h>

class Clock;
class ClockTimer;
class QJSEngine;
class QQuickWindow;
class QQmlEngine;
class StreamingServiceRegistry;

// Opens every page that is not a tab's root. A navigator is an
// `AppStackView` (QML); this decides where a page goes, how it moves and
// whether a push is refused because the navigator is still in transition,
// then asks the navigator to do it.
class APP_EXPORT AppNavigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QQuickItem* rootNavigator READ rootNavigator WRITE setRootNavigator NOTIFY rootNavigatorChanged)

public:
    // `streaming`: the services whose pages are marked with their entry; none: no page is.
    explicit AppNavigator(Clock& clock, const StreamingServiceRegistry* streaming = nullptr, QObject* parent = nullptr);
    ~AppNavigator() override;
    static AppNavigator* create(QQmlEngine*, QJSEngine*);

    QQuickItem* rootNavigator() const;
    void setRootNavigator(QQuickItem* navigator);

    // `page`: a route name of the route table, a URL or a Component.
    // `options`: chrome, motion, bottomBarBehavior, settings {name,
    // arguments}, rootNavigator, properties (given to the page). A service's
    // page takes its bottom bar from its kind, not from its opener
    // (AppRouteRules::bottomBarBehaviorOf).
    // Answers the route (whose finished(result) carries the page's result),
    // or null when the push was refused.
    Q_INVOKABLE QObject* push(QQuickItem* context, const QVariant& page, const QVariantMap& options = {});
    // Pops the given navigator's top route when it can; the shell's back key.
    Q_INVOKABLE static bool maybePopNestedNavigator(QQuickItem* navigator);
    // Closes exactly `route` and nothing above it; false when it is gone.
    Q_INVOKABLE bool dismissRouteExactly(QQuickItem* navigator, QObject* route, const QVariant& result = {});
    // A screen's page, or the placeholder page while it is not built yet.
    Q_INVOKABLE static QUrl pageUrlFor(const QString& routeName);
    // The built page or sheet of a route, or an empty URL while it is a placeholder.
    Q_INVOKABLE static QUrl builtUrlFor(const QString& routeName);
    // What the window loads once: the streaming services' window-wide sheets.
    Q_INVOKABLE static QStringList windowLayerUrls();
    // The navigator `context` sits in, or null.
    Q_INVOKABLE static QQuickItem* nearestNavigator(QQuickItem* context);
    // Whether the window's keyboard focus is on `route` or inside it.
    Q_INVOKABLE static bool holdsKeyboard(const QQuickItem* route);
    // The keyboard back to `opener`, the control that held it as a page opened, once that page
    // has closed: the next Tab goes on from there. Ringed again when Tab or a shortcut had put
    // it there. False when the opener is gone, hidden or disabled.
    Q_INVOKABLE static bool handFocusBack(QQuickItem* opener, bool ringed);

    // Whether `item` lies on a page another page covers (drawn while that one slides in, but
    // out of the user's reach): a page under a navigator's front item.
    static bool isCovered(const QQuickItem* item);

    // The per-navigator push lock: false while `navigator` is in transition.
    bool tryLockTransition(QObject* navigator, AppRouteMotion::Value motion);
    bool isTransitionLocked(const QObject* navigator) const;

signals:
    void rootNavigatorChanged();
    // `navigator` takes pushes again.
    void transitionUnlocked(QObject* navigator);

protected:
    // Escape, the back key and the mouse's back button anywhere in the root
    // navigator's window, before any item or popup sees them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void unlock(QObject* navigator);
    void watchWindow(QQuickWindow* window);

    Clock& m_clock;
    const StreamingServiceRegistry* m_streaming;
    QPointer<QQuickItem> m_rootNavigator;
    QPointF m_pointer;  // where the mouse last moved in the watched window
    QPointer<QQuickWindow> m_watchedWindow;
    FocusRings m_focusRings;  // the root window's controls ring under Tab
    // _transitionLockedNavigators: each entry lives for its timer.
    QHash<const QObject*, ClockTimer*> m_transitionLockedNavigators;
};
