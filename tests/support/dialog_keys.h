#pragma once
#include <QObject>
#include <QPointer>
#include <QStringList>

class QQuickItem;
class QQuickWindow;

// The keyboard over an open modal dialog or sheet: the popup holds the focus,
// and no key it is given reaches the page behind it.
namespace DialogKeys {

// The item a popup (Popup, Dialog, Drawer) draws in, or null.
QQuickItem* frameOf(QObject* popup);

// Empty when the window's active focus lies inside `popup`, else where it is.
QString focusOutside(QQuickWindow* window, QObject* popup);

// While alive, notes each key press delivered to an item that is neither
// inside `popup` nor one of the items it stands on (the overlay, the window's
// root): a key the page behind was given.
class BehindWatch : public QObject {
public:
    BehindWatch(QQuickWindow* window, QObject* popup);
    ~BehindWatch() override;
    QStringList reached() const { return m_reached; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_frame;
    QStringList m_reached;
};

// Presses `key` on the window with `popup` open: what went wrong, one line each
// (the page behind was given the key; the focus left a popup that stays open).
QStringList press(QQuickWindow* window, QObject* popup, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

}  // namespace DialogKeys
