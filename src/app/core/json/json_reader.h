#pragma once
#include "app_export.h"
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <optional>

// Lenient reading of device replies: the firmware sends the same field under
// several names (camelCase, snake_case, aliases) and numbers or booleans as
// text, so every record reads through here instead of repeating the rules.
namespace JsonReader {

// The first of `keys` that is present and not null.
APP_EXPORT QJsonValue first(const QJsonObject& o, const QStringList& keys);

// Whole numbers: JSON numbers (fraction dropped) or decimal text ("0012" is 12).
APP_EXPORT std::optional<qint64> integer(const QJsonValue& v);
APP_EXPORT std::optional<qint64> integer(const QJsonObject& o, const QStringList& keys);
// Any finite number, from a JSON number or text.
APP_EXPORT std::optional<double> number(const QJsonValue& v);
APP_EXPORT std::optional<double> number(const QJsonObject& o, const QStringList& keys);
// Text of a text, number or boolean, as textForm writes it; none for lists,
// objects, null and undefined.
APP_EXPORT std::optional<QString> optionalText(const QJsonValue& v);
APP_EXPORT QString text(const QJsonValue& v, const QString& fallback = {});
APP_EXPORT QString text(const QJsonObject& o, const QStringList& keys, const QString& fallback = {});
// Booleans from true/false, non-zero numbers, "true"/"false"/"1"/"0"/"yes"/"no".
APP_EXPORT std::optional<bool> optionalFlag(const QJsonValue& v);
APP_EXPORT bool flag(const QJsonValue& v, bool fallback = false);
APP_EXPORT bool flag(const QJsonObject& o, const QStringList& keys, bool fallback = false);
// An object, or an object encoded as JSON text; empty otherwise.
APP_EXPORT QJsonObject object(const QJsonValue& v);
APP_EXPORT QJsonObject object(const QJsonObject& o, const QStringList& keys);
// An array; an object is read as the list of its values (devices send both);
// an array encoded as JSON text is decoded; anything else is empty.
APP_EXPORT QJsonArray array(const QJsonValue& v);
APP_EXPORT QJsonArray array(const QJsonObject& o, const QStringList& keys);
// The objects of an array (non-objects skipped).
APP_EXPORT QList<QJsonObject> objects(const QJsonObject& o, const QStringList& keys);
// The non-empty texts of an array (numbers as text).
APP_EXPORT QStringList texts(const QJsonObject& o, const QStringList& keys);

// --- Finer rules some records need ---

// A key list from plain literals: keys({"a", "b"}).
APP_EXPORT QStringList keys(std::initializer_list<const char*> names);

// The value of the first of `keys` that is present at all, null included
// (undefined when none is): for fields where a present key decides.
APP_EXPORT QJsonValue firstPresent(const QJsonObject& o, const QStringList& keys);
// A JSON number with no fraction. Qt keeps 1.0 and 1 alike, so 1.0 counts too.
APP_EXPORT bool isWholeNumber(const QJsonValue& v);
// Whole numbers from a JSON number (fraction truncated, or rounded half away
// from zero) or from text that is a decimal integer ("12.5" as text is none).
enum class Fraction { Truncate, Round };
APP_EXPORT std::optional<qint64> wholeNumber(const QJsonValue& v, Fraction f = Fraction::Truncate);
APP_EXPORT std::optional<qint64> wholeNumber(const QJsonObject& o, const QStringList& keys,
                                             Fraction f = Fraction::Truncate);
// The value as text the way the firmware's own tools print it: whole numbers
// without a fraction, other numbers shortest form, booleans as words, lists and
// objects as compact JSON; none for null/undefined.
APP_EXPORT std::optional<QString> textForm(const QJsonValue& v);
// textForm trimmed; none when that is empty or the word "null" (any case,
// or only lower case when `nullCase` is case sensitive).
APP_EXPORT std::optional<QString> cleanText(const QJsonValue& v,
                                            Qt::CaseSensitivity nullCase = Qt::CaseInsensitive);
APP_EXPORT std::optional<QString> cleanText(const QJsonObject& o, const QStringList& keys,
                                            Qt::CaseSensitivity nullCase = Qt::CaseInsensitive);
// Booleans by word lists: a boolean as is, a number true unless 0, a text
// (lower-cased, trimmed when `trim`) true/false when in `yes`/`no`, else none.
APP_EXPORT std::optional<bool> wordFlag(const QJsonValue& v, const QStringList& yes,
                                        const QStringList& no, bool trim);

// --- Fixed readings some records ask for by name ---

// Exactly the JSON boolean true.
APP_EXPORT bool isTrue(const QJsonValue& v);
// A number (truncated) or decimal text, else 0.
APP_EXPORT qint64 integerOrZero(const QJsonValue& v);
// The value's text trimmed; none when empty (or absent).
APP_EXPORT std::optional<QString> trimmedText(const QJsonValue& v);
// Bool as is; a number is true when not 0; text trimmed and lower-cased is
// true for "true" or "1"; anything else false.
APP_EXPORT bool flagTrueOrOne(const QJsonValue& v);
// Bool as is; a number is true when not 0; absent or null is false; otherwise
// only the lower-cased text "true" (untrimmed: "1" is false).
APP_EXPORT bool looseFlag(const QJsonValue& v);
// The device's success codes: the number or text 1 or 200.
APP_EXPORT bool isSuccessCode(const QJsonValue& v);

// Strict reading for replies whose records must be whole: the first broken
// rule is remembered as the format error and the caller drops the record.
// Never throws; reads after a failure just return defaults.
class APP_EXPORT Strict {
public:
    explicit Strict(const QJsonObject& o, const QString& where = {}) : m_o(o), m_where(where) {}

