#pragma once
#include "app_export.h"
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <stdexcept>

// Reading rules the records need beyond JsonReader's lenient ones.
//
// Strict readers (the plain list replies) require a key with a given JSON
// type and throw JsonTypeError otherwise; the endpoint catches it and answers
// the record's failure value. Numbers may be integral or not and are truncated.
struct APP_EXPORT JsonTypeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace JsonRules {

// Strict: present and of the type, else JsonTypeError.
APP_EXPORT qint64 requireNumber(const QJsonObject& o, const QString& key);
APP_EXPORT QString requireText(const QJsonObject& o, const QString& key);
APP_EXPORT bool requireBool(const QJsonObject& o, const QString& key);
// Strict optional: absent or null is none; any other type throws.
APP_EXPORT std::optional<qint64> optionalNumber(const QJsonObject& o, const QString& key);
APP_EXPORT std::optional<QString> optionalText(const QJsonObject& o, const QString& key);
APP_EXPORT std::optional<bool> optionalBool(const QJsonObject& o, const QString& key);
// A list of objects; absent or null gives empty unless required; any other
// value, or an entry that is not an object, throws.
APP_EXPORT QList<QJsonObject> objectList(const QJsonObject& o, const QString& key, bool required = false);

// The object entries of a list (others skipped); absent or null gives empty;
// a present value that is not a list throws.
APP_EXPORT QList<QJsonObject> objectsOfList(const QJsonObject& o, const QString& key);
// The first of `keys` that is present and not null must be text: that text,
// or none when all are absent; another type throws.
APP_EXPORT std::optional<QString> firstText(const QJsonObject& o, const QStringList& keys);

// Tolerant: the value is exactly the JSON boolean true.
APP_EXPORT bool isTrue(const QJsonValue& v);
// Tolerant: a number (truncated) or decimal text, else 0.
APP_EXPORT qint64 integerOrZero(const QJsonValue& v);
// Tolerant: the value's text form trimmed; none when empty (or absent).
APP_EXPORT std::optional<QString> trimmedText(const QJsonValue& v);
// Tolerant flag: bool as is; a number is true when not 0; text trimmed and
// lower-cased is true for "true" or "1".
APP_EXPORT bool flagTrueOrOne(const QJsonValue& v);
// Loose flag: bool as is; a number is true when not 0; absent or null is
// false; otherwise only the lower-cased text "true" (untrimmed: "1" is false).
APP_EXPORT bool looseFlag(const QJsonValue& v);
// The device's success codes: the number or text 1 or 200.
APP_EXPORT bool isSuccessCode(const QJsonValue& v);

}  // namespace JsonRules
