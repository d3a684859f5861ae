#pragma once
#include "app_export.h"
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <qqmlregistration.h>

class QQuickWindow;

// Tab and Backtab through the controls of `scope` in reading order: line by
// line from the top, each line from its leading edge (the right one when
// `mirrored`), whatever order the scope's columns build them in. A grid laid
// out column by column (two columns of recent plays, strips of songs in
// columns of three) is otherwise walked down each column in turn. Past the
// scope's last control (or before its first) Tab goes on as the window's
// chain goes. A scope that scrolls brings the stop Tab moved to into sight.
class APP_EXPORT FocusReadingOrder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* scope READ scope WRITE setScope NOTIFY scopeChanged)
    Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored NOTIFY mirroredChanged)

public:
    explicit FocusReadingOrder(QObject* parent = nullptr);
    ~FocusReadingOrder() override;

    QQuickItem* scope() const { return m_scope; }
    void setScope(QQuickItem* scope);
    bool mirrored() const { return m_mirrored; }
    void setMirrored(bool mirrored);

    // The Tab stops inside `scope` as the window's chain holds them.
    static QList<QQuickItem*> chainStops(QQuickItem* scope);
    // The same stops in reading order.
    static QList<QQuickItem*> readingOrder(QQuickItem* scope, bool mirrored);
    // Where Tab (`forward`) or Backtab goes from `focused`, a stop inside `scope`; null when
    // `focused` is none of its stops.
    static QQuickItem* next(QQuickItem* scope, const QQuickItem* focused, bool forward, bool mirrored);

signals:
    void scopeChanged();
    void mirroredChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchWindow(QQuickWindow* window);

    QPointer<QQuickItem> m_scope;
    QPointer<QQuickWindow> m_window;
    bool m_mirrored = false;
};
