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
// Text; numbers are written without a trailing ".0" ("12", "1.5"), booleans as "true"/"false".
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

}  // namespace JsonReader
