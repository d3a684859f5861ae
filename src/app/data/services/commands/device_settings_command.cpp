/*
 * Builds the player's JSON commands and reads them back: make starts from type and operate and
 * adds the extra fields, and isSettingsCommand recognises what make built by its type.
 */
#include "data/services/commands/device_settings_command.h"

namespace DeviceSettingsCommand {
OrderedJson make(const QString& operate, std::initializer_list<OrderedJson::Member> fields) {
    OrderedJson command{{QStringLiteral("type"), kType}, {QStringLiteral("operate"), operate}};
    for (const OrderedJson::Member& field : fields) command.set(field.first, field.second);
    return command;
}

// With operate "volume" and value 30 the fields after type are "operate":"volume" and "volume":30.
OrderedJson single(const QString& operate, const QJsonValue& value) { return make(operate, {{operate, value}}); }

OrderedJson message(const QString& type) { return OrderedJson{{QStringLiteral("type"), type}}; }

QString operateOf(const OrderedJson& command) { return command.value(QStringLiteral("operate")).toString(); }

bool isSettingsCommand(const OrderedJson& command) { return command.value(QStringLiteral("type")).toString() == kType; }
}  // namespace DeviceSettingsCommand
