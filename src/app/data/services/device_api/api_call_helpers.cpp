#include "data/services/device_api/api_call_helpers.h"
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

QString randomUuidV4() {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QByteArray bytes(reinterpret_cast<const char*>(words), 16);
    bytes[6] = char((quint8(bytes[6]) & 0x0F) | 0x40);
    bytes[8] = char((quint8(bytes[8]) & 0x3F) | 0x80);
    const QByteArray hex = bytes.toHex();
    return QString::fromLatin1(hex.mid(0, 8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-' + hex.mid(16, 4) +
                               '-' + hex.mid(20, 12));
}

}  // namespace ApiCallHelpers
