#include "presentation/widgets/focus_ring_placement.h"
#include <QQuickItem>
#include <QQuickWindow>

bool FocusRingPlacement::clipped(QObject* control, double reach) {
    return clipped(static_cast<const QQuickItem*>(qobject_cast<QQuickItem*>(control)), reach);
}

bool FocusRingPlacement::clipped(const QQuickItem* item, double reach) {
    if (!item || reach <= 0) return false;
    const QRectF ring = item->mapRectToScene(item->boundingRect()).adjusted(-reach, -reach, reach, reach);
    // The window's own edges cut what stands past them.
    if (const QQuickWindow* window = item->window();
        window && !QRectF(0, 0, window->width(), window->height()).contains(ring))
        return true;
    // Asked once the lists round it have scrolled it into view: a list at its end cuts a ring as any clip does.
    for (const QQuickItem* p = item->parentItem(); p; p = p->parentItem())
        if (p->clip() && !p->mapRectToScene(p->boundingRect()).contains(ring)) return true;
    return false;
}
#include "moc_focus_ring_placement.cpp"
