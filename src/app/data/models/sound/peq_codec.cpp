/*
 * Supplies default bands and flat presets and enforces the fixed layout of graphic mode.
 * flatPreset ends in normalizeForMode, so both give graphic presets the same shape.
 */
#include "data/models/sound/peq_codec.h"
#include <algorithm>

namespace PeqCodec {

PeqBand defaultBand(int index, EqEditorMode mode) {
    // Keeps the array access in range: index 12 gives band 9 at 16000 Hz, -1 gives 31.25 Hz.
    const int i = std::clamp(index, 0, int(kDefaultFrequenciesHz.size()) - 1);
    return PeqBand::make(mode == EqEditorMode::Graphic, QStringLiteral("PK"), kDefaultFrequenciesHz[size_t(i)], 0.0,
                         kDefaultQ);
}

PeqPreset flatPreset(EqEditorMode mode, const std::optional<PeqPreset>& templ) {
    PeqPreset flat;
    flat.name = QStringLiteral("Flat");
    if (!templ) {
        for (int i = 0; i < PeqPreset::kBandCount; ++i) flat.bands.append(defaultBand(i, mode));
    } else {
        for (const PeqBand& b : templ->bands) {
            // A parametric template keeps its types, frequencies and q; its bands are only
            // switched off and their gain zeroed.
            flat.bands.append(mode == EqEditorMode::Graphic
                                  ? PeqBand::make(true, QStringLiteral("PK"), b.frequencyHz, 0.0, kDefaultQ)
                                  : b.copyWith({.enabled = false, .gainDb = 0.0}));
        }
    }
    return normalizeForMode(mode, flat);
}

PeqPreset normalizeForMode(EqEditorMode mode, const PeqPreset& preset) {
    if (mode == EqEditorMode::Parametric) return preset;
    QList<PeqBand> bands;
    for (int i = 0; i < PeqPreset::kBandCount; ++i) {
        // Gains carry over by position, not by frequency; missing bands get 0 and those past the
        // tenth are dropped.
        const double gain = i < preset.bands.size() ? preset.bands[i].gainDb : 0.0;
        bands.append(PeqBand::make(true, QStringLiteral("PK"), kDefaultFrequenciesHz[size_t(i)], gain, kDefaultQ));
    }
    return preset.copyWith({.bands = bands});
}

}  // namespace PeqCodec
