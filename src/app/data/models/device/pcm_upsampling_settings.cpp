/*
 * Reads the setting from a JSON object and accepts it only when mode, factor and algorithm are all
 * known values.
 */
#include "data/models/device/pcm_upsampling_settings.h"
#include "core/json/json_reader.h"
#include <QJsonObject>
#include <QStringList>

std::optional<PcmUpsamplingSettings> PcmUpsamplingSettings::tryParse(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject o = value.toObject();
    PcmUpsamplingSettings s;
    s.mode = JsonReader::text(o.value(QStringLiteral("mode")));
    bool ok = false;
    // toLongLong() returns 0 for text that is no number, and ok records that case for the check
    // below.
    s.factor = JsonReader::text(o.value(QStringLiteral("factor"))).toLongLong(&ok);
    s.algorithm = JsonReader::text(o.value(QStringLiteral("algorithm")));
    static const QStringList modes{QStringLiteral("bypass"), QStringLiteral("pcm"), QStringLiteral("dsd128")};
    static const QStringList algorithms{QStringLiteral("kaiser"), QStringLiteral("blackman_nuttall")};
    // The names are compared with case, so "PCM" is refused, and a factor of 3 is refused although
    // it lies between allowed values.
    if (!ok || !modes.contains(s.mode) || !algorithms.contains(s.algorithm)
        || !(s.factor == 1 || s.factor == 2 || s.factor == 4 || s.factor == 8))
        return std::nullopt;
    return s;
}
