#pragma once
#include "quick_items.h"
#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QStringList>
#include <functional>

// Whether a page's layout has come to rest: a layout that feeds on itself
// (a width taken from its own mirrored x, an implicit width that grows its
// parent) either makes Qt report a polish loop or moves items on every frame.
namespace LayoutAtRest {

// Counts Qt's "polish() loop" reports while it lives; other messages pass on.
class PolishLoopWatch {
public:
    PolishLoopWatch() {
        loops() = 0;
        previous() = qInstallMessageHandler(&PolishLoopWatch::handle);
    }
    ~PolishLoopWatch() { qInstallMessageHandler(previous()); }
    PolishLoopWatch(const PolishLoopWatch&) = delete;
    PolishLoopWatch& operator=(const PolishLoopWatch&) = delete;
    int count() const { return loops().loadRelaxed(); }

private:
    static QAtomicInt& loops() {
        static QAtomicInt n;
        return n;
    }
    static QtMessageHandler& previous() {
        static QtMessageHandler h = nullptr;
        return h;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text.contains(QLatin1String("polish() loop"))) loops().ref();
        if (previous()) previous()(type, context, text);
    }
};

// The scene box of every visible item below `from`.
inline void collectBoxes(QQuickItem* from, QHash<QQuickItem*, QRectF>& out) {
    for (QQuickItem* child : from->childItems()) {
        if (!child->isVisible()) continue;
        out.insert(child, child->mapRectToScene(QRectF(0, 0, child->width(), child->height())));
        collectBoxes(child, out);
    }
}

// Waits, frame by frame, for two frames drawn one after the other that show
// every item below `from` in the same place and size. Empty once they do;
// else what still moved between the last two of `frames` frames, each named
// by its class and nearest objectName with both boxes, or why no frame came.
// A slide or fade ends within the frames; a layout that feeds on itself never does.
// A renderer that draws a forced frame in a few milliseconds gets through the
// frames before a slide ends, so the watch also spans `atLeastMs` of animation.
inline QStringList movedUntilStill(QQuickWindow* window, QQuickItem* from, int frames = 120, int atLeastMs = 10000) {
    QHash<QQuickItem*, QRectF> before, after;
    const QDeadlineTimer span(atLeastMs);
    if (!QuickItems::waitForFrame(window)) return {QStringLiteral("no frame drawn")};
    collectBoxes(from, before);
    QStringList out;
    for (int frame = 1; frame < frames || !span.hasExpired(); ++frame) {
        if (!QuickItems::waitForFrame(window)) return {QStringLiteral("no frame drawn")};
        after.clear();
        collectBoxes(from, after);
        out.clear();
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            const auto was = before.constFind(it.key());
            if (was != before.cend() && *was == it.value()) continue;
            QString name;
            for (QQuickItem* at = it.key(); at && name.isEmpty(); at = at->parentItem()) name = at->objectName();
            const QRectF a = was == before.cend() ? QRectF() : *was, b = it.value();
            out << QStringLiteral("%1 in %2 (%3,%4 %5x%6 → %7,%8 %9x%10)")
                       .arg(QString::fromLatin1(it.key()->metaObject()->className()), name)
                       .arg(a.x()).arg(a.y()).arg(a.width()).arg(a.height())
                       .arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height());
        }
        if (out.isEmpty() && after.size() == before.size()) return {};
        before.swap(after);
    }
    return out;
}

// Whether the item `find` returns stands at the left edge of the one `within`
// returns within `frames` frames: a slide of a page into view takes a few, a
// crawl across the pages before it many more.
inline bool reachesEdgeWithin(QQuickWindow* window, const std::function<QQuickItem*()>& find,
                              const std::function<QQuickItem*()>& within, int frames = 30) {
    for (int frame = 0; frame < frames; ++frame) {
        QQuickItem* item = find();
        QQuickItem* box = within();
        if (item && box && qAbs(item->mapToItem(box, QPointF(0, 0)).x()) < 0.5) return true;
        if (!QuickItems::waitForFrame(window)) return false;
    }
    return false;
}

}  // namespace LayoutAtRest
