#include "data/services/device_api/ndjson_line_reader.h"
#include <QStringDecoder>

QList<QByteArray> NdjsonLineReader::feed(const QByteArray& bytes) {
    QList<QByteArray> lines;
    if (hasError()) return lines;
    m_buffer += bytes;
    qsizetype start = 0;
    for (qsizetype nl = m_buffer.indexOf('\n'); nl >= 0; nl = m_buffer.indexOf('\n', start)) {
        QByteArray line = m_buffer.mid(start, nl - start);
        if (line.endsWith('\r')) line.chop(1);
        if (line.size() > m_lineCap) {
            m_error = QStringLiteral("line over %1 bytes").arg(m_lineCap);
            m_buffer.clear();
            return lines;
        }
        lines.append(line);
        start = nl + 1;
    }
    m_buffer.remove(0, start);
    if (m_buffer.size() > m_lineCap) {
        m_error = QStringLiteral("line over %1 bytes").arg(m_lineCap);
        m_buffer.clear();
    }
    return lines;
}

QByteArray NdjsonLineReader::takeRest() {
    QByteArray rest = m_buffer;
    m_buffer.clear();
    if (rest.endsWith('\r')) rest.chop(1);
    return rest;
}

bool NdjsonLineReader::decodeUtf8(const QByteArray& line, QString* text) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *text = decoder.decode(line);
    return !decoder.hasError();
}
