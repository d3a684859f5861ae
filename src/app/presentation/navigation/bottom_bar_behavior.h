#pragma once
#include <QObject>
#include <qqmlregistration.h>

// What the shell's bottom chrome does while a page is on top of a tab.
namespace BottomBarBehavior {
Q_NAMESPACE
QML_ELEMENT
enum Value { Fixed, HideOnScroll, MiniPlayerOnly, Hidden };
Q_ENUM_NS(Value)
}  // namespace BottomBarBehavior
