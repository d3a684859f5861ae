#include "presentation/widgets/library/rounded_cover_images.h"
#include "window/regular_file.h"
#include "core/common/bounded_read.h"
#include "core/log/log_categories.h"
#include "my_app.h"
#include "data/services/device_api/api_service.h"
#include "presentation/widgets/library/shared_music_cover_source.h"
#include "presentation/widgets/shared_image_response.h"
#include "core/media/artwork_data_decoder.h"
#include "presentation/widgets/artwork_image_provider.h"
#include <QCache>
#include <QFile>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUrl>
#include <cmath>
#include <memory>

namespace {

// Guards s_cache, which is read in requestImageResponse() and filled from pool threads. Even a
// lookup needs the lock, because QCache::object() reorders the entries.
QMutex s_cacheMutex;
QCache<QString, QImage> s_cache(RoundedCoverImageProvider::kCacheBytes);

struct Request {
    QString key;
    QString source;
    int pixels = 0;
    qreal radiusPixels = 0;
};

void finishRounded(const std::shared_ptr<SharedImageResponseState>& state, const Request& request, const QImage& decoded,
                   const QString& error) {
    // A failure is not cached, so the next request for the same cover tries again.
    if (decoded.isNull()) {
        state->finish({}, error.isEmpty() ? QStringLiteral("no image") : error);
        return;
    }
    QImage image = RoundedCoverImages::rounded(decoded, request.pixels, request.radiusPixels);
    {
        QMutexLocker lock(&s_cacheMutex);
        // The cost is in bytes, to match kCacheBytes: a cover of 200 pixels a side costs 200 x 200
        // x 4 = 160000, so about 157 of them fit. QCache owns the new image and deletes it at once
        // if it costs more than the whole limit.
        s_cache.insert(request.key, new QImage(image), int(qMin<qsizetype>(image.sizeInBytes(), INT_MAX)));
    }
    state->finish(std::move(image), {});
}

bool isWebSource(const QString& source) {
    return source.startsWith(u"http://", Qt::CaseInsensitive) || source.startsWith(u"https://", Qt::CaseInsensitive);
}

// A qrc: picture, or a file: one inside `filesFolder` (a list never shows an
// arbitrary file of the disk), decoded at about the size it is shown: large
// enough that its centre square covers `pixels` a side.
QImage readPicture(const QString& source, int pixels, const QString& filesFolder, QString* error) {
    QString path;
    const QUrl url(source);
    if (url.scheme() == u"qrc") {
        path = u':' + url.path();
    } else if (url.isLocalFile()) {
        path = url.toLocalFile();
        if (!SharedMusicCoverSource::isInsideFolder(path, filesFolder)) {
            *error = QStringLiteral("file outside the cache folder");
            return {};
        }
    } else {
        *error = QStringLiteral("unsupported source");
        return {};
    }
    QFile file(path);
    // qrc pictures are the app's own; a cached one is read only as a regular file (never a pipe).
    const bool opened = url.isLocalFile() ? RegularFile::openForReading(file, path, error) : file.open(QIODevice::ReadOnly);
    if (!opened) {
        // The file branch handed `error` to openForReading(), so only a qrc failure takes its text
        // from QFile.
        if (!url.isLocalFile()) *error = file.errorString();
        return {};
    }
    // Works out the decoding size from the full size, or nothing when the picture is too large.
    // The shorter side becomes `pixels`: 1200 x 800 for 200 pixels gives a scale of 0.25 and so
    // 300 x 200.
    const auto size = [pixels](const QSize& full) -> std::optional<QSize> {
        if (!RoundedCoverImages::isDecodableSize(full)) return std::nullopt;
        const qreal scale = qreal(pixels) / qMin(full.width(), full.height());
        return QSize(qMax(1, qRound(full.width() * scale)), qMax(1, qRound(full.height() * scale)));
    };
    return ArtworkDataDecoder::readImage(BoundedRead::atMost(file, ArtworkImageProvider::kMaxNetworkImageBytes), error, size)
        .value_or(QImage());
}

}  // namespace

