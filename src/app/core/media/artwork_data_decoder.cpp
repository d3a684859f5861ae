/*
 * Decodes pictures from outside the app, checking their headers before any pixels are allocated.
 * decode runs decodeBytes and then decodeImage on a worker; decodeImage and readImageFile both end
 * in readImage, which settles the target size, asks sizeRefusal and only then reads. sizeRefusal
 * relies on two header parsers, one for a GIF's canvas and one for a JPEG's coefficient memory.
 * Failures return none and put the reason in the caller's error string, if one was given.
 */
#include "core/media/artwork_data_decoder.h"
#include "core/common/bounded_read.h"
#include "core/log/log_categories.h"
#include <QFile>
#include <QBuffer>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

std::optional<QByteArray> ArtworkDataDecoder::decodeBytes(const QString& text, QString* error) {
    auto fail = [error](const QString& why) -> std::optional<QByteArray> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (text.size() > kMaxEncodedChars) return fail(QStringLiteral("artwork data too long: %1 chars").arg(text.size()));
    // Base64 has no comma, so the last one ends a data URI's prefix; bare data has none and is
    // taken whole.
    const qsizetype comma = text.lastIndexOf(u',');
    QByteArray data = (comma >= 0 ? text.mid(comma + 1) : text).toLatin1();
    // Line-wrapped base64 is legal input, but the strict decode below would refuse its white
    // space.
    data.erase(std::remove_if(data.begin(), data.end(), [](char c) { return QChar::isSpace(uchar(c)); }), data.end());
    if (data.isEmpty()) return fail(QStringLiteral("empty artwork data"));
    auto decoded = QByteArray::fromBase64Encoding(data, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return fail(QStringLiteral("invalid base64 artwork data"));
    return *decoded;
}

namespace {
// Little-endian, as GIF stores its numbers. The caller makes sure that at + 1 is inside the data.
quint16 le16(const QByteArray& bytes, qsizetype at) {
    return quint16(uchar(bytes[at])) | quint16(uchar(bytes[at + 1])) << 8;
}

// The offset past the data sub-blocks that start at `at`; -1 when the file ends first.
qsizetype skipSubBlocks(const QByteArray& bytes, qsizetype at) {
    // Each sub-block is a length byte and that many bytes; a zero length ends the chain. The
    // result may equal the file's size, which the caller's loop tests before it reads on.
    while (at < bytes.size()) {
        const int length = uchar(bytes[at]);
        at += 1 + length;
        if (length == 0) return at;
    }
    return -1;
}

bool tooManyPixels(const QSize& size) {
    // Multiplied in 64 bits, since two large sides overflow an int. An invalid size counts as
    // within the limit, so callers need another check for it.
    return size.isValid() && qint64(size.width()) * size.height() > ArtworkDataDecoder::kMaxDecodedPixels;
}
}  // namespace

std::optional<QSize> ArtworkDataDecoder::declaredCanvas(const QByteArray& bytes) {
    // 13 bytes are the signature (6) and the screen descriptor (7), so the fixed offsets below
    // stay in range.
    if (bytes.size() < 13 || !(bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))) return std::nullopt;
    int width = le16(bytes, 6);
    int height = le16(bytes, 8);
    const uchar screenFlags = uchar(bytes[10]);
    // The top bit says a colour table follows, the low three bits its size: 7 gives 256 entries of
    // 3 bytes, so the first block starts at 13 + 768 = 781.
    qsizetype at = 13 + ((screenFlags & 0x80) ? 3 * (2 << (screenFlags & 7)) : 0);
    // Whatever the blocks say past a damaged one is not read: the reader stops there too.
    while (at >= 0 && at < bytes.size()) {
        const uchar block = uchar(bytes[at]);
        if (block == 0x3B) break;  // trailer
        if (block == 0x21) {      // extension: its label, then sub-blocks
            at = at + 2 <= bytes.size() ? skipSubBlocks(bytes, at + 2) : -1;
        } else if (block == 0x2C) {  // a frame: where it sits and its size
            if (at + 10 > bytes.size()) break;
            // A frame may reach past the screen: on a 10 pixel wide screen, one at left 3000 and
            // 2000 wide makes the canvas 5000 wide.
            width = qMax(width, le16(bytes, at + 1) + le16(bytes, at + 5));
            height = qMax(height, le16(bytes, at + 3) + le16(bytes, at + 7));
            const uchar flags = uchar(bytes[at + 9]);
            at += 10 + ((flags & 0x80) ? 3 * (2 << (flags & 7)) : 0);
            at = at + 1 <= bytes.size() ? skipSubBlocks(bytes, at + 1) : -1;  // past the LZW code size
        } else {
            break;
        }
    }
    return QSize(width, height);
}

