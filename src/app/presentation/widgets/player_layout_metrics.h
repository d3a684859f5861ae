#pragma once
#include "app_export.h"
#include <QRectF>

// Scales the player pages to the window from a 402-wide design with a
// 794-high available area under the 56 px top bar.
class APP_EXPORT PlayerLayoutMetrics {
public:
    static constexpr double kDesignWidth = 402;
    static constexpr double kDesignAvailableHeight = 794;
    static constexpr double kTopBarHeight = 56;

    static double scaleFor(double width, double height, double topInset, double bottomInset);
    static double widthScaleOf(double width) { return width / kDesignWidth; }
    static double horizontalInsetOf(double width) { return widthScaleOf(width) * 20; }
    static double coverTopOffsetOf(double scale, double topInset) { return topInset + kTopBarHeight + scale * 24; }
    static QRectF coverRectOf(double width, double scale, double topInset, double coverSize);
    static double bottomSpacingOf(double spacing) { return spacing; }
};
