#pragma once
#include "quick_items.h"
#include <QQuickItem>
#include <QString>

// How a row of a list reads: its cover at the layout's leading edge (the left,
// the right in a right-to-left language), its title's text beside the cover, on
// the side away from the edge, with a width and inside its row, whatever the
// script of the title. Empty when so, else what is wrong.
namespace RowReading {
inline QRectF sceneBox(const QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

inline QString fromItsCover(QQuickItem* row, QQuickItem* cover, QQuickItem* title, bool rightToLeft, double mostGap = 24) {
    if (!row || !cover || !title) return QStringLiteral("row, cover or title missing");
    const QRectF rowBox = sceneBox(row);
    const QRectF coverBox = sceneBox(cover);
    const QRectF text = QuickItems::drawnTextBox(title);
    const QString where = QStringLiteral("row %1..%2, cover %3..%4, title text %5..%6")
                              .arg(rowBox.left()).arg(rowBox.right()).arg(coverBox.left()).arg(coverBox.right())
                              .arg(text.left()).arg(text.right());
    if (text.width() < 1) return "the title has no width: " + where;
    if (text.left() < rowBox.left() - 0.5 || text.right() > rowBox.right() + 0.5) return "the title leaves its row: " + where;
    const double leadingGapOfCover = rightToLeft ? rowBox.right() - coverBox.right() : coverBox.left() - rowBox.left();
    const double leadingGapOfText = rightToLeft ? rowBox.right() - text.right() : text.left() - rowBox.left();
    if (leadingGapOfCover > leadingGapOfText) return "the cover is not at the leading side: " + where;
    const double gap = rightToLeft ? coverBox.left() - text.right() : text.left() - coverBox.right();
    if (gap < -0.5 || gap > mostGap) return QStringLiteral("the title stands %1 px from its cover: ").arg(gap) + where;
    return {};
}
}  // namespace RowReading
