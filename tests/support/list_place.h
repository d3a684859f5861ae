#pragma once
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <functional>
#include <limits>

// Where a list stands as the user sees it: its first row drawn inside it and
// how far that row stands from the list's top. A page the user comes back to
// shows the same row at the same height.
namespace ListPlace {
struct Place {
    QString first;     // the object name of the first row drawn inside the list; empty: none
    qreal offset = 0;  // its top, from the list's top edge
    // "row@offset", the offset to the pixel: two places the user tells apart read differently.
    QString text() const { return first + u'@' + QString::number(qRound(offset)); }
};

// The rows are the items under `list` whose object names start with `prefix`
// (their own children are not looked into).
inline Place of(QQuickItem* list, const QString& prefix) {
    Place place;
    if (!list || !list->isVisible()) return place;
    const QRectF shown = list->mapRectToScene(list->boundingRect());
    qreal top = std::numeric_limits<qreal>::max(), left = top;
    const std::function<void(QQuickItem*)> walk = [&](QQuickItem* from) {
        for (QQuickItem* child : from->childItems()) {
            if (!child->isVisible()) continue;
            if (!child->objectName().startsWith(prefix)) {
                walk(child);
                continue;
            }
            const QRectF box = child->mapRectToScene(child->boundingRect());
            // A row built beyond either edge (the view's cache) is not in sight.
            if (box.bottom() <= shown.top() + 0.5 || box.top() >= shown.bottom() - 0.5) continue;
            // Cells of a grid's row stand at one height: the leftmost names the row.
            const bool higher = box.top() < top - 0.5, level = qAbs(box.top() - top) <= 0.5;
            if (!higher && !(level && box.left() < left)) continue;
            top = box.top();
            left = box.left();
            place.first = child->objectName();
            place.offset = box.top() - shown.top();
        }
    };
    walk(list);
    return place;
}
}  // namespace ListPlace
