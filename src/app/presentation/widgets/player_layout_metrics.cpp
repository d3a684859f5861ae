/*
 * Fits the design to whichever of width or remaining height is tighter, and centres the cover
 * horizontally.
 */
#include "presentation/widgets/player_layout_metrics.h"
#include <algorithm>

double PlayerLayoutMetrics::scaleFor(double width, double height, double topInset, double bottomInset) {
    const double available = std::max(0.0, height - topInset - bottomInset - kTopBarHeight);
    // With no insets, 804x850 gives min(2, 1) = 1; too little height gives 0.
    return std::min(width / kDesignWidth, available / kDesignAvailableHeight);
}

QRectF PlayerLayoutMetrics::coverRectOf(double width, double scale, double topInset, double coverSize) {
    return QRectF((width - coverSize) / 2, coverTopOffsetOf(scale, topInset), coverSize, coverSize);
}
