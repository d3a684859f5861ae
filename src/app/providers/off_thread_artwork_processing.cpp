#include "providers/off_thread_artwork_processing.h"
#include "core/media/artwork_blur.h"
#include "data/services/media_sync/cover_palette_extractor.h"
#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace {
template <typename T>
QCoro::Task<T> offThreadAwait(QFuture<T> future) {
    T value = co_await future;
    co_return value;
}
}  // namespace

// The job starts in a plain call and only the future is awaited in a
// coroutine: a coroutine lambda's by-value parameter captured by an inner
// lambda was once destroyed twice, freeing the artwork under the commit.
QCoro::Task<std::optional<QList<QColor>>> OffThreadArtworkProcessing::extractPalette(QImage image, QString) {
    return offThreadAwait(QtConcurrent::run([image] { return CoverPaletteExtractor::gradientFromImage(image, true); }));
}

QCoro::Task<QImage> OffThreadArtworkProcessing::blurArtwork(QImage image) {
    return offThreadAwait(QtConcurrent::run([image] { return ArtworkBlur::blurredThumbnail(image); }));
}

QCoro::Task<QImage> OffThreadArtworkProcessing::fitArtwork(QImage image, int side) {
    return offThreadAwait(QtConcurrent::run([image, side] { return fitted(image, side); }));
}
