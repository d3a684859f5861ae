/*
 * Sends a key to a window with a popup and reports, as readable lines, where the popup failed to
 * keep it: items behind it that were given the key, and focus that ended up outside. An empty list
 * means the popup held both.
 */
#include "dialog_keys.h"
#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace DialogKeys {
namespace {
// An item counts as within itself. A null item or a null frame gives false, so a window with no
// focused item is reported as focus on nothing.
bool within(const QQuickItem* item, const QQuickItem* frame) {
    for (const QQuickItem* at = item; at; at = at->parentItem())
        if (at == frame) return true;
    return false;
}

QString describe(const QObject* o) {
    if (!o) return QStringLiteral("nothing");
    QString name;
    for (auto* at = qobject_cast<const QQuickItem*>(o); at && name.isEmpty(); at = at->parentItem()) name = at->objectName();
    // The class name is cut at its first underscore, so Button_QMLTYPE_12 reads Button; the name
    // is that of the nearest ancestor that has one, the item included.
    return QStringLiteral("%1 in %2").arg(QString::fromLatin1(o->metaObject()->className()).section(u'_', 0, 0), name);
}
}  // namespace

QQuickItem* frameOf(QObject* popup) {
    auto* content = popup ? popup->property("contentItem").value<QQuickItem*>() : nullptr;
    // The content item's parent also holds the popup's background and padding, so focus there
    // still counts as inside.
    return content ? content->parentItem() : nullptr;
}

QString focusOutside(QQuickWindow* window, QObject* popup) {
    QQuickItem* focused = window->activeFocusItem();
    if (within(focused, frameOf(popup))) return {};
    return QStringLiteral("focus on %1").arg(describe(focused));
}

BehindWatch::BehindWatch(QQuickWindow* window, QObject* popup) : m_window(window), m_frame(frameOf(popup)) {
    // A filter on the application sees events for every object before they are delivered, so it
    // must be removed when the watch ends.
    QCoreApplication::instance()->installEventFilter(this);
}

BehindWatch::~BehindWatch() { QCoreApplication::instance()->removeEventFilter(this); }

bool BehindWatch::eventFilter(QObject* watched, QEvent* event) {
    // A release may follow a press that closed the popup: only presses count.
    if (event->type() != QEvent::KeyPress) return false;
    auto* item = qobject_cast<QQuickItem*>(watched);
    if (!item || !m_frame || item->window() != m_window) return false;
    // The popup's own items, and the overlay and root it stands on, may see it.
    if (within(item, m_frame) || within(m_frame, item)) return false;
    m_reached << QStringLiteral("%1 given key %2").arg(describe(item)).arg(static_cast<QKeyEvent*>(event)->key(), 0, 16);
    // False lets the key travel on; the watch only records.
    return false;
}

QStringList press(QQuickWindow* window, QObject* popup, int key, Qt::KeyboardModifiers modifiers) {
    QStringList out;
    {
        BehindWatch watch(window, popup);
        QTest::keyClick(window, Qt::Key(key), modifiers);
        out << watch.reached();
    }
    // A key that closed the popup may rightly move focus elsewhere, so focus is checked only while
    // it is still open.
    if (popup->property("opened").toBool()) {
        const QString outside = focusOutside(window, popup);
        if (!outside.isEmpty()) out << QStringLiteral("after key %1: %2").arg(key, 0, 16).arg(outside);
    }
    return out;
}

}  // namespace DialogKeys
