#pragma once
#include "app_export.h"
#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QVariantList>
#include <qqmlregistration.h>

// Everything behind the now-playing page: the palette gradient, the
// pre-blurred artwork where the drift puts it, and the darkening overlay,
// painted on the CPU into a small picture that the window scales up. A drift
// step repaints the picture and asks for one frame. The picture covers what
// is under it, so it is drawn without blending: a window without a depth
// buffer would otherwise blend every item onto the one below.
class APP_EXPORT BlurredBackdropPainter : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // Top, middle and bottom of the gradient.
    Q_PROPERTY(QVariantList colors READ colors WRITE setColors NOTIFY changed)
    // An image:// URL of the engine's providers or a local file; empty for none.
    Q_PROPERTY(QString artwork READ artwork WRITE setArtwork NOTIFY changed)
    // The artwork and its overlay together (a fade between two artworks).
    Q_PROPERTY(double artworkOpacity READ artworkOpacity WRITE setArtworkOpacity NOTIFY changed)
    // The drift: offset in item pixels, scale about the centre, the artwork's own opacity.
    Q_PROPERTY(double driftX READ driftX WRITE setDriftX NOTIFY changed)
    Q_PROPERTY(double driftY READ driftY WRITE setDriftY NOTIFY changed)
    Q_PROPERTY(double driftScale READ driftScale WRITE setDriftScale NOTIFY changed)
    Q_PROPERTY(double driftOpacity READ driftOpacity WRITE setDriftOpacity NOTIFY changed)
    // Whether the drift moves anything: not without an artwork shown. A page
    // stops stepping it then, so an unchanged picture is not drawn again.
    Q_PROPERTY(bool drifts READ drifts NOTIFY changed)

public:
    explicit BlurredBackdropPainter(QQuickItem* parent = nullptr);

    QVariantList colors() const { return m_colors; }
    void setColors(const QVariantList& colors);
    QString artwork() const { return m_artwork; }
    void setArtwork(const QString& artwork);
    double artworkOpacity() const { return m_artworkOpacity; }
    void setArtworkOpacity(double v) { setValue(m_artworkOpacity, v); }
    double driftX() const { return m_driftX; }
    void setDriftX(double v) { setDrift(m_driftX, v); }
    double driftY() const { return m_driftY; }
    void setDriftY(double v) { setDrift(m_driftY, v); }
    double driftScale() const { return m_driftScale; }
    void setDriftScale(double v) { setDrift(m_driftScale, v); }
    double driftOpacity() const { return m_driftOpacity; }
    void setDriftOpacity(double v) { setValue(m_driftOpacity, v); }
    bool drifts() const { return !m_image.isNull() && m_artworkOpacity > 0 && m_driftOpacity > 0; }

    // The picture at `size` (item pixels); tests compare it.
    static void draw(QPainter& painter, const QSizeF& size, const QList<QColor>& colors, const QImage& artwork,
                     double artworkOpacity, double driftX, double driftY, double driftScale, double driftOpacity);
    // The item's own picture, at its size, as its current properties draw it.
    void paint(QPainter* painter) const;

    // The picture is painted at this fraction of the item's size in each
    // direction: everything in it is soft, and the scene graph scales it up.
    static constexpr int kScaleDown = 4;

signals:
    void changed();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

private:
    void setValue(double& field, double value);
    // A drift value: the picture is painted again only where it shows.
    void setDrift(double& field, double value);
    QImage imageFor(const QString& source);
    QList<QColor> colorList() const;

    QVariantList m_colors;
    QString m_artwork;
    QImage m_image;
    // The artwork before the current one: a fade back to it needs no new request.
    QString m_previousSource;
    QImage m_previousImage;
    double m_artworkOpacity = 1;
    double m_driftX = 0;
    double m_driftY = 0;
    double m_driftScale = 1;
    double m_driftOpacity = 1;
};
