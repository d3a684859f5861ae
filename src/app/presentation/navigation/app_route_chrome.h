#pragma once
#include <QObject>
#include <qqmlregistration.h>

// How a pushed page sits in the app: in the current tab, over the whole
// shell, or as a translucent modal in the current tab.
namespace AppRouteChrome {
Q_NAMESPACE
QML_ELEMENT
enum Value { Standard, Immersive, Modal };
Q_ENUM_NS(Value)
}  // namespace AppRouteChrome
