#pragma once
#include "app_export.h"
#include <QByteArray>
#include <QList>
#include <QString>

// Splits a newline-delimited JSON body into lines as its bytes arrive. A line
// longer than the cap (its newline not yet seen) is an error, so a device
// that never sends a newline cannot fill memory.
class APP_EXPORT NdjsonLineReader {
public:
    explicit NdjsonLineReader(qint64 lineCap) : m_lineCap(lineCap) {}

    // Appends bytes; returns the lines they completed (without "\n" / "\r\n").
    // Returns nothing more once an error is set.
    QList<QByteArray> feed(const QByteArray& bytes);
    // The last line when the body ended without a newline.
    QByteArray takeRest();
    bool hasError() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }

    // Strict UTF-8 of one line; false when malformed.
    static bool decodeUtf8(const QByteArray& line, QString* text);

private:
    qint64 m_lineCap;
    QByteArray m_buffer;
    QString m_error;
};
