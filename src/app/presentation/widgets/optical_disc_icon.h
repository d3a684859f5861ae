#pragma once
#include "app_export.h"
#include <QQuickPaintedItem>
#include <qqmlregistration.h>

// A painted optical disc (the CD drive in storage lists and on the CD track
// list): a ring with a sweep of greys and light outlines, a hole in the middle.
class APP_EXPORT OpticalDiscIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)

public:
    explicit OpticalDiscIcon(QQuickItem* parent = nullptr);

    qreal size() const { return m_size; }
    void setSize(qreal size);
    void paint(QPainter* painter) override;

    // The drawing in a box of the given side, for tests and other painters.
    static void paintDisc(QPainter& painter, const QRectF& box);

signals:
    void sizeChanged();

private:
    qreal m_size = 40;
};
