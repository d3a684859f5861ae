#include "presentation/widgets/blurred_backdrop_painter.h"
#include <QLinearGradient>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QUrl>
#include <algorithm>
#include <cmath>

BlurredBackdropPainter::BlurredBackdropPainter(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setOpaquePainting(true);
    setAntialiasing(false);
    setSmooth(true);  // the quarter-size texture is scaled up with bilinear filtering
}

void BlurredBackdropPainter::setValue(double& field, double value) {
    if (qFuzzyCompare(field, value)) return;
    field = value;
    emit changed();
    update();
}

void BlurredBackdropPainter::setColors(const QVariantList& colors) {
    if (colors == m_colors) return;
    m_colors = colors;
    emit changed();
    update();
}

void BlurredBackdropPainter::setArtwork(const QString& artwork) {
    if (artwork == m_artwork) return;
    QImage image = artwork == m_previousSource ? m_previousImage : imageFor(artwork);
    m_previousSource = m_artwork;
    m_previousImage = m_image;
    m_artwork = artwork;
    m_image = std::move(image);
    emit changed();
    update();
}

QImage BlurredBackdropPainter::imageFor(const QString& source) {
    if (source.isEmpty()) return {};
    const QUrl url(source);
    if (url.scheme() == u"image") {
        QQmlEngine* engine = qmlEngine(this);
        auto* provider = engine ? dynamic_cast<QQuickImageProvider*>(engine->imageProvider(url.host())) : nullptr;
        if (!provider) return {};
        QSize size;
        return provider->requestImage(url.path().mid(1), &size, QSize());
    }
    return QImage(url.isLocalFile() ? url.toLocalFile() : source);
}

void BlurredBackdropPainter::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Everything here is soft: a quarter of the size in each direction is enough.
    setTextureSize(QSize(std::max(1, int(std::ceil(newGeometry.width() / 4))),
                         std::max(1, int(std::ceil(newGeometry.height() / 4)))));
}

void BlurredBackdropPainter::draw(QPainter& painter, const QSizeF& size, const QList<QColor>& colors,
                                  const QImage& artwork, double artworkOpacity, double driftX, double driftY,
                                  double driftScale, double driftOpacity) {
    const QRectF whole(QPointF(0, 0), size);
    const auto colorAt = [&colors](int i) { return colors.isEmpty() ? QColor(0x2E2E2E) : colors[std::min<int>(i, colors.size() - 1)]; };
    const auto mix = [](const QColor& a, const QColor& b, double f) {
        return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * f, a.greenF() + (b.greenF() - a.greenF()) * f,
                                a.blueF() + (b.blueF() - a.blueF()) * f, a.alphaF() + (b.alphaF() - a.alphaF()) * f);
    };
    const QColor top = colorAt(0);
    const QColor bottom = colorAt(int(colors.size()) - 1);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(0.5, colors.size() == 3 ? colors[1] : mix(top, bottom, 0.5));
    gradient.setColorAt(1, bottom);
    painter.fillRect(whole, gradient);
    const double opacity = std::clamp(artworkOpacity, 0.0, 1.0);
    if (artwork.isNull() || opacity <= 0) return;

    // The artwork fills a square of the larger side, centred, scaled about the
    // centre and then moved by the drift.
    const double side = std::max(size.width(), size.height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(opacity * driftOpacity);
    painter.translate(size.width() / 2 + driftX, size.height() / 2 + driftY);
    painter.scale(driftScale, driftScale);
    // Cropped to its middle square, as a square item crops a picture that is not.
    const double crop = std::min(artwork.width(), artwork.height());
    const QRectF source((artwork.width() - crop) / 2, (artwork.height() - crop) / 2, crop, crop);
    painter.drawImage(QRectF(-side / 2, -side / 2, side, side), artwork, source);
    painter.restore();

    QLinearGradient overlay(0, 0, 0, size.height());
    overlay.setColorAt(0, QColor::fromRgbF(0, 0, 0, 0.12 * opacity));
    overlay.setColorAt(0.48, QColor::fromRgbF(0, 0, 0, 0.22 * opacity));
    overlay.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0.32 * opacity));
    painter.fillRect(whole, overlay);
}

void BlurredBackdropPainter::paint(QPainter* painter) {
    QList<QColor> colors;
    for (const QVariant& c : m_colors) colors.append(c.value<QColor>());
    draw(*painter, size(), colors, m_image, m_artworkOpacity, m_driftX, m_driftY, m_driftScale, m_driftOpacity);
}
#include "moc_blurred_backdrop_painter.cpp"
