/*
 * Paints the pixels from 32 to 63 on both axes white in a 96 by 96 image and returns its encoded
 * bytes as a reply.
 */
#include "fake_cover_reply.h"
#include <QBuffer>
#include <QImage>

FakeReply fakeCoverReply(const QColor& fill) {
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(fill);
    for (int x = 32; x < 64; ++x)
        for (int y = 32; y < 64; ++y) image.setPixel(x, y, qRgb(255, 255, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    FakeReply reply = FakeReply::json(bytes);
    // The reply is built through json(), so the image type is set afterwards.
    reply.contentType = "image/png";
    return reply;
}