std::optional<qint64> ArtworkDataDecoder::jpegWholeImageBytes(const QByteArray& bytes) {
    if (bytes.size() < 4 || uchar(bytes[0]) != 0xFF || uchar(bytes[1]) != 0xD8) return std::nullopt;
    const auto be16 = [&bytes](qsizetype at) { return int(uchar(bytes[at])) << 8 | int(uchar(bytes[at + 1])); };
    qint64 wholeBytes = -1;  // what the frame would keep, once a frame is read
    bool progressive = false;
    int components = 0;
    qsizetype at = 2;
    // Every segment read here needs its two marker bytes and two length bytes.
    while (at + 4 <= bytes.size()) {
        if (uchar(bytes[at]) != 0xFF) return std::nullopt;
        const uchar marker = uchar(bytes[at + 1]);
        if (marker == 0xFF) {  // fill byte
            // Moves one byte only, as the second 0xFF may itself be the start of the real marker.
            ++at;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        const int length = be16(at + 2);
        // The length counts its own two bytes but not the marker, hence the 2 added here and when
        // stepping on.
        if (length < 2 || at + 2 + length > bytes.size()) return std::nullopt;
        const qsizetype body = at + 4;
        // SOF0..SOF15 but DHT (C4), JPG (C8) and DAC (CC).
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            // Length (2), precision (1), height (2), width (2) and component count (1) come before
            // the components, which take 3 bytes each.
            if (length < 8) return std::nullopt;
            progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            const qint64 height = be16(body + 1);
            const qint64 width = be16(body + 3);
            components = uchar(bytes[body + 5]);
            if (length < 8 + 3 * components) return std::nullopt;
            int maxH = 1, maxV = 1, blocksPerMcu = 0;
            for (int i = 0; i < components; ++i) {
                const uchar sampling = uchar(bytes[body + 6 + 3 * i + 1]);
                const int h = qMax(1, sampling >> 4), v = qMax(1, sampling & 0x0F);
                maxH = qMax(maxH, h);
                maxV = qMax(maxV, v);
                blocksPerMcu += h * v;
            }
            // The decoder keeps whole MCUs: 64 coefficients of 2 bytes a block.
            const qint64 mcusAcross = (width + 8 * maxH - 1) / (8 * maxH);
            const qint64 mcusDown = (height + 8 * maxV - 1) / (8 * maxV);
            // For 3000 x 3000 with 2 x 2 luma sampling and two 1 x 1 chroma components, 188 x 188
            // MCUs of 6 blocks give 27,144,192 bytes, under the limit of 56,623,104.
            wholeBytes = mcusAcross * mcusDown * blocksPerMcu * 128;
        } else if (marker == 0xDA) {  // the first scan: it settles whether there are more
            if (wholeBytes < 0) return std::nullopt;
            const int inScan = uchar(bytes[body]);
            // A sequential frame whose first scan holds all its components needs no whole-picture
            // store; three components with one in this scan do.
            return progressive || inScan < components ? wholeBytes : 0;
        } else if (marker == 0xD9) {
            return std::nullopt;
        }
        at += 2 + length;
    }
    // Headers cut before the first scan: a progressive frame still reads as one.
    if (wholeBytes >= 0 && progressive) return wholeBytes;
    return std::nullopt;
}

QString ArtworkDataDecoder::sizeRefusal(const QByteArray& bytes, const QSize& declared, bool scalesWhileReading) {
    const auto tooLarge = [](const QSize& size) {
        return QStringLiteral("picture too large: %1 x %2").arg(size.width()).arg(size.height());
    };
    // A format that scales while reading is exempt here, because readImage checks its target size
    // instead.
    if (!scalesWhileReading && tooManyPixels(declared)) return tooLarge(declared);
    if (const std::optional<QSize> canvas = declaredCanvas(bytes); canvas && tooManyPixels(*canvas)) return tooLarge(*canvas);
    // libjpeg allocates these whatever scale it is asked for.
    if (const std::optional<qint64> whole = jpegWholeImageBytes(bytes); whole && *whole > kMaxJpegCoefficientBytes)
        return tooLarge(declared);
    return {};
}

