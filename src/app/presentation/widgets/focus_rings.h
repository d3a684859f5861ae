#pragma once
#include "app_export.h"
#include <QHash>
#include <QObject>
#include <QPointer>

class QQmlComponent;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;

// Every control the keyboard reaches in a window draws the app's one focus
// ring (FocusRing.qml): a control without a ring of its own is given one the
// first time it takes the focus, before the next frame is drawn. The ring
// itself shows only for Tab and Backtab, and brings its control into view;
// a control Tab reaches under the shell's bottom bar, over which the pages
// run on, is scrolled clear of the bar as well.
class APP_EXPORT FocusRings : public QObject {
public:
    explicit FocusRings(QObject* parent = nullptr);
    ~FocusRings() override;

    void watch(QQuickWindow* window);

    // Whether `item` is a control that draws the ring when focused: a button,
    // a field or any other of the style's controls.
    static bool takesRing(const QQuickItem* item);
    // Whether a ring already stands on `item` (its own, or one given before).
    static bool hasRing(const QQuickItem* item);

private:
    void focusMoved();
    void scrollClearOfBottomBar(QQuickItem* item);
    QQmlComponent* ringComponent(QQmlEngine* engine);

    QPointer<QQuickWindow> m_window;
    QHash<QQmlEngine*, QQmlComponent*> m_components;
};
