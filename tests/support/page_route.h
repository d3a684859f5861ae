#pragma once
#include <QQuickItem>

// The route a pushed page stands in, as the navigator wraps it.
namespace PageRoute {
inline QQuickItem* of(QQuickItem* page) {
    for (QQuickItem* at = page; at; at = at->parentItem())
        if (at->property("isAppPageRoute").toBool()) return at;
    return nullptr;
}
// Whether `page` is its navigator's current page: pushed, perhaps still sliding in.
inline bool isCurrent(QQuickItem* page) {
    QQuickItem* route = of(page);
    return route && route->property("isCurrent").toBool();
}
}  // namespace PageRoute