RoundedCoverImages* RoundedCoverImages::create(QQmlEngine* qml, QJSEngine*) {
    // Device and web covers come through the root's artwork queue and cache.
    ArtworkImageProvider::Loader loader = MyApp::buildForQml([](MyApp* root) {
        // Without a root the loader is empty and the provider gets no m_web: web covers then fail,
        // while qrc and file pictures still load.
        return root ? ArtworkImageProvider::loaderFor(root->deviceArtwork(), root->api().network()) : ArtworkImageProvider::Loader();
    });
    if (qml && !qml->imageProvider(QLatin1String(kProviderId)))
        qml->addImageProvider(QLatin1String(kProviderId), new RoundedCoverImageProvider(qml, std::move(loader)));
    return new RoundedCoverImages(qml);
}

void RoundedCoverImages::addProvider(QQmlEngine* engine) {
    // Through the singleton, whose factory gives the provider the root's artwork loader.
    if (engine && !engine->imageProvider(QLatin1String(kProviderId)))
        engine->singletonInstance<RoundedCoverImages*>(qmlTypeId("Vessany", 1, 0, "RoundedCoverImages"));
}

RoundedCoverImages::RoundedCoverImages(QQmlEngine* engine) : QObject(nullptr) { Q_UNUSED(engine) }

QString RoundedCoverImages::sourceFor(const QString& source, qreal radius, qreal side) {
    // A cover not laid out yet has no size: asked for then, the provider could only refuse it.
    if (source.isEmpty() || !(side > 0) || !(radius >= 0)) return {};
    static const QString artwork = QStringLiteral("image://artwork/");
    // An artwork URL only gets the corners inserted after its prefix; the rest is copied without
    // encoding it again.
    if (source.startsWith(artwork))
        return artwork + QStringLiteral("rounded/%1/%2/").arg(radius).arg(side) + source.mid(artwork.size());
    return QStringLiteral("image://%1/%2/%3/").arg(QLatin1String(kProviderId)).arg(radius).arg(side) +
           QString::fromLatin1(QUrl::toPercentEncoding(source));
}

std::optional<RoundedCoverImages::Corners> RoundedCoverImages::parseCorners(const QString& id,
                                                                           const QSize& requested) {
    // Only the first two slashes split the id, so `rest` may contain more of them.
    const int first = id.indexOf(u'/');
    const int second = first < 0 ? -1 : id.indexOf(u'/', first + 1);
    if (second < 0) return std::nullopt;
    bool radiusOk = false, sideOk = false;
    const qreal radius = id.left(first).toDouble(&radiusOk);
    const qreal side = id.mid(first + 1, second - first - 1).toDouble(&sideOk);
    if (!radiusOk || !sideOk || side <= 0 || radius < 0) return std::nullopt;
    Corners corners;
    corners.pixels = requested.width() > 0 ? requested.width() : qRound(side);
    // Bounds the memory of the result: 4096 a side already takes 64 MiB at 4 bytes a pixel.
    if (corners.pixels <= 0 || corners.pixels > 4096) return std::nullopt;
    // Converts points to pixels: radius 8 on a side of 50, requested 100 wide, gives 8 x 100 / 50
    // = 16.
    corners.radiusPixels = radius * corners.pixels / side;
    corners.rest = id.mid(second + 1);
    return corners;
}

QImage RoundedCoverImages::rounded(const QImage& image, int pixels, qreal radiusPixels) {
    if (image.isNull() || pixels <= 0) return {};
    const int side = qMin(image.width(), image.height());
    // Cropping comes before scaling, so the picture is not stretched: from 300 x 200 the 200
    // square starting at x = 50 is kept.
    const QImage square = image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side)
                              .scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage out(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // With the picture as the brush, filling a shape paints it with antialiased edges, and
    // whatever lies outside the shape stays transparent.
    painter.setBrush(QBrush(square));
    // Half the side is the upper limit, at which the cover is a full circle.
    const qreal r = qBound<qreal>(0, radiusPixels, pixels / 2.0);
    if (r > 0) painter.drawRoundedRect(QRectF(0, 0, pixels, pixels), r, r);
    else painter.drawRect(QRectF(0, 0, pixels, pixels));
    painter.end();
    return out;
}

RoundedCoverImageProvider::RoundedCoverImageProvider(QQmlEngine* engine, ArtworkImageProvider::Loader loader,
                                                     QString filesFolder)
    : m_engine(engine),
      m_filesFolder(filesFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                                          : std::move(filesFolder)),
      m_web(loader ? std::make_unique<ArtworkImageProvider>(std::move(loader)) : nullptr) {}

