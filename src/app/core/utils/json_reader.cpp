/*
 * Turns loosely typed JSON into definite C++ types. The overloads taking a key list choose a value
 * with first() and pass it to the single-value overload, which holds the conversion rules;
 * objects() and texts() build on array() in the same way. Where conversion fails, integer(),
 * number() and the optional readers give none, text() and flag() give the fallback, and object()
 * and array() give an empty container.
 */
#include "json_reader.h"
#include <QJsonDocument>
#include <cmath>

namespace JsonReader {

// The order of `keys` is their priority. With keys "a", "b", {"a":null,"b":1} yields 1, but
// {"a":"x","b":1} yields "x": a value that later fails to convert does not send the search on to
// the next key.
QJsonValue first(const QJsonObject& o, const QStringList& keys) {
    for (const auto& k : keys) {
        const auto it = o.constFind(k);
        if (it != o.constEnd() && !it->isNull() && !it->isUndefined()) return *it;
    }
    return {};
}

std::optional<qint64> integer(const QJsonValue& v) {
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Casting a double outside the qint64 range is undefined behaviour, so the limit sits just
        // below 2^63, about 9.22e18. The cast drops the fraction toward zero: -3.7 becomes -3.
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18) return std::nullopt;
        return static_cast<qint64>(d);
    }
    if (v.isString()) {
        const QString s = v.toString().trimmed();
        bool ok = false;
        // Integer parsing comes first so that long ids in text keep every digit, which a double
        // could round above 2^53. The double attempt then takes "12.7" as 12 and "1e3" as 1000.
        const qint64 n = s.toLongLong(&ok, 10);
        if (ok) return n;
        const double d = s.toDouble(&ok);
        if (ok && std::isfinite(d) && std::fabs(d) <= 9.2e18) return static_cast<qint64>(d);
    }
    return std::nullopt;
}

std::optional<qint64> integer(const QJsonObject& o, const QStringList& keys) {
    return integer(first(o, keys));
}

std::optional<double> number(const QJsonValue& v) {
    if (v.isDouble()) {
        const double d = v.toDouble();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(d)) return d;
    }
    return std::nullopt;
}

std::optional<double> number(const QJsonObject& o, const QStringList& keys) {
    return number(first(o, keys));
}

std::optional<QString> optionalText(const QJsonValue& v) {
    if (v.isString()) return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Whole numbers go through qint64 so that large ones are not written with an exponent.
        // Others get 17 significant digits, enough to read back the same double: 1.5 gives "1.5",
        // 0.1 gives "0.10000000000000001".
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.2e18)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 17);
    }
    if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return std::nullopt;
}

QString text(const QJsonValue& v, const QString& fallback) {
    // The fallback stands in for null, objects and arrays; an empty string is a value and is
    // returned as it is.
    return optionalText(v).value_or(fallback);
}

QString text(const QJsonObject& o, const QStringList& keys, const QString& fallback) {
    return text(first(o, keys), fallback);
}

std::optional<bool> optionalFlag(const QJsonValue& v) {
    if (v.isBool()) return v.toBool();
    if (v.isDouble()) return v.toDouble() != 0;
    if (v.isString()) {
        const QString s = v.toString().trimmed().toLower();
        if (s == u"true" || s == u"1" || s == u"yes") return true;
        if (s == u"false" || s == u"0" || s == u"no") return false;
    }
    // Other words, such as "on", are neither true nor false, so flag() answers with its fallback.
    return std::nullopt;
}

bool flag(const QJsonValue& v, bool fallback) {
    return optionalFlag(v).value_or(fallback);
}

bool flag(const QJsonObject& o, const QStringList& keys, bool fallback) {
    return flag(first(o, keys), fallback);
}

QJsonObject object(const QJsonValue& v) {
    if (v.isObject()) return v.toObject();
    if (v.isString()) {
        const QString s = v.toString().trimmed();
        // Text that fails to parse gives a null document, whose object() is empty.
        if (s.startsWith(u'{')) return QJsonDocument::fromJson(s.toUtf8()).object();
    }
    return {};
}

QJsonObject object(const QJsonObject& o, const QStringList& keys) {
    return object(first(o, keys));
}

QJsonArray array(const QJsonValue& v) {
    if (v.isArray()) return v.toArray();
    if (v.isObject()) {
        QJsonArray values;
        const QJsonObject obj = v.toObject();
        // QJsonObject iterates in key order, compared as text, so the value under "10" comes
        // before the one under "2".
        for (auto it = obj.begin(); it != obj.end(); ++it) values.append(it.value());
        return values;
    }
    if (v.isString()) {
        const QString s = v.toString().trimmed();
        if (s.startsWith(u'[')) return QJsonDocument::fromJson(s.toUtf8()).array();
    }
    return {};
}

QJsonArray array(const QJsonObject& o, const QStringList& keys) {
    return array(first(o, keys));
}

QList<QJsonObject> objects(const QJsonObject& o, const QStringList& keys) {
    QList<QJsonObject> out;
    for (const auto& v : array(o, keys))
        if (v.isObject()) out.append(v.toObject());
    return out;
}

QStringList texts(const QJsonObject& o, const QStringList& keys) {
    QStringList out;
    for (const auto& v : array(o, keys)) {
        // Nulls and nested containers become empty text and are dropped, so positions in the
        // result may not match those in the array.
        const QString s = text(v).trimmed();
        if (!s.isEmpty()) out.append(s);
    }
    return out;
}

}  // namespace JsonReader
