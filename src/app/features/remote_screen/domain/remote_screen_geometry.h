#pragma once
#include "app_export.h"
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <optional>

// Where the player's picture sits on the screen and where a point on it
// lands on the player: the video is drawn contained and centred, so a point
// in the bars beside it belongs to no place on the player.
namespace RemoteScreenGeometry {

// `local` in the view's pixels; `frame` the decoded picture; `touch` the
// player's touch size. Both edges of the picture belong to it.
APP_EXPORT std::optional<QPointF> toDevice(QPointF local, QSizeF view, QSize frame, QSizeF touch);

// The control panel's width in a window `width` wide, and its buttons'
// size for the panel's inner width.
APP_EXPORT double panelWidth(double width);
APP_EXPORT double buttonSize(double innerWidth);

}  // namespace RemoteScreenGeometry
