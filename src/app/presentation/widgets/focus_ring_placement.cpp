#include "presentation/widgets/focus_ring_placement.h"
#include <QQuickItem>

bool FocusRingPlacement::clipped(QObject* control, double reach) {
    return clipped(static_cast<const QQuickItem*>(qobject_cast<QQuickItem*>(control)), reach);
}

bool FocusRingPlacement::clipped(const QQuickItem* item, double reach) {
    if (!item || reach <= 0) return false;
    const QRectF ring = item->mapRectToScene(item->boundingRect()).adjusted(-reach, -reach, reach, reach);
    for (const QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
        if (!p->clip()) continue;
        const QRectF clip = p->mapRectToScene(p->boundingRect());
        const bool list = p->inherits("QQuickFlickable");
        const bool scrollsDown = list && p->property("contentHeight").toDouble() > p->height() + 0.5;
        const bool scrollsSideways = list && p->property("contentWidth").toDouble() > p->width() + 0.5;
        if ((!scrollsSideways && (ring.left() < clip.left() || ring.right() > clip.right())) ||
            (!scrollsDown && (ring.top() < clip.top() || ring.bottom() > clip.bottom())))
            return true;
    }
    return false;
}
#include "moc_focus_ring_placement.cpp"
