#pragma once
#include "quick_items.h"
#include <QQuickItem>
#include <QQuickWindow>

// Whether a toast is there for the user to read: the toast host's own item
// saying the words, shown, whole inside the window, and nothing painted over
// it (the topmost item that paints at its words is the toast itself).
namespace DrawnToast {
// The topmost item that paints at `scenePos`: later siblings and higher z on top.
inline QQuickItem* paintedAt(QQuickItem* item, QPointF scenePos) {
    return QuickItems::topmostAt(
        item, scenePos, [](QQuickItem* i) { return i->isVisible() && i->opacity() >= 0.01; },
        [](QQuickItem* i) { return i->flags().testFlag(QQuickItem::ItemHasContents); });
}

// Why no toast saying `text` is drawn for the user; empty when one is.
inline QString notDrawn(QQuickWindow* window, const QString& text) {
    if (!window) return QStringLiteral("no window");
    QQuickItem* words = nullptr;
    for (QQuickItem* toast : QuickItems::findAllVisible(window->contentItem(), QStringLiteral("toast")))
        for (QQuickItem* child : toast->childItems())
            if (child->isVisible() && child->property("text").toString() == text) words = child;
    if (!words) return QStringLiteral("no toast shown says \"%1\"").arg(text);
    QQuickItem* toast = words->parentItem();
    if (const QString outside = QuickItems::notWholeInWindow(window, toast); !outside.isEmpty()) return outside;
    QQuickItem* top = paintedAt(window->contentItem(), QuickItems::sceneCentre(words));
    if (top != words && top != toast)
        return QStringLiteral("the toast \"%1\" lies under %2 %3")
            .arg(text, top ? QString::fromLatin1(top->metaObject()->className()) : QStringLiteral("nothing"),
                 top ? top->objectName() : QString());
    return {};
}
}  // namespace DrawnToast
