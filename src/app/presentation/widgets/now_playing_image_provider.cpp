/*
 * Serves QML the picture the visual provider holds for an id, scaled if asked; that provider is
 * kept by reference and must outlive this object.
 */
#include "presentation/widgets/now_playing_image_provider.h"
#include "providers/now_playing_visual_provider.h"

NowPlayingImageProvider::NowPlayingImageProvider(const NowPlayingVisualProvider& visual)
    : QQuickImageProvider(QQuickImageProvider::Image), m_visual(visual) {}

QImage NowPlayingImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    QImage image = m_visual.imageForId(id);
    // A 100x50 picture requested at 40x40 becomes 80x40: it covers the request, uncropped.
    if (!image.isNull() && requestedSize.isValid() && !requestedSize.isEmpty())
        image = image.scaled(requestedSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    if (size) *size = image.size();
    return image;
}
