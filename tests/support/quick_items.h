#pragma once
#include <QQuickItem>
#include <QQuickWindow>
#include <QObject>
#include <QRegularExpression>
#include <QStringList>
#include <memory>
#include <QString>
#include <QTest>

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

// The texts of visible items below `from` that hold Han characters: in a
// window in a language without them, each is a literal the catalogue missed.
inline QStringList visibleHanTexts(QQuickItem* from) {
    static const QRegularExpression han(QStringLiteral("[\\x{3400}-\\x{9FFF}]"));
    QStringList out;
    if (!from) return out;
    for (QQuickItem* child : from->childItems()) {
        if (!child->isVisible() || child->opacity() == 0) continue;
        const QVariant text = child->property("text");
        if (text.typeId() == QMetaType::QString && text.toString().contains(han)) out << text.toString();
        // Items that draw their texts themselves list them.
        for (const QString& shown : child->property("shownTexts").toStringList())
            if (shown.contains(han)) out << shown;
        out << visibleHanTexts(child);
    }
    return out;
}

// Waits for the window's next frame. The threaded render loop signals a frame
// from its own thread: the count is taken on this thread through a queued
// call, so nothing here can be reached from the render thread once it returns.
inline bool waitForFrame(QQuickWindow* window, int timeoutMs = 10000) {
    QObject receiver;
    auto frames = std::make_shared<int>(0);
    QObject::connect(window, &QQuickWindow::frameSwapped, &receiver, [frames] { ++*frames; }, Qt::QueuedConnection);
    // update(), not requestUpdate(): only update() forces a render pass, so a
    // scene with nothing dirty still swaps a frame instead of timing out.
    window->update();
    return QTest::qWaitFor([&] { return *frames > 0; }, timeoutMs);
}

// Presses the visible item `name` (inside `within` when given) at its centre
// once the window has drawn a frame from now on, so rows a change just laid
// out are where they show; false when it is missing or disabled.
inline bool pressWhereDrawn(QQuickWindow* window, const QString& name, QQuickItem* within = nullptr) {
    if (!waitForFrame(window)) return false;  // ends at the first frame; a loaded machine can take seconds
    QQuickItem* target = findVisible(within ? within : window->contentItem(), name);
    if (!target || !target->isEnabled()) return false;
    QTest::mouseClick(window, Qt::LeftButton, {},
                      target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    return true;
}
}  // namespace QuickItems
