/*
 * Builds the snapshot of one EQ editor mode from the player's JSON. Flags, numbers and texts are
 * copied through the shared readers, while the current preset and the preset list pass through
 * PeqPreset::fromJson and then PeqCodec, which fits them to the snapshot's mode.
 */
#include "data/models/sound/eq_editor_snapshot.h"
#include "data/models/sound/peq_codec.h"
#include "data/models/sound/peq_values.h"
#include "data/models/sound/sound_reply_limits.h"
#include "data/models/sound/sound_processing_values.h"
#include <QJsonArray>

EqEditorSnapshot EqEditorSnapshot::fromJson(const QJsonObject& o) {
    using PeqValues::flag;
    EqEditorSnapshot s;
    // Has to be set before the presets are read, since their normalisation depends on it. It is
    // this mode, not activeMode, that shapes them.
    s.mode = EqEditorModes::fromWire(o.value(u"mode"));
    s.supported = flag(o.value(u"supported"));
    s.filterVersion = SoundProcessingValues::integer(o.value(u"filterVersion"));
    s.activeMode = EqEditorModes::fromWire(o.value(u"activeMode"));
    s.enabled = flag(o.value(u"enabled"));
    s.active = flag(o.value(u"active"));
    s.toneEqEnabled = flag(o.value(u"toneEqEnabled"));
    s.toneEqActive = flag(o.value(u"toneEqActive"));
    s.roomCorrectionEnabled = flag(o.value(u"roomCorrectionEnabled"));
    s.roomCorrectionActive = flag(o.value(u"roomCorrectionActive"));
    s.eligible = flag(o.value(u"eligible"));
    s.measurementActive = flag(o.value(u"measurementActive"));
    s.revision = SoundProcessingValues::text(o.value(u"revision"));
    s.sampleRateHz = SoundProcessingValues::integer(o.value(u"sampleRateHz"));
    const QJsonValue preset = o.value(u"preset");
    // A missing or non-object preset becomes the flat preset of the mode, so the snapshot still
    // holds a full set of bands.
    s.preset = PeqCodec::normalizeForMode(s.mode, preset.isObject() ? PeqPreset::fromJson(preset.toObject())
                                                                     : PeqCodec::flatPreset(s.mode));
    for (const QJsonValue& p : o.value(u"presets").toArray()) {
        // The limit counts presets kept: entries that aren't objects are skipped and use up no
        // place.
        if (s.presets.size() == SoundReplyLimits::kMaxPresets) break;
        if (p.isObject()) s.presets.append(PeqCodec::normalizeForMode(s.mode, PeqPreset::fromJson(p.toObject())));
    }
    s.eqPresetName = SoundProcessingValues::text(o.value(u"eqPresetName"));
    return s;
}
