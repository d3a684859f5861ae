#pragma once
#include "app_export.h"
#include <QImage>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QSharedPointer>
#include <atomic>
#include <functional>
#include <qqmlregistration.h>

class QQuickItemGrabResult;
class QSGTexture;
class QSGTextureProvider;

// A layer effect that cuts the layer's corners round with geometry alone: the
// layer's texture drawn on a rounded mesh whose edge is softened by three
// thin bands at falling opacity. No shader, so nothing is compiled at run
// time and the compatibility effects stay unloaded. Its source can also be a
// plain Image (hidden): the picture's own texture is then drawn round, with no
// offscreen layer, and an opaque picture's inside without blending.
//
// Qt Quick's software renderer draws no such mesh: there a picture is
// rounded once (a large one off the GUI thread) and drawn as an image. The
// picture is the source Image's, or the Image that fills a layered item (a
// cover over its placeholder); a layer of anything else is grabbed and
// rounded the same way, and grabbed again after each change of its content,
// one grab at a time (the changes made while one is on its way are grabbed
// together after it); a grab sets off no change of its own. Until the first
// rounded grab is in, the layer is drawn as it is, square, and upright (that
// renderer draws a mirrored layer cut short at any device pixel ratio but 1).
// With no radius it is how a plain layer is drawn whole under both renderers. (Qt 6.4's grab
// keeps a reference on the grabbed item: it keeps its own scene-graph root.)
class APP_EXPORT RoundedLayerMask : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // Set by the layer (its sampler name is "source").
    Q_PROPERTY(QQuickItem* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    // False keeps the bottom corners square (a page opening from below).
    Q_PROPERTY(bool bottomCorners READ bottomCorners WRITE setBottomCorners NOTIFY bottomCornersChanged)
    // True shows the centre of the texture at the item's shape, as an Image's
    // PreserveAspectCrop does (a source Image's texture is the whole picture).
    Q_PROPERTY(bool cropsToFill READ cropsToFill WRITE setCropsToFill NOTIFY cropsToFillChanged)
    // True: the source is known to cover all of itself (a drawn picture whose
    // texture keeps an alpha channel it does not use), so its inside is drawn
    // without blending as an opaque texture's is.
    Q_PROPERTY(bool opaqueSource READ opaqueSource WRITE setOpaqueSource NOTIFY opaqueSourceChanged)

public:
    explicit RoundedLayerMask(QQuickItem* parent = nullptr);

    QQuickItem* source() const { return m_source; }
    void setSource(QQuickItem* source);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    bool bottomCorners() const { return m_bottomCorners; }
    void setBottomCorners(bool bottomCorners);
    bool cropsToFill() const { return m_cropsToFill; }
    void setCropsToFill(bool cropsToFill);
    bool opaqueSource() const { return m_opaqueSource; }
    void setOpaqueSource(bool opaqueSource);

    // Triangles (three points each) covering the part of a w x h rounded
    // rectangle between outline offsets `from` and `to` (0 is the edge, < 0
    // inside); `from` below -radius means everything inside `to`. Only the
    // corners are cut by the offsets: the straight edges stay where they are.
    static QList<QPointF> band(qreal width, qreal height, qreal radius, bool bottomCorners, qreal from, qreal to);
    // The part of `subRect` (a texture's normalised rectangle, `textureSize`
    // pixels) that fills an item of `itemSize` cropped at its centre.
    static QRectF cropped(const QRectF& subRect, const QSize& textureSize, const QSizeF& itemSize);
    // `picture` at `pixels`, stretched, or cropped at its centre when
    // `crops`, with its corners cut (premultiplied ARGB, soft edged).
    static QImage baked(const QImage& picture, const QSize& pixels, qreal radiusPixels, bool bottomCorners, bool crops);

signals:
    void sourceChanged();
    void radiusChanged();
    void bottomCornersChanged();
    void cropsToFillChanged();
    void opaqueSourceChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

private:
    QSGNode* updateSoftwareNode(QSGNode* old, QSGTexture* texture);
    // The Image whose picture the software form rounds; none for a layer of anything else.
    QQuickItem* pictureItem() const;
    void bake();
    // `picture` rounded at the mask's shape (a large one on the pool); `done` has it on the GUI thread.
    void round(const QImage& picture, bool crops, std::function<void(const QImage&)> done);
    void takeBaked(int generation, const QImage& baked, bool grabbed);
    // The software form of a layer of anything but a picture: the layered item grabbed, then rounded.
    void grabLayer();
    void grabRounded();
    void onTextureChanged();

    QPointer<QQuickItem> m_source;
    QPointer<QSGTextureProvider> m_provider;
    qreal m_radius = 0;
    bool m_bottomCorners = true;
    bool m_cropsToFill = false;
    bool m_opaqueSource = false;
    // The software form: what was asked for, the rounded picture and its number.
    QString m_bakeKey;
    int m_bakeGeneration = 0;
    QImage m_baked;
    int m_bakedSerial = 0;
    bool m_bakedFromGrab = false;
    // The layer's grab: whether the layer's content changed since the last
    // grab was drawn (cleared by the frame that draws one), a grab asked for,
    // one on its way (grabbed, then rounded).
    bool m_grabsLayer = false;
    bool m_grabQueued = false;
    bool m_grabbing = false;
    std::atomic<bool> m_grabStale = true;
    QSharedPointer<QQuickItemGrabResult> m_grab;
    QMetaObject::Connection m_grabRendered;
};
