#pragma once
#include <QCoroTask>
#include <QPoint>
#include <QQuickItem>
#include <QString>
#include <QTest>
#include <memory>
#include <optional>

// Finding and pressing items of a loaded QML scene, and waiting for a task.
namespace QmlItemSearch {

// The first item named `name` below `from` in the visual tree; with
// `visibleOnly`, hidden items and everything under them are passed over.
inline QQuickItem* find(QQuickItem* from, const QString& name, bool visibleOnly = true) {
    if (!from) return nullptr;
    for (QQuickItem* child : from->childItems()) {
        if (visibleOnly && !child->isVisible()) continue;
        if (child->objectName() == name) return child;
        if (QQuickItem* hit = find(child, name, visibleOnly)) return hit;
    }
    return nullptr;
}

// A point inside `item` at fractions of its size, in scene coordinates.
inline QPoint pointIn(QQuickItem* item, double fx, double fy = 0.5) {
    return item->mapToScene(QPointF(item->width() * fx, item->height() * fy)).toPoint();
}

// Runs `task` to its end on the event loop; none when it did not end in time.
template <class T>
std::optional<T> awaitTask(QCoro::Task<T> task, int timeoutMs = 10'000) {
    auto out = std::make_shared<std::optional<T>>();
    [](QCoro::Task<T> t, std::shared_ptr<std::optional<T>> o) -> QCoro::Task<> { *o = co_await std::move(t); }(
        std::move(task), out);
    (void)QTest::qWaitFor([&] { return out->has_value(); }, timeoutMs);
    return *out;
}

}  // namespace QmlItemSearch
