/*
 * Ties a painted icon's implicit width and height to one side length.
 */
#include "presentation/widgets/square_painted_icon.h"

SquarePaintedIcon::SquarePaintedIcon(qreal defaultSize, QQuickItem* parent)
    : QQuickPaintedItem(parent), m_size(defaultSize) {
    setAntialiasing(true);
    setImplicitWidth(m_size);
    setImplicitHeight(m_size);
}

void SquarePaintedIcon::setSize(qreal size) {
    if (qFuzzyCompare(size, m_size)) return;
    m_size = size;
    setImplicitWidth(size);
    setImplicitHeight(size);
    emit sizeChanged();
    // With an explicit width and height the geometry stays put, so the new size alone would bring
    // no repaint.
    update();
}
#include "moc_square_painted_icon.cpp"
