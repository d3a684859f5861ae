#pragma once
#include <QQuickItem>
#include <QString>

namespace QuickItems {
// The first visible item named `name` below `from`, through visible items only.
inline QQuickItem* findVisible(QQuickItem* from, const QString& name) {
    if (!from) return nullptr;
    const QList<QQuickItem*> children = from->childItems();
    for (QQuickItem* child : children) {
        if (!child->isVisible()) continue;
        if (child->objectName() == name) return child;
        if (QQuickItem* hit = findVisible(child, name)) return hit;
    }
    return nullptr;
}
}  // namespace QuickItems
