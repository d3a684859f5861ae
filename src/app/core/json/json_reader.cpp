/*
 * Turns loosely typed JSON values into Qt and standard types, in two layers. The free functions
 * report no error: an overload that takes an object and a key list picks one value, mostly with
 * first(), and hands it to the single-value reading, which answers with none, a fallback or an
 * empty container when the value does not fit. The Strict methods look keys up through present(),
 * record a misfit with fail() and return a default, so a record can be read to its end and ok()
 * checked once afterwards.
 */
#include "core/json/json_reader.h"
#include <QJsonDocument>
#include <QLocale>
#include <cmath>

namespace JsonReader {

QJsonValue first(const QJsonObject& o, const QStringList& keys) {
    for (const auto& k : keys) {
        const auto it = o.constFind(k);
        // A null counts as absent, so a later alias can still supply the value: {"a": null, "b":
        // 3} read with keys a, b gives 3.
        if (it != o.constEnd() && !it->isNull() && !it->isUndefined()) return *it;
    }
    return {};
}

std::optional<qint64> integer(const QJsonValue& v) {
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Casting a double outside the qint64 range is undefined behaviour; 9.2e18 lies just below
        // the type's maximum of about 9.22e18.
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18) return std::nullopt;
        return static_cast<qint64>(d);
    }
    if (v.isString()) {
        const QString s = v.toString().trimmed();
        bool ok = false;
        const qint64 n = s.toLongLong(&ok, 10);
        if (ok) return n;
        // Text that is no plain integer gets a second try as a double, so "12.7" gives 12 and
        // "1e3" gives 1000. Integers are tried first because a double cannot hold every large one
        // exactly.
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
    // The kinds are checked before the call because textForm() would write a list or an object as
    // JSON instead of giving none.
    if (v.isString() || v.isDouble() || v.isBool()) return textForm(v);
    return std::nullopt;
}

QString text(const QJsonValue& v, const QString& fallback) {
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
    // An unknown word is none rather than false, so flag() returns its fallback for it: "on" with
    // fallback true reads as true.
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
        // Text that opens with a brace but does not parse yields a null document, whose object()
        // is empty, so broken JSON looks the same as an absent object.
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
        // QJsonObject iterates in the order of its sorted keys, not in the order of the reply: the
        // values of keys "1", "2", "10" come out as 1, 10, 2.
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
        // Nulls, lists and objects inside the array read as empty text here, so they drop out
        // together with the blank entries.
        const QString s = text(v).trimmed();
        if (!s.isEmpty()) out.append(s);
    }
    return out;
}

QStringList keys(std::initializer_list<const char*> names) {
    QStringList out;
    out.reserve(qsizetype(names.size()));
    for (const char* n : names) out.append(QLatin1String(n));
    return out;
}

QJsonValue firstPresent(const QJsonObject& o, const QStringList& keys) {
    for (const auto& k : keys) {
        const auto it = o.constFind(k);
        // Unlike first(), this stops at a null: {"a": null, "b": 3} with keys a, b gives null, not
        // 3.
        if (it != o.constEnd()) return *it;
    }
    return QJsonValue(QJsonValue::Undefined);
}

bool isWholeNumber(const QJsonValue& v) {
    if (!v.isDouble()) return false;
    const double d = v.toDouble();
    return std::isfinite(d) && d == std::trunc(d) && std::fabs(d) <= 9.2e18;
}

std::optional<qint64> wholeNumber(const QJsonValue& v, Fraction f) {
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18) return std::nullopt;
        // For 2.5 and -2.5, Round gives 3 and -3, Truncate gives 2 and -2.
        return static_cast<qint64>(f == Fraction::Round ? std::round(d) : std::trunc(d));
    }
    if (v.isString()) {
        bool ok = false;
        // There is no second try as a double here, which is the difference from integer() for
        // text.
        const qint64 n = v.toString().trimmed().toLongLong(&ok, 10);
        if (ok) return n;
    }
    return std::nullopt;
}

std::optional<qint64> wholeNumber(const QJsonObject& o, const QStringList& keys, Fraction f) {
    return wholeNumber(first(o, keys), f);
}

