#pragma once
#include "app_export.h"
#include "data/models/sound/eq_editor_mode.h"
#include "data/models/sound/peq_preset.h"
#include <QJsonObject>
#include <QList>
#include <QString>

// The player's view of one EQ editor mode. Its presets are already
// normalised for the mode, so a graphic snapshot always shows the fixed bands.
struct APP_EXPORT EqEditorSnapshot {
    bool supported = false;
    qint64 filterVersion = 0;  // above 1 the player also filters HP, LP and NO
    EqEditorMode mode = EqEditorMode::Parametric;
    EqEditorMode activeMode = EqEditorMode::Parametric;
    bool enabled = false;
    bool active = false;
    bool toneEqEnabled = false;
    bool toneEqActive = false;
    bool roomCorrectionEnabled = false;
    bool roomCorrectionActive = false;
    bool eligible = false;
    bool measurementActive = false;
    QString revision;  // sent back untouched as "expectedRevision"
    qint64 sampleRateHz = 0;
    PeqPreset preset;
    QList<PeqPreset> presets;
    QString eqPresetName;

    static EqEditorSnapshot fromJson(const QJsonObject& o);
    bool operator==(const EqEditorSnapshot&) const = default;
};
