/*
 * Draws its image stretched to a centred square that is larger than the item's longer side.
 */
#include "features/netease_music/presentation/netease_blurred_backdrop.h"
#include <QPainter>

void NetEaseBlurredBackdrop::setImage(const QImage& image) {
    if (image == m_image) return;
    m_image = image;
    emit imageChanged();
    update();
}

void NetEaseBlurredBackdrop::paint(QPainter* painter) {
    if (m_image.isNull() || width() <= 0 || height() <= 0) return;
    // A 400 by 300 item with factor 1.35 gives a square of 540 at (-70, -120), so its edges fall
    // outside the item.
    const qreal side = qMax(width(), height()) * m_enlarge;
    const QRectF target((width() - side) / 2, (height() - side) / 2, side, side);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, m_image);
}
#include "moc_netease_blurred_backdrop.cpp"
