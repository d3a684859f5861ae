#include "data/services/device_api/feature_reply_values.h"

namespace FeatureReplyValues {
bool flag(const QJsonValue& value) {
    if (value.isBool()) return value.toBool();
    if (value.isDouble()) return value.toDouble() != 0;
    if (value.isString()) {
        const QString text = value.toString().toLower();
        return text == u"true" || text == u"1";
    }
    return false;
}

std::optional<int> code(const QJsonValue& value) {
    if (value.isDouble()) return int(value.toDouble());
    if (value.isString()) {
        bool ok = false;
        const int code = value.toString().trimmed().toInt(&ok);
        if (ok) return code;
    }
    return std::nullopt;
}

QJsonValue setting(const QJsonObject& reply, const QString& camel, const QString& snake) {
    const QJsonValue value = reply.value(camel);
    return value.isUndefined() || value.isNull() ? reply.value(snake) : value;
}

QString text(const QJsonObject& reply, const QString& key) {
    const QJsonValue value = reply.value(key);
    if (value.isString()) return value.toString();
    if (value.isDouble()) return QString::number(value.toDouble());
    if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

bool accepted(const QJsonObject& reply) {
    const QJsonValue code = reply.value(QStringLiteral("code"));
    if (code.isUndefined()) return true;
    return (code.isDouble() && code.toDouble() == 0) || (code.isString() && code.toString() == u"0");
}
}  // namespace FeatureReplyValues
