/*
 * Resolves locale names to message catalogues and tone presets to display names.
 * tonePresetLabelFor() finds the preset by its levels and passes its id and own label to
 * tonePresetLabel(), which translates known ids.
 */
#include "presentation/screens/sound/sound_texts.h"
#include "data/models/sound/tone_equalizer_preset.h"

namespace SoundTexts {

MessageCatalogue catalogueFor(const QString& localeName) {
    // "de_CH" gives language "de" and region "CH"; a bare "en" gives an empty region.
    const QString language = localeName.section(QLatin1Char('_'), 0, 0);
    const QString region = localeName.section(QLatin1Char('_'), 1, 1);
    return MessageCatalogue::lookup(language, region);
}

QString tonePresetLabel(const MessageCatalogue& s, const QString& id, const QString& fallback) {
    static const QHash<QString, QString> keys{
        {QStringLiteral("none"), QStringLiteral("eqPresetNone")},
        {QStringLiteral("bass"), QStringLiteral("eqPresetBass")},
        {QStringLiteral("live"), QStringLiteral("eqPresetLive")},
        {QStringLiteral("rock"), QStringLiteral("eqPresetRock")},
        {QStringLiteral("pop"), QStringLiteral("eqPresetPop")},
        {QStringLiteral("vocal"), QStringLiteral("eqPresetVocal")},
        {QStringLiteral("jazz"), QStringLiteral("eqPresetJazz")},
        {QStringLiteral("electronic"), QStringLiteral("eqPresetElectronic")},
        {QStringLiteral("clear"), QStringLiteral("eqPresetClear")},
        {QStringLiteral("classical"), QStringLiteral("eqPresetClassical")},
    };
    // An id missing from the table yields an empty key, which selects the fallback, so a new
    // preset shows its own label until it is added here.
    const QString key = keys.value(id);
    return key.isEmpty() ? fallback : s.message(key);
}

QString tonePresetLabelFor(const MessageCatalogue& s, const QList<int>& bands) {
    const auto preset = ToneEqualizerPreset::matchBuiltIn(bands);
    return preset ? tonePresetLabel(s, preset->id, preset->label) : s.message(QStringLiteral("toneEqCustom"));
}

}  // namespace SoundTexts
