/*
 * Creates and converts single EQ filters. Reading from JSON and copying with changes both go
 * through make(), which normalises the type and clamps the numbers, so the range rules live in one
 * place.
 */
#include "data/models/sound/peq_band.h"
#include "data/models/sound/peq_values.h"
#include "data/models/sound/sound_processing_values.h"
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {
double clampFinite(double v, double lo, double hi) {
    // std::clamp would hand NaN back unchanged, as its comparisons are all false; here it becomes
    // the lower bound. Infinities clamp to the nearer limit.
    if (std::isnan(v)) return lo;
    return std::clamp(v, lo, hi);
}
}  // namespace

QString PeqBand::normalizedType(const QString& type) {
    static const QStringList known{QStringLiteral("PK"), QStringLiteral("LS"), QStringLiteral("HS"),
                                   QStringLiteral("HP"), QStringLiteral("LP"), QStringLiteral("NO")};
    const QString upper = type.toUpper();
    return known.contains(upper) ? upper : QStringLiteral("PK");
}

bool PeqBand::carriesGain(const QString& type) {
    // Compares exact upper-case codes, so pass it a normalised type.
    return type == u"PK" || type == u"LS" || type == u"HS";
}

PeqBand PeqBand::make(bool enabled, const QString& type, double frequencyHz, double gainDb, double q) {
    PeqBand b;
    b.enabled = enabled;
    b.type = normalizedType(type);
    b.frequencyHz = clampFinite(frequencyHz, kMinFrequencyHz, kMaxFrequencyHz);
    // Uses the normalised b.type, not the argument: "pk" with 15 dB is stored as PK with 12, while
    // "hp" with 5 dB is stored with 0.
    b.gainDb = carriesGain(b.type) ? clampFinite(gainDb, -kGainLimitDb, kGainLimitDb) : 0.0;
    b.q = clampFinite(q, kMinQ, kMaxQ);
    return b;
}

PeqBand PeqBand::fromJson(const QJsonObject& o) {
    return make(PeqValues::flag(o.value(u"enabled")), SoundProcessingValues::text(o.value(u"type")),
                PeqValues::real(o.value(u"frequencyHz")), PeqValues::real(o.value(u"gainDb")),
                PeqValues::real(o.value(u"q"), 1.0));
}

OrderedJson PeqBand::toJson() const {
    return OrderedJson{{QStringLiteral("enabled"), enabled},
                       {QStringLiteral("type"), type},
                       {QStringLiteral("frequencyHz"), frequencyHz},
                       {QStringLiteral("gainDb"), gainDb},
                       {QStringLiteral("q"), q}};
}

PeqBand PeqBand::copyWith(const Change& c) const {
    // Changing PK to HP here zeroes the gain, and changing back doesn't restore it.
    return make(c.enabled.value_or(enabled), c.type.value_or(type), c.frequencyHz.value_or(frequencyHz),
                c.gainDb.value_or(gainDb), c.q.value_or(q));
}
