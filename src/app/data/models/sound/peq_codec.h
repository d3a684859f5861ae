#pragma once
#include "app_export.h"
#include "data/models/sound/eq_editor_mode.h"
#include "data/models/sound/peq_preset.h"
#include <array>
#include <optional>

// Defaults and mode rules of EQ editor presets: a graphic preset is always
// ten enabled peaking bands at the octave frequencies.
namespace PeqCodec {
inline constexpr std::array<double, 10> kDefaultFrequenciesHz{31.25, 62.5, 125, 250, 500,
                                                              1000, 2000, 4000, 8000, 16000};
inline constexpr double kDefaultQ = 0.707;

// Enabled only in graphic mode; index clamped to 0..9.
APP_EXPORT PeqBand defaultBand(int index, EqEditorMode mode = EqEditorMode::Parametric);
// "Flat": every gain 0, at the template's frequencies when one is given.
APP_EXPORT PeqPreset flatPreset(EqEditorMode mode, const std::optional<PeqPreset>& templ = std::nullopt);
APP_EXPORT PeqPreset normalizeForMode(EqEditorMode mode, const PeqPreset& preset);
}  // namespace PeqCodec
