/*
 * Converts loosely typed JSON values to flags, integers and text, giving false, 0 or "" instead of
 * an error.
 */
#include "data/models/sound/sound_processing_values.h"
#include "core/json/json_reader.h"

namespace SoundProcessingValues {

bool flag(const QJsonValue& v) {
    if (v.isBool()) return v.toBool();
    // Only exactly 1 counts as true; 2 or 0.5 reads as false.
    if (v.isDouble()) return v.toDouble() == 1.0;
    if (!v.isString()) return false;
    const QString t = v.toString().trimmed().toLower();
    return t == u"true" || t == u"1";
}

qint64 integer(const QJsonValue& v) {
    if (v.isDouble()) return JsonReader::integerOrZero(v);
    if (!v.isString()) return 0;
    // Whole-number text only: "3.5" is not an integer.
    bool ok = false;
    // Text beyond 64 bits fails the conversion too and reads as 0.
    const qint64 n = v.toString().toLongLong(&ok);
    return ok ? n : 0;
}

QString text(const QJsonValue& v) {
    if (v.isUndefined() || v.isNull()) return {};
    return JsonReader::text(v);
}

}  // namespace SoundProcessingValues