std::optional<QString> textForm(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double:
        // Whole numbers are printed through qint64 because the 'g' format can switch to an
        // exponent for large ones; a whole number beyond 9.2e18 still takes the line below.
        if (isWholeNumber(v)) return QString::number(static_cast<qint64>(v.toDouble()));
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    default:
        return std::nullopt;
    }
}

std::optional<QString> cleanText(const QJsonValue& v, Qt::CaseSensitivity nullCase) {
    auto s = textForm(v);
    if (!s) return std::nullopt;
    const QString t = s->trimmed();
    // The comparison uses the trimmed text, so " null " counts as no value too.
    if (t.isEmpty() || t.compare(u"null", nullCase) == 0) return std::nullopt;
    return t;
}

std::optional<QString> cleanText(const QJsonObject& o, const QStringList& keys,
                                 Qt::CaseSensitivity nullCase) {
    return cleanText(first(o, keys), nullCase);
}

std::optional<bool> wordFlag(const QJsonValue& v, const QStringList& yes, const QStringList& no,
                             bool trim) {
    if (v.isBool()) return v.toBool();
    if (v.isDouble()) return v.toDouble() != 0;
    if (v.isString()) {
        // The text is lower-cased before the lookup, so entries of `yes` and `no` must be lower
        // case to match at all.
        QString s = v.toString().toLower();
        if (trim) s = s.trimmed();
        if (yes.contains(s)) return true;
        if (no.contains(s)) return false;
    }
    return std::nullopt;
}

bool isTrue(const QJsonValue& v) { return v.isBool() && v.toBool(); }

qint64 integerOrZero(const QJsonValue& v) { return integer(v).value_or(0); }

