/*
 * Reads the service's JSON values leniently, so that callers get a fallback instead of an error.
 * text and nullableInteger do the type handling; firstText, flag and integer build on them, and
 * maps filters a list through map.
 */
#include "features/qq_music/data/qq_music_values.h"
#include "core/json/json_reader.h"
#include <QJsonArray>
#include <cmath>

namespace QqMusicValues {

QString text(const QJsonValue& v) {
    if (v.isArray() || v.isObject()) return {};
    // A whole number keeps every digit of a 64-bit id.
    if (v.isDouble() && JsonReader::isWholeNumber(v)) return QString::number(v.toInteger());
    return JsonReader::textForm(v).value_or(QString()).trimmed();
}

QString firstText(const QJsonObject& o, const QStringList& keys) {
    for (const QString& key : keys)
        if (QString t = text(o.value(key)); !t.isEmpty()) return t;
    return {};
}

bool flag(const QJsonValue& v) {
    if (v.isBool()) return v.toBool();
    if (v.isDouble()) return v.toDouble() != 0;
    const QString t = text(v).toLower();
    return t == u"true" || t == u"1";
}

namespace {
std::optional<qint64> parseInteger(QString t) {
    t = t.trimmed();
    bool negative = false;
    if (t.startsWith(u'+') || t.startsWith(u'-')) {
        // The sign is taken off before the base is chosen, so "-0x10" is -16, while a second sign
        // as in "+-5" fails the digit check.
        negative = t.startsWith(u'-');
        t = t.mid(1);
    }
    int base = 10;
    if (t.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        t = t.mid(2);
    }
    if (t.isEmpty()) return std::nullopt;
    for (const QChar c : t) {
        const bool digit = base == 16 ? c.isDigit() || QStringLiteral("abcdefABCDEF").contains(c) : c.isDigit();
        // QChar::isDigit also accepts digits of other scripts, so the ASCII limit is needed as
        // well.
        if (!digit || c.unicode() > 0x7f) return std::nullopt;
    }
    bool ok = false;
    const qint64 n = t.toLongLong(&ok, base);  // base given: a leading 0 is never octal
    // Digits that pass the check can still overflow 64 bits, which gives none and not a clipped
    // number.
    if (!ok) return std::nullopt;
    return negative ? -n : n;
}
}  // namespace

std::optional<qint64> nullableInteger(const QJsonValue& v) {
    if (v.isDouble()) {
        const double d = v.toDouble();
        // The bound keeps the cast below within the range of qint64, since converting a larger
        // double is undefined in C++.
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18) return std::nullopt;
        if (JsonReader::isWholeNumber(v)) return v.toInteger();  // exact for 64-bit ids
        // The number 12.9 gives 12 and -12.9 gives -12.
        return static_cast<qint64>(std::trunc(d));
    }
    if (v.isString()) return parseInteger(v.toString());
    return std::nullopt;
}

qint64 integer(const QJsonValue& v) { return nullableInteger(v).value_or(0); }

QJsonObject map(const QJsonValue& v) { return v.isObject() ? v.toObject() : QJsonObject(); }

QList<QJsonObject> maps(const QJsonValue& v) {
    QList<QJsonObject> out;
    if (!v.isArray()) return out;
    // Entries that are not maps, or are empty maps, drop out, so positions in the result can
    // differ from those in the JSON list.
    for (const QJsonValue& e : v.toArray())
        if (QJsonObject o = map(e); !o.isEmpty()) out.append(std::move(o));
    return out;
}

bool isSuccessCode(const QJsonValue& code) {
    if (code.isDouble()) return code.toDouble() == 200;
    // Text is compared as written after trimming: " 200 " passes, "0200" does not.
    return code.isString() && code.toString().trimmed() == u"200";
}

}  // namespace QqMusicValues
