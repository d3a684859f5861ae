/*
 * Follows the window its attachee is in and keeps one flag telling whether that window can be
 * seen. follow() moves the event filter and the visibility connection from the old window to the
 * new, then refresh() recomputes the flag and signals only a change.
 */
#include "presentation/widgets/window_exposure.h"
#include <QEvent>
#include <QQuickItem>
#include <QQuickWindow>

WindowExposure::WindowExposure(QObject* attachee) : QObject(attachee) {
    if (auto* item = qobject_cast<QQuickItem*>(attachee)) {
        connect(item, &QQuickItem::windowChanged, this, [this](QQuickWindow* window) { follow(window); });
        follow(item->window());
    } else {
        // An attachee that is neither an item nor a window leaves the window null, and the flag
        // stays false.
        follow(qobject_cast<QWindow*>(attachee));
    }
}

void WindowExposure::follow(QWindow* window) {
    if (m_window == window) return;
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_window, nullptr, this, nullptr);
    }
    m_window = window;
    if (m_window) {
        m_window->installEventFilter(this);
        connect(m_window, &QWindow::visibilityChanged, this, &WindowExposure::refresh);
    }
    refresh();
}

bool WindowExposure::eventFilter(QObject* watched, QEvent* event) {
    // The platform sets isExposed() before the event is delivered.
    if (watched == m_window && (event->type() == QEvent::Expose || event->type() == QEvent::Hide))
        refresh();
    // The event is only observed; returning true would keep it from the window.
    return false;
}

void WindowExposure::refresh() {
    const bool exposed = m_window && m_window->isVisible() && m_window->isExposed()
                         && m_window->visibility() != QWindow::Minimized;
    if (exposed == m_exposed) return;
    m_exposed = exposed;
    emit exposedChanged();
}
#include "moc_window_exposure.cpp"
