/*
 * Reads single JSON values leniently, falling back instead of reporting an error.
 */
#include "data/models/sound/peq_values.h"
#include "data/models/sound/sound_processing_values.h"
#include <cmath>

namespace PeqValues {

bool flag(const QJsonValue& v) {
    if (v.isBool()) return v.toBool();
    const QString t = SoundProcessingValues::text(v);
    return t.toLower() == u"true" || t == u"1";
}

double real(const QJsonValue& v, double fallback) {
    if (v.isDouble()) return v.toDouble();
    if (!v.isString()) return fallback;
    bool ok = false;
    const double d = v.toString().toDouble(&ok);
    return ok && std::isfinite(d) ? d : fallback;
}

}  // namespace PeqValues
