#pragma once
#include <QObject>
#include <qqmlregistration.h>

// The transition a route enters and leaves with.
namespace AppRouteMotion {
Q_NAMESPACE
QML_ELEMENT
enum Value { Standard, Fade, Modal, Fullscreen, Player, None };
Q_ENUM_NS(Value)
}  // namespace AppRouteMotion
