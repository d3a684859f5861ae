/*
 * Turns JSON values into text for queries and log lines, and draws random values from the system
 * generator. When the JSON reader yields no text, a query gets an empty string and a log line the
 * word "null".
 */
#include "data/services/device_api/api_call_helpers.h"
#include "core/json/json_reader.h"
#include <QRandomGenerator>

namespace ApiCallHelpers {

QString typeName(const QJsonValue& value) {
    if (value.isArray()) return QStringLiteral("List");
    if (value.isObject()) return QStringLiteral("Map");
    if (value.isString()) return QStringLiteral("String");
    if (value.isDouble()) return QStringLiteral("num");
    if (value.isBool()) return QStringLiteral("bool");
    // An undefined value, such as a missing key, ends here too.
    return QStringLiteral("Null");
}

QString queryText(const QJsonValue& value) {
    return JsonReader::optionalText(value).value_or(QString());
}

QString logText(const QJsonValue& value) {
    return JsonReader::textForm(value).value_or(QStringLiteral("null"));
}

quint64 secureRandomBelow(quint64 bound) {
    return QRandomGenerator::system()->bounded(bound);
}

QString randomUuidV4() {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QByteArray bytes(reinterpret_cast<const char*>(words), 16);
    // The high four bits become the version: 0xAB turns into 0x4B.
    bytes[6] = char((quint8(bytes[6]) & 0x0F) | 0x40);
    // The top two bits become the variant, binary 10: 0xFF turns into 0xBF.
    bytes[8] = char((quint8(bytes[8]) & 0x3F) | 0x80);
    const QByteArray hex = bytes.toHex();
    return QString::fromLatin1(hex.mid(0, 8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-' + hex.mid(16, 4) +
                               '-' + hex.mid(20, 12));
}

}  // namespace ApiCallHelpers
