/*
 * Reads, writes and copies EQ presets. fromJson tolerates a short, long or partly invalid band
 * list and still yields ten bands, using PeqBand for the entries present and PeqCodec for the
 * padding.
 */
#include "data/models/sound/peq_preset.h"
#include "data/models/sound/peq_codec.h"
#include "data/models/sound/peq_values.h"
#include "data/models/sound/sound_processing_values.h"
#include <QJsonArray>
#include <algorithm>
#include <cmath>

double PeqPreset::clampPreamp(double db) {
    // NaN becomes 0 dB, no change in level, rather than the lower limit of -24.
    if (std::isnan(db)) return 0.0;
    return std::clamp(db, kMinPreampDb, kMaxPreampDb);
}

PeqPreset PeqPreset::fromJson(const QJsonObject& o) {
    PeqPreset p;
    const QJsonValue bands = o.value(u"bands");
    if (bands.isArray()) {
        for (const QJsonValue& b : bands.toArray()) {
            if (p.bands.size() == kBandCount) break;
            // Skipped entries leave no gap: from an object, a null and an object come two adjacent
            // bands.
            if (b.isObject()) p.bands.append(PeqBand::fromJson(b.toObject()));
        }
    }
    // The current size is the index of the next default, so with two bands read the padding starts
    // at 125 Hz.
    while (p.bands.size() < kBandCount)
        p.bands.append(PeqCodec::defaultBand(int(p.bands.size()), EqEditorMode::Parametric));
    p.name = SoundProcessingValues::text(o.value(u"name"));
    p.preampDb = clampPreamp(PeqValues::real(o.value(u"preampDb")));
    p.builtIn = PeqValues::flag(o.value(u"builtIn"));
    const QJsonValue shown = o.value(u"displayName");
    // Left unset on null, so that shownName() falls back to the name.
    if (!shown.isUndefined() && !shown.isNull()) p.displayName = SoundProcessingValues::text(shown);
    return p;
}

OrderedJson PeqPreset::toJson() const {
    QList<OrderedJson> bandJson;
    bandJson.reserve(bands.size());
    for (const PeqBand& b : bands) bandJson.append(b.toJson());
    OrderedJson o;
    // The order of these calls sets the order of the keys.
    o.set(QStringLiteral("format"), QStringLiteral("vsn-peq"));
    o.set(QStringLiteral("version"), 1);
    o.set(QStringLiteral("name"), name);
    o.set(QStringLiteral("preampDb"), preampDb);
    o.set(QStringLiteral("bands"), bandJson);
    return o;
}

PeqPreset PeqPreset::copyWith(const Change& c) const {
    PeqPreset p = *this;
    if (c.bands) p.bands = *c.bands;
    if (c.name) p.name = *c.name;
    // Only the preamp is clamped again; bands are taken as given, without a check of their count.
    if (c.preampDb) p.preampDb = clampPreamp(*c.preampDb);
    return p;
}
