#pragma once
#include "app_export.h"
#include "presentation/widgets/square_painted_icon.h"
#include <qqmlregistration.h>

// A painted optical disc (the CD drive in storage lists and on the CD track
// list): a ring with a sweep of greys and light outlines, a hole in the middle.
class APP_EXPORT OpticalDiscIcon : public SquarePaintedIcon {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit OpticalDiscIcon(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    // The drawing in a box of the given side, for tests and other painters.
    static void paintDisc(QPainter& painter, const QRectF& box);
};
