#pragma once
#include <QQuickItem>
#include <QQuickWindow>

// Finds a QML object of a test window by objectName: popups hang off the
// window as plain children, delegates and open popups' contents only in the
// visual tree.
namespace QuickItemLookup {
inline QQuickItem* visualItem(QQuickItem* from, const QString& name) {
    for (QQuickItem* child : from->childItems()) {
        if (child->objectName() == name) return child;
        if (QQuickItem* found = visualItem(child, name)) return found;
    }
    return nullptr;
}
inline QObject* find(QQuickWindow* window, const QString& name) {
    if (QObject* found = window->findChild<QObject*>(name)) return found;
    return visualItem(window->contentItem(), name);
}
// Presses a button the way its signal handlers see it.
inline bool click(QQuickWindow* window, const QString& name) {
    QObject* target = find(window, name);
    return target && QMetaObject::invokeMethod(target, "clicked");
}
}  // namespace QuickItemLookup
