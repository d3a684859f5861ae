/*
 * Turns FSAPI values into typed numbers, text and log lines. parseResponse's results are read
 * through integer() and intValue(), while toString() builds on valueText(), and valueText() on
 * hex(). rawData is not part of the log text.
 */
#include "data/services/ble/fsapi_reply.h"
#include <QStringDecoder>
#include <QStringList>

std::optional<qint64> FsapiReply::integer(const QVariant& value) {
    // The stored type must be exactly qint64: a QVariant holding an int, or a text such as "5",
    // gives none instead of being converted.
    if (value.typeId() == QMetaType::LongLong) return value.toLongLong();
    return std::nullopt;
}

QString FsapiReply::hex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' '));
}

std::optional<QString> FsapiReply::strictUtf8(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end an error: C3 A9 decodes to one character, C3
    // alone is refused. Decoding runs on conversion to QString, so hasError() has to come after
    // it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

QString FsapiReply::utf8OrLatin1(const QByteArray& bytes) {
    if (auto text = strictUtf8(bytes)) return *text;
    return QString::fromLatin1(bytes);
}

QString FsapiReply::valueText(const QVariant& v) {
    if (!v.isValid()) return QStringLiteral("null");
    if (v.typeId() == QMetaType::QByteArray) return QLatin1Char('[') + hex(v.toByteArray()) + QLatin1Char(']');
    return v.toString();
}

QString FsapiReply::toString() const {
    QStringList parts{QStringLiteral("frameId: %1").arg(frameId), QStringLiteral("status: %1").arg(status)};
    if (addr) parts << QStringLiteral("addr: 0x%1").arg(*addr, 0, 16);
    if (!dataType.isEmpty()) parts << QStringLiteral("dataType: ") + dataType;
    if (key) parts << QStringLiteral("key: %1").arg(*key);
    if (!statuses.isEmpty()) {
        QStringList s;
        for (int v : statuses) s << QString::number(v);
        parts << QStringLiteral("statuses: [") + s.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    if (fields) {
        QStringList f;
        for (const QVariant& v : *fields) f << valueText(v);
        parts << QStringLiteral("fields: [") + f.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    parts << QStringLiteral("value: ") + valueText(value);
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}
