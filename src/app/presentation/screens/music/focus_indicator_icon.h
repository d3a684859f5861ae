#pragma once
#include "app_export.h"
#include "presentation/widgets/square_painted_icon.h"
#include <qqmlregistration.h>

// The crosshair of the queue sheet's button that scrolls to the current
// track: a dot, a ring and four ticks, drawn in a 20 by 20 design box.
class APP_EXPORT FocusIndicatorIcon : public SquarePaintedIcon {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FocusIndicatorIcon(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    static void paintIndicator(QPainter& painter, qreal paintedWidth);
};
