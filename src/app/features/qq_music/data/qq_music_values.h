#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <optional>

// The lenient readings every QQ Music record shares: the player relays the
// service's maps with keys and value types that differ by route, so a field
// never fails; a wrong type gives the empty text, 0 or false.
namespace QqMusicValues {
// The value's text form, trimmed; empty for an absent value, a list or a map.
APP_EXPORT QString text(const QJsonValue& v);
// The first non-empty `text` of `keys`, in order.
APP_EXPORT QString firstText(const QJsonObject& o, const QStringList& keys);
// A boolean as is, a number when not 0, else only the texts "true" and "1" (any case, trimmed).
APP_EXPORT bool flag(const QJsonValue& v);
// An integer: a whole JSON number exactly, a fraction truncated, else text of
// an optional sign and decimal digits or "0x" and hex digits ("0012" is 12,
// "12.9" none). Never through a double for a whole number.
APP_EXPORT std::optional<qint64> nullableInteger(const QJsonValue& v);
APP_EXPORT qint64 integer(const QJsonValue& v);
// A map as is; anything else the empty map.
APP_EXPORT QJsonObject map(const QJsonValue& v);
// The non-empty maps of a list, in order; not a list: none.
APP_EXPORT QList<QJsonObject> maps(const QJsonValue& v);
// The `code` of a reply is 200, as a number or as text.
APP_EXPORT bool isSuccessCode(const QJsonValue& code);
}  // namespace QqMusicValues
