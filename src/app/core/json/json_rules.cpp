/*
 * Reads typed values from a JSON object or a single value, strictly or tolerantly. The strict
 * readers look a key up, treat undefined and null alike as absent, and leave through fail() on a
 * wrong type; the require functions wrap the optional ones and turn an empty result into the same
 * error. The tolerant ones take a value already looked up and answer a fallback instead of calling
 * fail().
 */
#include "core/json/json_rules.h"
#include "core/json/json_reader.h"
#include <cmath>

namespace JsonRules {
namespace {
// For key "id" and wanted "a number" the message reads: "id" is not a number.
[[noreturn]] void fail(const QString& key, const char* wanted) {
    throw JsonTypeError(QStringLiteral("\"%1\" is not %2").arg(key, QLatin1String(wanted)).toStdString());
}
bool absent(const QJsonValue& v) { return v.isUndefined() || v.isNull(); }
}  // namespace

qint64 requireNumber(const QJsonObject& o, const QString& key) {
    const auto n = optionalNumber(o, key);
    // Only absent or null gets here, as a wrong type has already thrown in optionalNumber. fail()
    // does not return, so the dereference below has a value.
    if (!n) fail(key, "a number");
    return *n;
}

QString requireText(const QJsonObject& o, const QString& key) {
    const auto t = optionalText(o, key);
    if (!t) fail(key, "text");
    return *t;
}

bool requireBool(const QJsonObject& o, const QString& key) {
    const auto b = optionalBool(o, key);
    if (!b) fail(key, "a boolean");
    return *b;
}

std::optional<qint64> optionalNumber(const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
    if (absent(v)) return std::nullopt;
    // The finite check comes before the cast, since NaN or infinity has no integer form.
    if (!v.isDouble() || !std::isfinite(v.toDouble())) fail(key, "a number");
    return static_cast<qint64>(v.toDouble());
}

std::optional<QString> optionalText(const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
    if (absent(v)) return std::nullopt;
    if (!v.isString()) fail(key, "text");
    return v.toString();
}

std::optional<bool> optionalBool(const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
    if (absent(v)) return std::nullopt;
    if (!v.isBool()) fail(key, "a boolean");
    return v.toBool();
}

QList<QJsonObject> objectList(const QJsonObject& o, const QString& key, bool required) {
    const QJsonValue v = o.value(key);
    if (absent(v)) {
        // An empty array is not absent: it passes even when required and gives an empty list.
        if (required) fail(key, "a list");
        return {};
    }
    if (!v.isArray()) fail(key, "a list");
    QList<QJsonObject> out;
    for (const QJsonValue& e : v.toArray()) {
        if (!e.isObject()) fail(key, "a list of objects");
        out.append(e.toObject());
    }
    return out;
}

QList<QJsonObject> objectsOfList(const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
    if (absent(v)) return {};
    if (!v.isArray()) fail(key, "a list");
    QList<QJsonObject> out;
    for (const QJsonValue& e : v.toArray())
        if (e.isObject()) out.append(e.toObject());
    return out;
}

std::optional<QString> firstText(const QJsonObject& o, const QStringList& keys) {
    // An empty string counts as found and ends the search, while null moves on to the next key. A
    // wrong type throws at once, even if a later key holds text.
    for (const QString& key : keys)
        if (const auto t = optionalText(o, key)) return t;
    return std::nullopt;
}

bool looseFlag(const QJsonValue& v) {
    if (v.isBool()) return v.toBool();
    if (v.isDouble()) return v.toDouble() != 0;
    if (absent(v)) return false;
    return JsonReader::text(v).toLower() == u"true";
}

bool isTrue(const QJsonValue& v) { return v.isBool() && v.toBool(); }

qint64 integerOrZero(const QJsonValue& v) { return JsonReader::integer(v).value_or(0); }

std::optional<QString> trimmedText(const QJsonValue& v) {
    const QString t = JsonReader::text(v).trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

bool flagTrueOrOne(const QJsonValue& v) {
    if (v.isBool()) return v.toBool();
    if (v.isDouble()) return v.toDouble() != 0;
    const QString t = JsonReader::text(v).trimmed().toLower();
    return t == u"true" || t == u"1";
}

bool isSuccessCode(const QJsonValue& v) {
    if (v.isDouble()) return v.toDouble() == 1 || v.toDouble() == 200;
    // Text is compared as it stands, so "200 " is no success code; neither is the boolean true.
    return v.isString() && (v.toString() == u"1" || v.toString() == u"200");
}

}  // namespace JsonRules
