#include "features/remote_screen/domain/control_channel_messages.h"
#include <QJsonDocument>
#include <QJsonParseError>

namespace ControlChannelMessages {

OrderedJson touchInit(double width, double height) {
    OrderedJson screen{{QStringLiteral("width"), width}, {QStringLiteral("height"), height}};
    OrderedJson message{{QStringLiteral("type"), QStringLiteral("touch_init")}, {QStringLiteral("version"), 1}};
    message.set(QStringLiteral("screen"), screen);
    return message;
}

OrderedJson touchCancel(const QString& reason, qint64 timestampMs) {
    return OrderedJson{{QStringLiteral("type"), QStringLiteral("touch_cancel")},
                       {QStringLiteral("reason"), reason},
                       {QStringLiteral("timestamp"), timestampMs}};
}

OrderedJson inputText(const QString& text, qint64 timestampMs) {
    return OrderedJson{{QStringLiteral("type"), QStringLiteral("input_text")},
                       {QStringLiteral("text"), text},
                       {QStringLiteral("timestamp"), timestampMs}};
}

Incoming classify(const QByteArray& text) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) return {Incoming::Kind::NotJson, {}, {}};
    if (!doc.isObject()) return {Incoming::Kind::NotObject, {}, {}};
    const QJsonObject message = doc.object();
    const QJsonValue typeValue = message.value(QLatin1String("type"));
    const QString type = typeValue.toString();
    if (type == QLatin1String("lat_sync_ack") || type == QLatin1String("lat_sample"))
        return {Incoming::Kind::Latency, {}, type};
    if (typeValue.isString() && (type.startsWith(QLatin1String("touch_")) || type == QLatin1String("input_focus") ||
                                 type == QLatin1String("input_blur")))
        return {Incoming::Kind::Pass, message, type};
    return {Incoming::Kind::Unrecognised, message, type};
}

QString logLabel(const QJsonObject& message) {
    const QJsonValue type = message.value(QLatin1String("type"));
    const QString name = type.isString() ? type.toString() : QStringLiteral("raw");
    const QByteArray encoded = QJsonDocument(message).toJson(QJsonDocument::Compact);
    return QStringLiteral("%1 (%2 bytes)").arg(name).arg(encoded.size());
}

QString logLabel(const OrderedJson& message) {
    const QJsonValue type = message.value(QStringLiteral("type"));
    const QString name = type.isString() ? type.toString() : QStringLiteral("raw");
    return QStringLiteral("%1 (%2 bytes)").arg(name).arg(message.toJson().size());
}

}  // namespace ControlChannelMessages
