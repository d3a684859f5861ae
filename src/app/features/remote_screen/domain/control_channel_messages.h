#pragma once
#include "app_export.h"
#include "core/json/ordered_json.h"
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

// The JSON text messages of the control data channel, both ways.
namespace ControlChannelMessages {

APP_EXPORT OrderedJson touchInit(double width, double height);
APP_EXPORT OrderedJson touchCancel(const QString& reason, qint64 timestampMs);
APP_EXPORT OrderedJson inputText(const QString& text, qint64 timestampMs);

// What a received text message is: passed on to the touch session, or dropped.
struct Incoming {
    enum class Kind { Pass, Latency, Unrecognised, NotObject, NotJson };
    Kind kind = Kind::NotJson;
    QJsonObject message;  // the object, for Pass and Unrecognised
    QString type;
};
APP_EXPORT Incoming classify(const QByteArray& text);

// A message as the log may show it: its type and size only, since typed text
// (a password in the player's field) must never reach the log.
APP_EXPORT QString logLabel(const QJsonObject& message);
APP_EXPORT QString logLabel(const OrderedJson& message);

}  // namespace ControlChannelMessages
