#pragma once
#include "app_export.h"
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <qqmlregistration.h>

// How far the pressable part of a grid's column (its rows, their buttons) ends
// short of the column's trailing end, so nothing pressable lies in the lane
// kept clear at `view`'s trailing edge (the floating volume button's). The
// column keeps its width: only the column that reaches into the lane, as it is
// shown now, gives up what it reaches into it, in either reading direction; a
// lane of 0 (no button) gives nothing up.
class APP_EXPORT TrailingColumnLane : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The view the columns stand (and may scroll sideways) in; its trailing edge is the page's.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY geometryInputsChanged)
    Q_PROPERTY(QQuickItem* column READ column WRITE setColumn NOTIFY geometryInputsChanged)
    // The width kept clear at the view's trailing edge.
    Q_PROPERTY(double lane READ lane WRITE setLane NOTIFY geometryInputsChanged)
    // Right to left: the trailing edge is the view's left.
    Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored NOTIFY geometryInputsChanged)
    Q_PROPERTY(double clearance READ clearance NOTIFY clearanceChanged)

public:
    using QObject::QObject;

    QQuickItem* view() const { return m_view; }
    void setView(QQuickItem* view);
    QQuickItem* column() const { return m_column; }
    void setColumn(QQuickItem* column);
    double lane() const { return m_lane; }
    void setLane(double lane);
    bool mirrored() const { return m_mirrored; }
    void setMirrored(bool mirrored);
    double clearance() const { return m_clearance; }

    // What a column whose trailing end stands `columnEnd` from the leading edge of a view
    // `viewWidth` wide gives up to a `lane` at the view's trailing edge: never more than the lane,
    // so a column cut by the view's edge keeps its shown part where it is.
    static double clearanceOf(double columnEnd, double viewWidth, double lane);

signals:
    void geometryInputsChanged();
    void clearanceChanged();

private:
    void watch();
    void update();

    QPointer<QQuickItem> m_view;
    QPointer<QQuickItem> m_column;
    double m_lane = 0;
    bool m_mirrored = false;
    double m_clearance = 0;
    QList<QMetaObject::Connection> m_watched;
};
