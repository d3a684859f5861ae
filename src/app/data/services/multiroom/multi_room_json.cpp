#include "data/services/multiroom/multi_room_json.h"
#include "core/json/json_reader.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace MultiRoomJson {
namespace {
// Truncated toward zero and kept inside qint64; none for NaN and infinities.
std::optional<qint64> truncatedNumber(double d) {
    if (!std::isfinite(d)) return std::nullopt;
    const double t = std::trunc(d);
    if (t >= 9.2e18) return std::numeric_limits<qint64>::max();
    if (t <= -9.2e18) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(t);
}
}  // namespace

QString text(const QJsonValue& v) { return JsonReader::textForm(v).value_or(QString()); }

QString deviceMessage(const QJsonValue& v) {
    // Only a window is read: the shown message comes from its start.
    const QString raw = text(v).left(kMaxDeviceMessageChars * 4);
    QString out;
    out.reserve(raw.size());
    bool blank = false;
    for (const QChar c : raw) {
        // Line and paragraph separators, bidi controls and other format characters go too.
        const bool space = c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
        if (space) {
            blank = !out.isEmpty();
            continue;
        }
        if (blank) out += u' ';
        blank = false;
        out += c;
    }
    if (out.size() > kMaxDeviceMessageChars) {
        out.truncate(kMaxDeviceMessageChars - 1);
        if (out.back().isHighSurrogate()) out.chop(1);
        out += u'…';
    }
    return out;
}

qint64 integer(const QJsonValue& v) {
    if (v.isDouble()) return truncatedNumber(v.toDouble()).value_or(0);
    bool ok = false;
    const qint64 n = text(v).toLongLong(&ok, 10);
    return ok ? n : 0;
}

bool flag(const QJsonValue& v) { return JsonReader::flagTrueOrOne(v); }

int volumePercent(const QJsonValue& v) {
    if (v.isUndefined() || v.isNull()) return -1;
    std::optional<qint64> n;
    if (v.isDouble()) {
        n = truncatedNumber(v.toDouble());
    } else {
        bool ok = false;
        const qint64 parsed = text(v).trimmed().toLongLong(&ok, 10);
        if (ok) n = parsed;
    }
    if (!n) return -1;
    return static_cast<int>(std::clamp<qint64>(*n, -1, 100));
}
}  // namespace MultiRoomJson
