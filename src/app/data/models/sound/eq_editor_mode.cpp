/*
 * Converts the EQ editor mode to and from its wire name; reading lower-cases the text first, so
 * "GRAPHIC" is still graphic.
 */
#include "data/models/sound/eq_editor_mode.h"
#include "data/models/sound/sound_processing_values.h"

namespace EqEditorModes {

QString wire(EqEditorMode mode) {
    return mode == EqEditorMode::Graphic ? QStringLiteral("graphic") : QStringLiteral("parametric");
}

EqEditorMode fromWire(const QJsonValue& v) {
    return SoundProcessingValues::text(v).toLower() == u"graphic" ? EqEditorMode::Graphic : EqEditorMode::Parametric;
}

}  // namespace EqEditorModes
