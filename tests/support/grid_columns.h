#pragma once
#include <QQuickItem>
#include <QQuickWindow>
#include <QtMath>

// How many columns a grid of tiles stands in: a Grid's own count, else as many
// of a GridView's cells as its width holds whole.
inline int gridColumns(const QQuickItem* grid) {
    if (!grid) return 0;
    const QVariant columns = grid->property("columns");
    if (columns.isValid() && columns.toInt() > 0 && !grid->property("cellWidth").isValid()) return columns.toInt();
    const qreal cell = grid->property("cellWidth").toReal();
    return cell > 0 ? int(qFloor((grid->width() + 0.5) / cell)) : 0;
}

// Whether `item` is drawn whole inside its window, across.
inline bool insideWindowAcross(const QQuickItem* item) {
    if (!item || !item->window()) return false;
    const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return r.left() >= -0.5 && r.right() <= item->window()->width() + 0.5;
}
