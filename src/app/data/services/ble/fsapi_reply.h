#pragma once
#include "app_export.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// One FSAPI frame from the DAC as read by FsapiProtocol::parseResponse. Which
// fields are set depends on the frame's kind: a GET or typed reply carries a
// value, a SET reply the per-node statuses, a list reply a key and fields, a
// notification (frame id 0) the node address and its raw bytes.
struct APP_EXPORT FsapiReply {
    int frameId = 0;
    int status = 0;
    // Invalid (null), qint64, QString or QByteArray.
    QVariant value;
    QString dataType;
    QList<int> statuses;
    std::optional<quint32> key;
    // Each a qint64 (one-byte field) or a QByteArray.
    std::optional<QVariantList> fields;
    std::optional<quint32> addr;
    std::optional<QByteArray> rawData;

    // A value that arrived as a number; none for text, bytes or null.
    static std::optional<qint64> integer(const QVariant& value);
    std::optional<qint64> intValue() const { return integer(value); }
    // For log lines: the fields the frame carried.
    QString toString() const;
    // "0a 01 ff": how frames appear in the log.
    static QString hex(const QByteArray& bytes);
    // A field's value for the log: bytes as "[0a 01]", null when absent.
    static QString valueText(const QVariant& value);
    // The bytes as UTF-8; none when they are not valid UTF-8.
    static std::optional<QString> strictUtf8(const QByteArray& bytes);
    // As UTF-8 when valid, else one character per byte.
    static QString utf8OrLatin1(const QByteArray& bytes);
};