RoundedCoverImageProvider::~RoundedCoverImageProvider() = default;

QQuickImageResponse* RoundedCoverImageProvider::requestImageResponse(const QString& id, const QSize& requestedSize) {
    // Pool tasks hold the state and not `response`, which may be deleted before they run.
    auto state = std::make_shared<SharedImageResponseState>();
    auto* response = new SharedImageResponse(state);

    // The engine may hand the source back partly decoded, and "%25" stays
    // encoded, so one more decoding restores it.
    const std::optional<RoundedCoverImages::Corners> corners = RoundedCoverImages::parseCorners(id, requestedSize);
    Request request;
    if (corners) {
        request.source = QUrl::fromPercentEncoding(corners->rest.toUtf8());
        request.pixels = corners->pixels;
        request.radiusPixels = corners->radiusPixels;
        // Size and radius belong to the key because the cached image is already scaled and
        // rounded.
        request.key = QStringLiteral("%1|%2|").arg(request.pixels).arg(request.radiusPixels) + request.source;
    }
    // A malformed id ends here as well, since it leaves the source empty.
    if (request.source.isEmpty()) {
        QThreadPool::globalInstance()->start([state] { state->finish({}, QStringLiteral("bad cover request")); });
        return response;
    }
    {
        QMutexLocker lock(&s_cacheMutex);
        if (const QImage* cached = s_cache.object(request.key)) {
            // The cache may evict `cached` once the lock is released, so the task takes its own
            // QImage, which shares the pixels and is cheap to copy.
            QThreadPool::globalInstance()->start([state, image = *cached] { state->finish(image, {}); });
            return response;
        }
    }

    if (isWebSource(request.source)) {
        // Fetched on the GUI thread without blocking it, decoded and rounded on the pool.
        if (m_web) {
            delete response;  // not handed out: the artwork provider answers instead
            // These covers do not pass through finishRounded(), so they are not kept in s_cache.
            return m_web->requestImageResponse(QStringLiteral("rounded/") + id, requestedSize);
        }
        qCDebug(lcUi).noquote() << "[RoundedCoverImages] no artwork loader for a web cover";
        QThreadPool::globalInstance()->start([state] { state->finish({}, QStringLiteral("no artwork loader")); });
        return response;
    }

    if (request.source.startsWith(u"image://")) {
        // A provider of this engine that answers at once (inline artwork).
        const QString rest = request.source.mid(8);
        const int slash = rest.indexOf(u'/');
        const QString innerId = slash < 0 ? QString() : rest.mid(slash + 1);
        QQmlImageProviderBase* base = m_engine ? m_engine->imageProvider(rest.left(slash)) : nullptr;
        const QSize innerSize(request.pixels, request.pixels);
        // requestImage() is only useful on a provider of type Image; a missing, pixmap or
        // asynchronous provider fails one of these two checks.
        if (auto* plain = dynamic_cast<QQuickImageProvider*>(base);
            plain && plain->imageType() == QQmlImageProviderBase::Image) {
            QThreadPool::globalInstance()->start([state, request, plain, innerId, innerSize] {
                // Skips the decoding for a response cancelled while it was queued, but still
                // finishes it, as Qt expects even after a cancel.
                if (state->isCancelled()) return state->finish({}, QStringLiteral("cancelled"));
                QSize size;
                const QImage image = plain->requestImage(innerId, &size, innerSize);
                finishRounded(state, request, image, {});
            });
        } else {
            qCDebug(lcUi).noquote() << "[RoundedCoverImages] no image provider for" << rest.left(slash);
            QThreadPool::globalInstance()->start([state] { state->finish({}, QStringLiteral("no provider")); });
        }
        return response;
    }

    // The folder is copied into the task, which therefore does not need the provider itself.
    QThreadPool::globalInstance()->start([state, request, folder = m_filesFolder] {
        if (state->isCancelled()) return state->finish({}, QStringLiteral("cancelled"));
        QString error;
        const QImage image = readPicture(request.source, request.pixels, folder, &error);
        finishRounded(state, request, image, error);
    });
    return response;
}
#include "moc_rounded_cover_images.cpp"
