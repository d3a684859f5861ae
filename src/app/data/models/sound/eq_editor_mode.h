#pragma once
#include "app_export.h"
#include <QJsonValue>
#include <QString>

// The two modes of the player's EQ editor: ten free filters, or ten fixed
// graphic bands. Each travels as its wire name.
enum class EqEditorMode { Parametric, Graphic };

namespace EqEditorModes {
APP_EXPORT QString wire(EqEditorMode mode);
// "graphic" in any case is graphic; everything else, absent included, is parametric.
APP_EXPORT EqEditorMode fromWire(const QJsonValue& v);
}  // namespace EqEditorModes
