#include "data/services/device_api/ndjson_line_reader.h"
#include <QStringDecoder>

namespace {
// A line's length without the "\r" of a "\r\n" ending.
qsizetype ndjsonContentLength(const char* data, qsizetype size) {
    return size > 0 && data[size - 1] == '\r' ? size - 1 : size;
}
}  // namespace

QList<QByteArray> NdjsonLineReader::feed(const QByteArray& bytes) {
    QList<QByteArray> lines;
    if (hasError()) return lines;
    // Only the new bytes are searched for line ends: everything before them
    // was searched when it arrived.
    qsizetype from = m_buffer.size();
    m_buffer += bytes;
    qsizetype start = 0;
    for (qsizetype nl = m_buffer.indexOf('\n', from); nl >= 0; nl = m_buffer.indexOf('\n', start)) {
        const qsizetype length = ndjsonContentLength(m_buffer.constData() + start, nl - start);
        if (length > m_lineCap) {
            m_error = QStringLiteral("line over %1 bytes").arg(m_lineCap);
            m_buffer.clear();
            return lines;
        }
        lines.append(m_buffer.mid(start, length));
        start = nl + 1;
    }
    if (start > 0) m_buffer.remove(0, start);
    // The rest is refused only once it can no longer end as a line within
    // the cap, the same however its bytes were split: a trailing "\r" may
    // still be the first half of "\r\n".
    if (ndjsonContentLength(m_buffer.constData(), m_buffer.size()) > m_lineCap) {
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
