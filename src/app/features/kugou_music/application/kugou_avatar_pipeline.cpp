#include "features/kugou_music/application/kugou_avatar_pipeline.h"
#include "core/common/bounded_read.h"
#include "core/media/artwork_data_decoder.h"
#include <QBuffer>
#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

QList<int> KugouAvatarPipeline::candidateSides(int s) {
    const int top = std::min(s, kLargestSide);
    QList<int> out;
    for (int side : {top, 800, 640, 512, 384, 256, 160, 100})
        if (side >= kMinSide && side <= top && !out.contains(side)) out << side;
    std::sort(out.begin(), out.end(), std::greater<int>());
    return out;
}

KugouAvatarPipeline::Result KugouAvatarPipeline::build(const QString& path) {
    Result out;
    QFile file(path);
    const qint64 size = QFileInfo(path).size();
    // A huge file is not read at all.
    if (size <= 0 || size > kMaxFileBytes || !file.open(QIODevice::ReadOnly)) {
        out.error = kUnreadable;
        return out;
    }
    const QByteArray bytes = BoundedRead::atMost(file, kMaxFileBytes + 1);
    if (bytes.isEmpty() || bytes.size() > kMaxFileBytes) {
        out.error = kUnreadable;
        return out;
    }
    return buildFromBytes(bytes);
}

KugouAvatarPipeline::Result KugouAvatarPipeline::buildFromBytes(const QByteArray& bytes) {
    Result out;
    // The header's size settles a too small picture before any decoding; a large one is read
    // no larger than the largest square uploaded.
    bool tooSmall = false;
    const auto size = [&tooSmall](const QSize& header) -> std::optional<QSize> {
        if (std::min(header.width(), header.height()) < kMinSide) {
            tooSmall = true;
            return std::nullopt;
        }
        if (std::min(header.width(), header.height()) <= kLargestSide) return header;
        return header.scaled(kLargestSide, kLargestSide, Qt::KeepAspectRatioByExpanding);
    };
    std::optional<QImage> read = ArtworkDataDecoder::readImage(bytes, nullptr, size, true);
    if (!read) {
        out.error = tooSmall ? kTooSmall : kUndecodable;
        return out;
    }
    QImage image = std::move(*read);
    const int s = std::min(image.width(), image.height());
    if (s < kMinSide) {
        out.error = kTooSmall;
        return out;
    }
    const QImage square = image.copy((image.width() - s) / 2, (image.height() - s) / 2, s, s);
    image = QImage();
    for (int side : candidateSides(s)) {
        out.triedSides << side;
        const QImage scaled = side == s ? square : square.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        for (int quality : {92, 82, 72, 62, 52, 42, 32}) {
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "jpeg");
            writer.setQuality(quality);
            if (!writer.write(scaled)) continue;
            if (jpeg.size() <= kMaxUploadBytes) {
                out.jpeg = jpeg;
                out.side = side;
                out.quality = quality;
                return out;
            }
        }
    }
    out.error = kTooLarge;
    return out;
}

namespace {
QCoro::Task<KugouAvatarPipeline::Result> kugouAvatarAwait(QFuture<KugouAvatarPipeline::Result> future) {
    KugouAvatarPipeline::Result value = co_await future;
    co_return value;
}
}  // namespace

QCoro::Task<KugouAvatarPipeline::Result> KugouAvatarPipeline::buildOnWorker(QString path) {
    return kugouAvatarAwait(QtConcurrent::run([path] { return build(path); }));
}