    QString requiredText(const QString& key);
    std::optional<QString> optionalText(const QString& key);
    qint64 requiredNumber(const QString& key);  // fraction truncated
    std::optional<qint64> optionalNumber(const QString& key);
    qint64 requiredWholeNumber(const QString& key);  // a number without fraction
    bool requiredFlag(const QString& key);
    std::optional<bool> optionalFlag(const QString& key);
    QStringList requiredTextList(const QString& key);
    std::optional<QStringList> optionalTextList(const QString& key);
    // The first of `keys` present and not null must be text: that text, none when all are absent.
    std::optional<QString> firstText(const QStringList& keys);
    // An object, none when absent or null; another kind fails.
    std::optional<QJsonObject> optionalObject(const QString& key);
    // An array of objects, empty when absent or null (a failure when `required`);
    // another kind, or an element that is not an object, fails.
    QList<QJsonObject> objectList(const QString& key, bool required = false);
    // The object elements of an array (others skipped), empty when absent or
    // null; a value that is not an array fails.
    QList<QJsonObject> objectsOfList(const QString& key);
    // The rows of an array of objects through Row::tryFromJson; the first row
    // that does not read fails the whole list.
    template <typename Row>
    QList<Row> rows(const QString& key, bool required = false) {
        QList<Row> out;
        for (const QJsonObject& o : objectList(key, required)) {
            QString rowError;
            auto row = Row::tryFromJson(o, &rowError);
            if (!row) {
                fail(rowError);
                return {};
            }
            out.append(std::move(*row));
        }
        return out;
    }

    bool ok() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }
    void fail(const QString& message);
    // Takes over a nested reader's failure.
    bool adopt(const Strict& nested);
    // The record when every rule held, else none with the error handed out.
    template <typename T>
    std::optional<T> result(T&& value, QString* error) const {
        if (ok()) return std::forward<T>(value);
        if (error) *error = m_error;
        return std::nullopt;
    }

private:
    QJsonValue present(const QString& key, bool required, const char* kind);
    QJsonObject m_o;
    QString m_where;
    QString m_error;
};

}  // namespace JsonReader
