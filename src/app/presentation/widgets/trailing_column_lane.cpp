/*
 * Works out how much of a column reaches into the lane at the view's trailing edge and reports it
 * as the clearance. The setters store an input and end in update(), which measures the column in
 * the view's coordinates and signals only a changed result. A new view or column first goes
 * through watch(), which renews the connections that call update() when something moves.
 */
#include "presentation/widgets/trailing_column_lane.h"
#include <algorithm>

double TrailingColumnLane::clearanceOf(double columnEnd, double viewWidth, double lane) {
    if (!(lane > 0)) return 0;
    // With a view 400 wide and a lane of 72, the lane starts at 328: a column ending at 360 gives
    // up 32, one ending at 300 nothing, one ending at 450 the full 72.
    return std::clamp(columnEnd - (viewWidth - lane), 0.0, lane);
}

void TrailingColumnLane::setView(QQuickItem* view) {
    if (m_view == view) return;
    m_view = view;
    watch();
    emit geometryInputsChanged();
}

void TrailingColumnLane::setColumn(QQuickItem* column) {
    if (m_column == column) return;
    m_column = column;
    watch();
    emit geometryInputsChanged();
}

void TrailingColumnLane::setLane(double lane) {
    if (m_lane == lane) return;
    m_lane = lane;
    update();
    emit geometryInputsChanged();
}

void TrailingColumnLane::setMirrored(bool mirrored) {
    if (m_mirrored == mirrored) return;
    m_mirrored = mirrored;
    update();
    emit geometryInputsChanged();
}

// A column moves in its view when it is laid out again, when the view scrolls (its content item
// moves) and when the view is resized: every item from the column up to the view is watched.
void TrailingColumnLane::watch() {
    // The old connections go first, or a repeated watch() would stack them and leave items of a
    // former chain still calling update().
    for (const QMetaObject::Connection& c : std::as_const(m_watched)) disconnect(c);
    m_watched.clear();
    if (m_view) m_watched << connect(m_view.data(), &QQuickItem::widthChanged, this, &TrailingColumnLane::update);
    for (QQuickItem* at = m_column; at && at != m_view; at = at->parentItem()) {
        m_watched << connect(at, &QQuickItem::xChanged, this, &TrailingColumnLane::update);
        // A new parent anywhere on the way changes which items must be watched, so the chain is
        // walked again.
        m_watched << connect(at, &QQuickItem::parentChanged, this, &TrailingColumnLane::watch);
    }
    if (m_column) m_watched << connect(m_column.data(), &QQuickItem::widthChanged, this, &TrailingColumnLane::update);
    update();
}

void TrailingColumnLane::update() {
    double clearance = 0;
    if (m_view && m_column && m_view->isAncestorOf(m_column)) {
        const QRectF at = m_column->mapRectToItem(m_view, QRectF(0, 0, m_column->width(), 0));
        // Mirrored, the distance is taken from the view's right edge: a left side at 40 in a view
        // of 400 gives 360.
        const double end = m_mirrored ? m_view->width() - at.left() : at.right();
        clearance = clearanceOf(end, m_view->width(), m_lane);
    }
    if (clearance == m_clearance) return;
    m_clearance = clearance;
    emit clearanceChanged();
}
#include "moc_trailing_column_lane.cpp"
