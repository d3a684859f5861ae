/*
 * Holds the fixed tone curves and looks them up by levels or by id. Both lookups walk the same
 * list, so its order decides the index and which match comes first.
 */
#include "data/models/sound/tone_equalizer_preset.h"

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const QList<ToneEqualizerPreset>& ToneEqualizerPreset::builtIn() {
    static const QList<ToneEqualizerPreset> presets = [] {
        auto make = [](const char* id, QList<int> levels) {
            return ToneEqualizerPreset{QString::fromLatin1(id), QString::fromLatin1(id), std::move(levels)};
        };
        return QList<ToneEqualizerPreset>{
            make("none", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
            make("bass", {6, 4, 3, 3, 2, 0, 0, 0, 0, 0}),
            make("live", {3, 3, 2, 1, 1, -1, -2, -2, 1, 1}),
            make("rock", {4, 2, -2, 4, -1, 1, 3, 4, 5, 5}),
            make("pop", {2, 1, 0, -2, -3, -3, -2, 0, 1, 2}),
            make("vocal", {0, -1, -2, -2, -1, 2, 3, 2, 0, -1}),
            make("jazz", {1, 2, 2, 1, 0, 1, 2, 1, 1, 0}),
            make("electronic", {5, 6, 3, 0, -2, -1, 1, 3, 4, 3}),
            make("clear", {0, 0, -1, -2, -2, 0, 2, 3, 2, 1}),
            make("classical", {0, 0, 0, 0, 0, 0, -3, -3, -3, -4}),
        };
    }();
    return presets;
}

// Ten zeros match "none"; changing any one level by 1 away from a listed curve gives no match, as
// there is no tolerance.
std::optional<ToneEqualizerPreset> ToneEqualizerPreset::matchBuiltIn(const QList<int>& bands) {
    if (bands.size() != 10) return std::nullopt;
    for (const ToneEqualizerPreset& p : builtIn())
        if (p.levels == bands) return p;
    return std::nullopt;
}

// The comparison is case-sensitive: "bass" gives 1, "Bass" gives -1.
int ToneEqualizerPreset::indexOf(const QString& id) {
    const auto& list = builtIn();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).id == id) return int(i);
    return -1;
}
