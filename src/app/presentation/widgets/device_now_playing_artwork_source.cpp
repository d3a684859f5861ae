#include "presentation/widgets/device_now_playing_artwork_source.h"
#include "window/regular_file.h"
#include "core/common/bounded_read.h"
#include "core/media/artwork_data_decoder.h"
#include "data/repositories/music_repository.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/music_cover_url_builder.h"
#include "providers/now_playing_artwork_processing.h"
#include <QCoroFuture>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

namespace {
// Decoded no larger than the page keeps it: a JPEG then decodes at a reduced scale
// and the whole picture is never in memory.
std::optional<QImage> decodeKept(const QByteArray& data) {
    const int side = NowPlayingArtworkProcessing::kKeptArtworkSide;
    return ArtworkDataDecoder::decodeImage(data, nullptr, QSize(side, side));
}

template <typename T>
QCoro::Task<T> artworkSourceAwait(QFuture<T> future) {
    T value = co_await future;
    co_return value;
}

QCoro::Task<std::optional<QImage>> artworkSourceDecodeFetched(QCoro::Task<std::optional<QByteArray>> fetch) {
    const std::optional<QByteArray> bytes = co_await std::move(fetch);
    if (!bytes || bytes->isEmpty()) co_return std::nullopt;
    const QByteArray data = *bytes;
    QFuture<std::optional<QImage>> decoding = QtConcurrent::run([data] { return decodeKept(data); });
    std::optional<QImage> image = co_await decoding;
    co_return image;
}
}  // namespace

DeviceNowPlayingArtworkSource::DeviceNowPlayingArtworkSource(ArtworkImageProvider::Loader loader,
                                                             MusicRepository& repository, ApiService& api)
    : m_loader(std::move(loader)), m_repository(repository), m_api(api) {}

// The off-thread steps start their job in a plain call and only await the
// future in a coroutine, so no coroutine frame copies the image twice.
QCoro::Task<std::optional<QImage>> DeviceNowPlayingArtworkSource::fetchNetworkImage(QString url) {
    return artworkSourceDecodeFetched(m_loader(std::move(url)));
}

QCoro::Task<std::optional<QImage>> DeviceNowPlayingArtworkSource::loadFileImage(QString path) {
    return artworkSourceAwait(QtConcurrent::run([path]() -> std::optional<QImage> {
        QFile file;
        // A cover is read from the app's folder only as a regular file: a pipe there would hold the pool's thread.
        if (!RegularFile::openForReading(file, path)) return std::nullopt;
        return decodeKept(BoundedRead::atMost(file, ArtworkDataDecoder::kMaxEncodedChars));
    }));
}

std::optional<QString> DeviceNowPlayingArtworkSource::cachedLocalArtworkPath(const QString& name, const QString& path) {
    return m_repository.getLocalCoverPath(name, path).valueOr(std::nullopt);
}

std::optional<QString> DeviceNowPlayingArtworkSource::coverUrl(const QString& coverArt) const {
    return MusicCoverUrlBuilder::build(coverArt, m_api.baseUrl());
}
