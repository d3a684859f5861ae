#pragma once
#include <QCoroTask>
#include <QElapsedTimer>
#include <QPoint>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWheelEvent>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>

// Finding and pressing what a page shows, and waiting for a task, in the
// screen tests over the real root.
namespace ScreenProbe {
// The first visible item named `name` below `from`, looking only through visible items.
inline QQuickItem* findVisible(QQuickItem* from, const QString& name) {
    if (!from) return nullptr;
    for (QQuickItem* child : from->childItems()) {
        if (!child->isVisible()) continue;
        if (child->objectName() == name) return child;
        if (QQuickItem* hit = ScreenProbe::findVisible(child, name)) return hit;
    }
    return nullptr;
}

// A point of `item` in window coordinates, at the fractions of its size given.
inline QPoint pointIn(QQuickItem* item, double fx = 0.5, double fy = 0.5) {
    return item->mapToScene(QPointF(item->width() * fx, item->height() * fy)).toPoint();
}

// `notches` turns of a mouse wheel at `at` in the window (positive: away from the user).
// Stamped with a rising time as a window system stamps them: a Flickable that has
// seen a wheel before ignores one without time passed since.
inline void wheelAt(QQuickWindow* window, QPointF at, int notches) {
    static QElapsedTimer since;
    static quint64 last = 0;
    if (!since.isValid()) since.start();
    last = std::max<quint64>(last + 1, quint64(since.elapsed()) + 1);
    QWheelEvent event(at, window->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    event.setTimestamp(last);
    QGuiApplication::sendEvent(window, &event);
}

// `notches` turns of a mouse wheel over the middle of `item`.
inline void wheel(QQuickWindow* window, QQuickItem* item, int notches) { wheelAt(window, pointIn(item), notches); }

// The `text` of the visible item named `name`, or a text saying it is missing.
inline QString textOf(QQuickItem* root, const QString& name) {
    QQuickItem* item = ScreenProbe::findVisible(root, name);
    return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
}

// The task's result, or none when it did not end within `timeoutMs`.
template <class T>
std::optional<T> awaitTask(QCoro::Task<T> task, int timeoutMs = 10'000) {
    auto out = std::make_shared<std::optional<T>>();
    [](QCoro::Task<T> t, std::shared_ptr<std::optional<T>> o) -> QCoro::Task<> { *o = co_await std::move(t); }(
        std::move(task), out);
    (void)QTest::qWaitFor([&] { return out->has_value(); }, timeoutMs);
    return *out;
}
}  // namespace ScreenProbe
