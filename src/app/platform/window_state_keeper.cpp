/*
 * Remembers a window's last normal geometry as it moves and resizes, and writes it with the
 * maximised flag to the preference store. track() must come first, since save() does nothing
 * without a window and a valid geometry. Closing and quitting may both save.
 */
#include "platform/window_state_keeper.h"
#include "platform/preferences_plugin.h"
#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

WindowStateKeeper::WindowStateKeeper(PreferencesPlugin& store, QObject* parent) : QObject(parent), m_store(store) {
    connect(qApp, &QCoreApplication::aboutToQuit, this, &WindowStateKeeper::save);
}

void WindowStateKeeper::track(QWindow* window, const QRect& restored) {
    if (m_window) m_window->removeEventFilter(this);
    m_window = window;
    if (!window) return;
    window->installEventFilter(this);
    // A window opened maximised would report its maximised size here, so the stored geometry wins
    // when there is one.
    m_normalGeometry = restored.isValid() ? restored : window->geometry();
    for (auto changed : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(window, changed, this, &WindowStateKeeper::noteGeometry);
    connect(window, &QWindow::windowStateChanged, this, &WindowStateKeeper::noteGeometry);
}

void WindowStateKeeper::noteGeometry() {
    // Only a normal window's geometry is the one to come back to.
    if (m_window && m_window->windowStates() == Qt::WindowNoState && m_window->isVisible())
        m_normalGeometry = m_window->geometry();
}

bool WindowStateKeeper::eventFilter(QObject* watched, QEvent* event) {
    // Saved before the window handles the event, while it still has its state; the event itself is
    // passed on.
    if (watched == m_window && event->type() == QEvent::Close) save();
    return QObject::eventFilter(watched, event);
}

void WindowStateKeeper::save() {
    if (!m_window || !m_normalGeometry.isValid()) return;
    // Changes nothing while maximised: a window last normal at 100,50 with size 800x600 is stored
    // as "100,50,800,600" plus true.
    noteGeometry();
    const QString geometry = QStringLiteral("%1,%2,%3,%4")
                                 .arg(m_normalGeometry.x())
                                 .arg(m_normalGeometry.y())
                                 .arg(m_normalGeometry.width())
                                 .arg(m_normalGeometry.height());
    const bool maximized = m_window->windowStates() & Qt::WindowMaximized;
    // Unchanged values are not written again, so a second save on quitting costs no write.
    if (m_store.value(QLatin1String(kGeometryKey)).toString() != geometry)
        m_store.setValue(QLatin1String(kGeometryKey), geometry);
    if (m_store.value(QLatin1String(kMaximizedKey)) != QVariant(maximized))
        m_store.setValue(QLatin1String(kMaximizedKey), maximized);
}
#include "moc_window_state_keeper.cpp"
