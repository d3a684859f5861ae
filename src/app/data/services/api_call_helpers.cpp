#include "api_call_helpers.h"
#include <QJsonDocument>
#include <QRandomGenerator>

namespace ApiCallHelpers {

QString typeName(const QJsonValue& value) {
    if (value.isArray()) return QStringLiteral("List");
    if (value.isObject()) return QStringLiteral("Map");
    if (value.isString()) return QStringLiteral("String");
    if (value.isDouble()) return QStringLiteral("num");
    if (value.isBool()) return QStringLiteral("bool");
    return QStringLiteral("Null");
}

QString queryText(const QJsonValue& value) {
    if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (d == double(qint64(d))) return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    return value.toString();
}

QString logText(const QJsonValue& value) {
    if (value.isUndefined() || value.isNull()) return QStringLiteral("null");
    if (value.isObject()) return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray()) return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    return queryText(value);
}

quint64 secureRandomBelow(quint64 bound) {
    return QRandomGenerator::system()->bounded(bound);
}

}  // namespace ApiCallHelpers
