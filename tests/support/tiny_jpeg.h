#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QSize>

namespace TinyJpeg {
// `image` as a JPEG; `progressive`: written in several scans, which a decoder
// keeps whole as coefficients before it draws a row.
inline QByteArray encoded(const QImage& image, bool progressive) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return out;
}

// A 16 x 16 JPEG whose frame header declares `declared`: a few hundred bytes
// whatever size they announce.
inline QByteArray bytes(QSize declared, bool progressive) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor(0x2E, 0x6B, 0xD6));
    QByteArray out = encoded(image, progressive);
    // Segment by segment to the frame header: FF Cn, length, precision, height, width.
    for (qsizetype at = 2; at + 9 <= out.size();) {
        const uchar marker = uchar(out[at + 1]);
        if (marker == 0xC0 || marker == 0xC2) {
            out[at + 5] = char(declared.height() >> 8);
            out[at + 6] = char(declared.height() & 0xFF);
            out[at + 7] = char(declared.width() >> 8);
            out[at + 8] = char(declared.width() & 0xFF);
            break;
        }
        at += 2 + (int(uchar(out[at + 2])) << 8 | uchar(out[at + 3]));
    }
    return out;
}
}  // namespace TinyJpeg
