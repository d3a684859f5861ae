#pragma once
#include "app_export.h"
#include <QJsonValue>
#include <QString>

class ApiService;
struct ApiReply;

// Small pieces shared by the device endpoint families.
namespace ApiCallHelpers {
// The reply's type name for log lines ("Map", "List", "String", ...).
APP_EXPORT QString typeName(const QJsonValue& value);
// A JSON value as query text (booleans "true"/"false", whole numbers without a fraction).
APP_EXPORT QString queryText(const QJsonValue& value);
// The value as text the way a log line shows it ("null" when absent).
APP_EXPORT QString logText(const QJsonValue& value);
// A decimal integer drawn uniformly from [0, bound) by the secure generator.
APP_EXPORT quint64 secureRandomBelow(quint64 bound);
// A random version-4 UUID from the secure generator, 36 lower-case characters.
APP_EXPORT QString randomUuidV4();
}  // namespace ApiCallHelpers
