/*
 * Keeps a small shared table of decoded covers: store() adds an image and returns its URL, and
 * requestImage() finds it by the key in that URL.
 */
#include "presentation/widgets/now_playing_artwork_image_provider.h"

QMutex NowPlayingArtworkImageProvider::s_mutex;
QHash<QString, QImage> NowPlayingArtworkImageProvider::s_images;

NowPlayingArtworkImageProvider::NowPlayingArtworkImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage NowPlayingArtworkImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    QImage image;
    {
        // Only the lookup needs the lock: the implicitly shared copy lets the slow scaling run
        // without holding up store(). An unknown key gives a null image.
        QMutexLocker lock(&s_mutex);
        image = s_images.value(id);
    }
    if (!image.isNull() && requestedSize.isValid())
        image = image.scaled(requestedSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    if (size) *size = image.size();
    return image;
}

QString NowPlayingArtworkImageProvider::store(const QString& key, const QImage& image) {
    QMutexLocker lock(&s_mutex);
    // A handful of covers at most: the current one and a few it replaced.
    if (s_images.size() >= 4 && !s_images.contains(key)) s_images.erase(s_images.begin());
    s_images.insert(key, image);
    return QStringLiteral("image://") + QLatin1String(kProviderId) + u'/' + key;
}
