#pragma once
#include "app_export.h"
#include "core/json/ordered_json.h"
#include <QString>
#include <initializer_list>

// The player's settings command: {"type":"changeDevicesSettings",
// "operate": ..., then the operation's fields}, in that order on the wire.
namespace DeviceSettingsCommand {
inline const QString kType = QStringLiteral("changeDevicesSettings");

APP_EXPORT OrderedJson make(const QString& operate, std::initializer_list<OrderedJson::Member> fields = {});
// Most operations carry one field named like the operation.
APP_EXPORT OrderedJson single(const QString& operate, const QJsonValue& value);
// A message with a type of its own and nothing else ("close", queries).
APP_EXPORT OrderedJson message(const QString& type);
APP_EXPORT QString operateOf(const OrderedJson& command);
APP_EXPORT bool isSettingsCommand(const OrderedJson& command);
}  // namespace DeviceSettingsCommand
