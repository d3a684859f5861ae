#include "core/media/artwork_data_decoder.h"
#include "core/log/log_categories.h"
#include <QBuffer>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

std::optional<QByteArray> ArtworkDataDecoder::decodeBytes(const QString& text, QString* error) {
    auto fail = [error](const QString& why) -> std::optional<QByteArray> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (text.size() > kMaxEncodedChars) return fail(QStringLiteral("artwork data too long: %1 chars").arg(text.size()));
    const qsizetype comma = text.lastIndexOf(u',');
    QByteArray data = (comma >= 0 ? text.mid(comma + 1) : text).toLatin1();
    data.erase(std::remove_if(data.begin(), data.end(), [](char c) { return QChar::isSpace(uchar(c)); }), data.end());
    if (data.isEmpty()) return fail(QStringLiteral("empty artwork data"));
    auto decoded = QByteArray::fromBase64Encoding(data, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return fail(QStringLiteral("invalid base64 artwork data"));
    return *decoded;
}

std::optional<QImage> ArtworkDataDecoder::decodeImage(const QByteArray& bytes, QString* error, const QSize& bound) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kAllocationLimitMb);
    const QSize declared = reader.size();
    if (declared.isValid() && !declared.isEmpty()) {
        QSize target = declared;
        if (bound.width() > 0 && bound.height() > 0 && (declared.width() > bound.width() || declared.height() > bound.height()))
            target = declared.scaled(bound, Qt::KeepAspectRatioByExpanding).boundedTo(declared);
        if (target.width() > kMaxDecodedSide || target.height() > kMaxDecodedSide)
            target = target.scaled(kMaxDecodedSide, kMaxDecodedSide, Qt::KeepAspectRatio);
        target = target.expandedTo(QSize(1, 1));
        if (target != declared) reader.setScaledSize(target);
        // What the reader allocates: the scaled size where the format scales as it decodes (JPEG's
        // reduced DCT), else the whole picture: most handlers that take a scaled size decode it all first.
        const QByteArray format = reader.format();
        const QSize allocated = (format == "jpeg" || format == "jpg") ? target : declared;
        if (qint64(allocated.width()) * allocated.height() > kMaxDecodedPixels) {
            if (error)
                *error = QStringLiteral("picture too large: %1 x %2").arg(declared.width()).arg(declared.height());
            return std::nullopt;
        }
    }
    QImage image = reader.read();
    if (image.isNull()) {
        if (error) *error = reader.errorString();
        return std::nullopt;
    }
    return image;
}

QFuture<std::optional<QImage>> ArtworkDataDecoder::decode(const QString& text) {
    return QtConcurrent::run([text]() -> std::optional<QImage> {
        QString error;
        std::optional<QImage> image;
        if (const auto bytes = decodeBytes(text, &error)) image = decodeImage(*bytes, &error);
        if (!image) qCWarning(lcMediaSync).noquote() << "[ArtworkDataDecoder] 解析第三方封面失败: " + error;
        return image;
    });
}