std::optional<QString> trimmedText(const QJsonValue& v) {
    const QString t = text(v).trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

bool flagTrueOrOne(const QJsonValue& v) {
    // The empty `no` list needs no entries: any text outside `yes` gives none, which value_or
    // turns into false.
    return wordFlag(v, {QStringLiteral("true"), QStringLiteral("1")}, {}, true).value_or(false);
}

bool looseFlag(const QJsonValue& v) {
    return wordFlag(v, {QStringLiteral("true")}, {}, false).value_or(false);
}

bool isSuccessCode(const QJsonValue& v) {
    if (v.isDouble()) return v.toDouble() == 1 || v.toDouble() == 200;
    // Text is compared as it stands, without trimming: "200" is a success code, " 200" is not.
    return v.isString() && (v.toString() == u"1" || v.toString() == u"200");
}

// --- Strict ---

void Strict::fail(const QString& message) {
    // Only the first failure is kept, since later ones often follow from it. With m_where "track",
    // the message "no id" is stored as "track: no id".
    if (m_error.isEmpty()) m_error = m_where.isEmpty() ? message : m_where + QStringLiteral(": ") + message;
}

bool Strict::adopt(const Strict& nested) {
    // The nested error already carries its own place, so the places add up from outer to inner, as
    // in "album: track: no id".
    if (!nested.ok()) fail(nested.error());
    return nested.ok();
}

// Records only that a required key is missing or null; the value is returned in either case, and
// checking its kind is left to the caller. `kind` serves the error message alone.
QJsonValue Strict::present(const QString& key, bool required, const char* kind) {
    const QJsonValue v = m_o.value(key);
    if ((v.isUndefined() || v.isNull()) && required)
        fail(QStringLiteral("\"%1\" is missing, expected %2").arg(key, QLatin1String(kind)));
    return v;
}

QString Strict::requiredText(const QString& key) {
    const QJsonValue v = present(key, true, "text");
    if (v.isString()) return v.toString();
    // A missing or null value is left out here because present() has already reported it.
    if (!v.isUndefined() && !v.isNull()) fail(QStringLiteral("\"%1\" is not a text").arg(key));
    return {};
}

std::optional<QString> Strict::optionalText(const QString& key) {
    const QJsonValue v = present(key, false, "text");
    if (v.isString()) return v.toString();
    if (!v.isUndefined() && !v.isNull()) fail(QStringLiteral("\"%1\" is not a text").arg(key));
    return std::nullopt;
}

std::optional<qint64> Strict::optionalNumber(const QString& key) {
    const QJsonValue v = present(key, false, "number");
    if (v.isDouble()) {
        // For a JSON number, wholeNumber() gives none only when the value is not finite or exceeds
        // 9.2e18, hence the range message. A fraction passes: 7.9 reads as 7.
        if (auto n = wholeNumber(v)) return n;
        fail(QStringLiteral("\"%1\" is out of range").arg(key));
    } else if (!v.isUndefined() && !v.isNull()) {
        fail(QStringLiteral("\"%1\" is not a number").arg(key));
    }
    return std::nullopt;
}

qint64 Strict::requiredNumber(const QString& key) {
    // Called only to record a missing key; optionalNumber() then looks the value up again and
    // checks its kind. The 0 returned on failure looks like a real 0, so only ok() tells them
    // apart.
    present(key, true, "number");
    return optionalNumber(key).value_or(0);
}

qint64 Strict::requiredWholeNumber(const QString& key) {
    const QJsonValue v = present(key, true, "integer");
    // A value of 7.9 fails here, while requiredNumber() takes it as 7. A number too large for
    // isWholeNumber() ends in the same "not an integer" failure.
    if (isWholeNumber(v)) return static_cast<qint64>(v.toDouble());
    if (!v.isUndefined() && !v.isNull()) fail(QStringLiteral("\"%1\" is not an integer").arg(key));
    return 0;
}

std::optional<bool> Strict::optionalFlag(const QString& key) {
    const QJsonValue v = present(key, false, "boolean");
    if (v.isBool()) return v.toBool();
    if (!v.isUndefined() && !v.isNull()) fail(QStringLiteral("\"%1\" is not a boolean").arg(key));
    return std::nullopt;
}

bool Strict::requiredFlag(const QString& key) {
    present(key, true, "boolean");
    return optionalFlag(key).value_or(false);
}

std::optional<QStringList> Strict::optionalTextList(const QString& key) {
    const QJsonValue v = present(key, false, "list of texts");
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    if (!v.isArray()) {
        fail(QStringLiteral("\"%1\" is not a list").arg(key));
        return std::nullopt;
    }
    QStringList out;
    for (const auto& e : v.toArray()) {
        // One wrong element discards the whole list, the texts already gathered included; numbers
        // are not converted to text as texts() does.
        if (!e.isString()) {
            fail(QStringLiteral("\"%1\" holds a value that is not a text").arg(key));
            return std::nullopt;
        }
        out.append(e.toString());
    }
    return out;
}

QStringList Strict::requiredTextList(const QString& key) {
    present(key, true, "list of texts");
    return optionalTextList(key).value_or(QStringList{});
}

std::optional<QJsonObject> Strict::optionalObject(const QString& key) {
    const QJsonValue v = present(key, false, "object");
    if (v.isObject()) return v.toObject();
    if (!v.isUndefined() && !v.isNull()) fail(QStringLiteral("\"%1\" is not an object").arg(key));
    return std::nullopt;
}

std::optional<QString> Strict::firstText(const QStringList& keys) {
    // Absent and null keys are passed over without a failure. A key of another kind fails the
    // reader, and that failure stays even when a later key yields a text.
    for (const QString& key : keys)
        if (auto t = optionalText(key)) return t;
    return std::nullopt;
}

QList<QJsonObject> Strict::objectsOfList(const QString& key) {
    const QJsonValue v = present(key, false, "list");
    QList<QJsonObject> out;
    if (v.isUndefined() || v.isNull()) return out;
    if (!v.isArray()) {
        fail(QStringLiteral("\"%1\" is not a list").arg(key));
        return out;
    }
    // Elements of other kinds are skipped without a failure, so the result can be shorter than the
    // array and its indexes need not match.
    for (const auto& e : v.toArray())
        if (e.isObject()) out.append(e.toObject());
    return out;
}

QList<QJsonObject> Strict::objectList(const QString& key, bool required) {
    const QJsonValue v = present(key, required, "list");
    QList<QJsonObject> out;
    if (v.isUndefined() || v.isNull()) return out;
    if (!v.isArray()) {
        fail(QStringLiteral("\"%1\" is not a list").arg(key));
        return out;
    }
    for (const auto& e : v.toArray()) {
        if (!e.isObject()) {
            fail(QStringLiteral("\"%1\" holds an element that is not an object").arg(key));
            // Returns an empty list rather than the objects read so far, so a caller never works
            // on part of a broken list.
            return {};
        }
        out.append(e.toObject());
    }
    return out;
}

}  // namespace JsonReader