void ArtworkDataDecoder::limitReaders() { QImageReader::setAllocationLimit(kProcessAllocationLimitMb); }

bool ArtworkDataDecoder::isOverLimit(const QImage& image) { return tooManyPixels(image.size()); }

std::optional<QImage> ArtworkDataDecoder::readImage(const QByteArray& bytes, QString* error, const ReadSize& size,
                                                    bool autoTransform) {
    const auto refuse = [error](const QString& why) -> std::optional<QImage> {
        if (error) *error = why;
        return std::nullopt;
    };
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(autoTransform);
    const QSize declared = reader.size();
    if (declared.isValid() && !declared.isEmpty()) {
        const std::optional<QSize> asked = size ? size(declared) : std::optional<QSize>(declared);
        if (!asked) return refuse(QStringLiteral("picture too large: %1 x %2").arg(declared.width()).arg(declared.height()));
        // An empty or invalid answer from the callback means the declared size; only none refuses.
        const QSize target = asked->isValid() && !asked->isEmpty() ? *asked : declared;
        if (target != declared) reader.setScaledSize(target);
        // What the reader allocates: the scaled size where the format scales as it decodes (JPEG's
        // reduced DCT), else the whole picture: most handlers that take a scaled size decode it all first.
        const QByteArray format = reader.format();
        const bool scales = format == "jpeg" || format == "jpg";
        if (scales && tooManyPixels(target))
            return refuse(QStringLiteral("picture too large: %1 x %2").arg(target.width()).arg(target.height()));
        if (const QString refusal = sizeRefusal(bytes, declared, scales); !refusal.isEmpty()) return refuse(refusal);
    } else if (const QString refusal = sizeRefusal(bytes, declared, false); !refusal.isEmpty()) {
        return refuse(refusal);
    }
    QImage image = reader.read();
    if (image.isNull()) return refuse(reader.errorString());
    if (isOverLimit(image)) return refuse(QStringLiteral("picture too large"));
    return image;
}

std::optional<QImage> ArtworkDataDecoder::readImageFile(const QString& path, QString* error, const ReadSize& size) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString();
        return std::nullopt;
    }
    return readImage(BoundedRead::atMost(file, kMaxEncodedChars), error, size);
}

std::optional<QImage> ArtworkDataDecoder::decodeImage(const QByteArray& bytes, QString* error, const QSize& bound) {
    return readImage(bytes, error, [bound](const QSize& declared) -> std::optional<QSize> {
        QSize target = declared;
        // boundedTo stops the cover fit from enlarging: 1000 x 300 for a 500 x 500 bound would
        // grow to 1666 x 500, and stays 1000 x 300.
        if (bound.width() > 0 && bound.height() > 0 && (declared.width() > bound.width() || declared.height() > bound.height()))
            target = declared.scaled(bound, Qt::KeepAspectRatioByExpanding).boundedTo(declared);
        // Holds with a bound too, since covering it can leave one side very long.
        if (target.width() > kMaxDecodedSide || target.height() > kMaxDecodedSide)
            target = target.scaled(kMaxDecodedSide, kMaxDecodedSide, Qt::KeepAspectRatio);
        // Scaling a thin picture can round a side to zero: 10000 x 1 becomes 2048 x 0, and this
        // makes it 2048 x 1.
        return target.expandedTo(QSize(1, 1));
    });
}

QFuture<std::optional<QImage>> ArtworkDataDecoder::decode(const QString& text) {
    // The text is captured by value, as the worker may run after the caller's string is gone.
    return QtConcurrent::run([text]() -> std::optional<QImage> {
        QString error;
        std::optional<QImage> image;
        // Both steps share one error string, so the log line names whichever failed.
        if (const auto bytes = decodeBytes(text, &error)) image = decodeImage(*bytes, &error);
        if (!image) qCWarning(lcMediaSync).noquote() << "[ArtworkDataDecoder] 解析第三方封面失败: " + error;
        return image;
    });
}
