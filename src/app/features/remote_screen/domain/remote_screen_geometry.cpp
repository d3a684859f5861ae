#include "features/remote_screen/domain/remote_screen_geometry.h"
#include <algorithm>

namespace RemoteScreenGeometry {

std::optional<QPointF> toDevice(QPointF local, QSizeF view, QSize frame, QSizeF touch) {
    const double w = view.width();
    const double h = view.height();
    if (!(w > 0) || !(h > 0) || frame.width() <= 0 || frame.height() <= 0) return std::nullopt;
    const double aspect = double(frame.width()) / frame.height();
    double shownW = w, shownH = w / aspect, left = 0, top = (h - shownH) / 2;
    if (w / h > aspect) {
        shownW = h * aspect;
        shownH = h;
        left = (w - shownW) / 2;
        top = 0;
    }
    const double x = local.x() - left;
    const double y = local.y() - top;
    if (x < 0 || x > shownW || y < 0 || y > shownH) return std::nullopt;
    return QPointF(x / shownW * touch.width(), y / shownH * touch.height());
}

double panelWidth(double width) { return std::min(width, width >= 600 ? 60.0 : 40.0); }

double buttonSize(double innerWidth) { return std::clamp(0.9 * innerWidth, 30.0, 50.0); }

}  // namespace RemoteScreenGeometry
