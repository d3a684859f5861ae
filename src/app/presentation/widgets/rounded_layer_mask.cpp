#include "presentation/widgets/rounded_layer_mask.h"
#include "presentation/widgets/artwork_image_provider.h"
#include "core/media/artwork_data_decoder.h"
#include "window/material_surfaces.h"
#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QSGDynamicTexture>
#include <QSGGeometryNode>
#include <QSGImageNode>
#include <QSGOpacityNode>
#include <QSGRendererInterface>
#include <QSGTextureMaterial>
#include <QSGTextureProvider>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

// The rounded edge is softened by bands this many device pixels apart, each
// at the share of a pixel it covers on average.
constexpr int kBands = 3;

class MaskedTextureNode : public QSGGeometryNode {
public:
    MaskedTextureNode() : m_geometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 0) {
        m_geometry.setDrawingMode(QSGGeometry::DrawTriangles);
        setGeometry(&m_geometry);
        for (QSGOpaqueTextureMaterial* material : {static_cast<QSGOpaqueTextureMaterial*>(&m_material), &m_opaque}) {
            material->setFiltering(QSGTexture::Linear);
            material->setHorizontalWrapMode(QSGTexture::ClampToEdge);
            material->setVerticalWrapMode(QSGTexture::ClampToEdge);
        }
        setMaterial(&m_material);
        setFlag(UsePreprocess);
    }
    // A layer's texture is drawn on demand: bring it up to date before this frame uses it.
    void preprocess() override {
        if (auto* dynamic = qobject_cast<QSGDynamicTexture*>(m_material.texture())) dynamic->updateTexture();
    }
    void set(QSGTexture* texture, bool opaque, const QList<QPointF>& points, const QSizeF& size, const QRectF& sub) {
        m_material.setTexture(texture);
        m_opaque.setTexture(texture);
        // The renderer takes the opaque material only where nothing above fades this node.
        setOpaqueMaterial(opaque ? &m_opaque : nullptr);
        m_geometry.allocate(int(points.size()));
        QSGGeometry::TexturedPoint2D* v = m_geometry.vertexDataAsTexturedPoint2D();
        for (const QPointF& p : points) {
            const float u = float(sub.x() + sub.width() * p.x() / size.width());
            const float t = float(sub.y() + sub.height() * p.y() / size.height());
            (v++)->set(float(p.x()), float(p.y()), u, t);
        }
        markDirty(DirtyGeometry | DirtyMaterial);
    }

private:
    QSGGeometry m_geometry;
    QSGTextureMaterial m_material;
    QSGOpaqueTextureMaterial m_opaque;
};

// Remembers what the meshes were built from: the layer repaints far more often
// than the mask's size or shape changes.
struct MaskInputs {
    QSizeF size;
    qreal radius = 0;
    bool bottomCorners = true;
    qreal dpr = 0;
    QRectF subRect;
    QSize textureSize;
    bool cropsToFill = false;
    bool opaque = false;
    QSGTexture* texture = nullptr;
    bool operator==(const MaskInputs&) const = default;
};

class MaskRootNode : public QSGNode {
public:
    MaskInputs built;
};

// An Image's status and fill mode, as its QML enums number them.
constexpr int kImageReady = 1;
constexpr int kPreserveAspectCrop = 2;

// The software form: the rounded picture (or a layer's own texture) as an
// image, and a layer brought up to date before the frame draws it.
class SoftwareMaskNode : public QSGNode {
public:
    SoftwareMaskNode() { setFlag(UsePreprocess); }
    void preprocess() override {
        if (auto* dynamic = qobject_cast<QSGDynamicTexture*>(layer)) dynamic->updateTexture();
    }
    QSGImageNode* image = nullptr;
    QSGTexture* layer = nullptr;  // not owned
    bool drawsBaked = false;
    int drawnSerial = -1;
};

bool isImage(const QQuickItem* item) { return item && item->inherits("QQuickImage"); }

// A picture this small (a list row's or the mini player's cover) is decoded and
// rounded at once: on the pool it would miss the frame that first shows it.
bool isSmall(const QSize& size) { return size.isValid() && qint64(size.width()) * size.height() <= 256 * 256; }

// Posted to the application: `context` may go while the picture is on its way.
void deliver(QPointer<QObject> guard, std::function<void(const QImage&)> done, QImage image) {
    QMetaObject::invokeMethod(qApp, [guard = std::move(guard), done = std::move(done), image = std::move(image)] {
        if (guard) done(image);
    }, Qt::QueuedConnection);
}

// `full` scaled to cover `requested`, as an Image's sourceSize scales it.
QSize scaledToCover(const QSize& full, const QSize& requested) {
    if (full.isEmpty() || requested.isEmpty()) return full;
    const qreal scale = std::max(qreal(requested.width()) / full.width(), qreal(requested.height()) / full.height());
    return QSize(std::max(1, int(std::lround(full.width() * scale))), std::max(1, int(std::lround(full.height() * scale))));
}

// The picture an Image item shows for `source`, decoded again for the software
// form: through the engine's image providers (an asynchronous one answers in
// its own time), a qrc: or file: picture on the thread pool, a web picture
// through the app's artwork provider. `done` runs on the GUI thread while
// `context` lives (at once where the picture is at hand), with a null image
// where the source gives none.
void loadPicture(QQmlEngine* engine, const QUrl& source, const QSize& requested, QObject* context,
                 std::function<void(const QImage&)> done) {
    if (source.scheme() == u"image") {
        QQmlImageProviderBase* base = engine ? engine->imageProvider(source.host()) : nullptr;
        // The id as an Image hands it to its provider.
        const QString id = source.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1);
        if (auto* async = dynamic_cast<QQuickAsyncImageProvider*>(base)) {
            QQuickImageResponse* response = async->requestImageResponse(id, requested);
            QObject::connect(response, &QQuickImageResponse::finished, context, [response, done] {
                QQuickTextureFactory* factory = response->textureFactory();
                const QImage image = factory ? factory->image() : QImage();
                delete factory;
                response->deleteLater();
                done(image);
            }, Qt::QueuedConnection);
            return;
        }
        QImage image;
        // A plain provider answers at once, on this thread, as it does for an Image.
        if (auto* plain = dynamic_cast<QQuickImageProvider*>(base)) {
            QSize size;
            switch (plain->imageType()) {
            case QQmlImageProviderBase::Image:
                image = plain->requestImage(id, &size, requested);
                break;
            case QQmlImageProviderBase::Pixmap:
                image = plain->requestPixmap(id, &size, requested).toImage();
                break;
            default:
                break;
            }
        }
        return done(image);
    }
    if (source.scheme() == u"http" || source.scheme() == u"https") {
        if (engine && engine->imageProvider(QStringLiteral("artwork")))
            return loadPicture(engine, QUrl(ArtworkImageProvider::imageSource(source.toString())), requested,
                               context, std::move(done));
        return deliver(context, std::move(done), {});
    }
    const QString path = source.scheme() == u"qrc" ? u':' + source.path() : source.toLocalFile();
    const auto read = [path, requested] {
        const auto size = [requested](const QSize& full) -> std::optional<QSize> { return scaledToCover(full, requested); };
        return ArtworkDataDecoder::readImageFile(path, nullptr, size).value_or(QImage());
    };
    if (isSmall(requested)) return done(read());
    QThreadPool::globalInstance()->start([read, guard = QPointer<QObject>(context), done]() mutable {
        deliver(std::move(guard), std::move(done), read());
    });
}
}  // namespace

RoundedLayerMask::RoundedLayerMask(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

void RoundedLayerMask::setSource(QQuickItem* source) {
    if (source == m_source) return;
    m_source = source;
    // The software renderer draws a mirrored layer with the device pixel
    // ratio applied twice (cut at 150 %, empty at 200 %); drawn upright it
    // fills all of its pixels, and the image node here shows it as it is.
    if (source && MaterialSurfaces::softwareRendererInUse() &&
        source->metaObject()->indexOfProperty("textureMirroring") >= 0)
        source->setProperty("textureMirroring", 0);
    emit sourceChanged();
    update();
}

void RoundedLayerMask::setRadius(qreal radius) {
    if (qFuzzyCompare(radius, m_radius)) return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

void RoundedLayerMask::setBottomCorners(bool bottomCorners) {
    if (bottomCorners == m_bottomCorners) return;
    m_bottomCorners = bottomCorners;
    emit bottomCornersChanged();
    update();
}

void RoundedLayerMask::setOpaqueSource(bool opaqueSource) {
    if (opaqueSource == m_opaqueSource) return;
    m_opaqueSource = opaqueSource;
    emit opaqueSourceChanged();
    update();
}

void RoundedLayerMask::setCropsToFill(bool cropsToFill) {
    if (cropsToFill == m_cropsToFill) return;
    m_cropsToFill = cropsToFill;
    emit cropsToFillChanged();
    update();
}

QRectF RoundedLayerMask::cropped(const QRectF& subRect, const QSize& textureSize, const QSizeF& itemSize) {
    if (textureSize.isEmpty() || itemSize.isEmpty()) return subRect;
    const qreal texture = qreal(textureSize.width()) / textureSize.height();
    const qreal item = itemSize.width() / itemSize.height();
    QRectF out = subRect;
    if (texture > item) {  // wider: the sides are cut
        out.setWidth(subRect.width() * item / texture);
        out.moveLeft(subRect.x() + (subRect.width() - out.width()) / 2);
    } else if (texture < item) {  // taller: the top and bottom are cut
        out.setHeight(subRect.height() * texture / item);
        out.moveTop(subRect.y() + (subRect.height() - out.height()) / 2);
    }
    return out;
}

QList<QPointF> RoundedLayerMask::band(qreal width, qreal height, qreal radius, bool bottomCorners, qreal from,
                                      qreal to) {
    QList<QPointF> out;
    if (width <= 0 || height <= 0) return out;
    const qreal r = std::clamp(radius, 0.0, std::min(width, height) / 2);
    const bool whole = from < -r;
    const auto rect = [&out](qreal x0, qreal y0, qreal x1, qreal y1) {
        if (x1 <= x0 || y1 <= y0) return;
        out << QPointF(x0, y0) << QPointF(x1, y0) << QPointF(x1, y1) << QPointF(x0, y0) << QPointF(x1, y1)
            << QPointF(x0, y1);
    };
    const qreal bottomR = bottomCorners ? r : 0;
    if (whole) {
        rect(r, 0, width - r, height);
        rect(0, r, r, height - bottomR);
        rect(width - r, r, width, height - bottomR);
    }
    if (r <= 0) return out;
    const qreal inner = whole ? 0 : std::max<qreal>(0, r + from);
    const qreal outer = std::max<qreal>(0, r + to);
    const int steps = std::clamp(int(std::ceil(r / 2)), 4, 24);
    struct Corner {
        QPointF centre;
        qreal dx, dy;
    };
    QList<Corner> corners{{QPointF(r, r), -1, -1}, {QPointF(width - r, r), 1, -1}};
    if (bottomCorners) corners << Corner{QPointF(width - r, height - r), 1, 1} << Corner{QPointF(r, height - r), -1, 1};
    for (const Corner& c : corners) {
        // Points past the corner's own square are pulled back onto it.
        const auto at = [&](qreal rho, int i) {
            const qreal angle = std::numbers::pi / 2 * i / steps;
            const qreal x = c.centre.x() + c.dx * std::min(r, rho * std::cos(angle));
            const qreal y = c.centre.y() + c.dy * std::min(r, rho * std::sin(angle));
            return QPointF(x, y);
        };
        for (int i = 0; i < steps; ++i) {
            const QPointF a = at(inner, i), b = at(inner, i + 1), d = at(outer, i), e = at(outer, i + 1);
            out << a << e << b << a << d << e;
        }
    }
    return out;
}

QImage RoundedLayerMask::baked(const QImage& picture, const QSize& pixels, qreal radiusPixels, bool bottomCorners,
                               bool crops) {
    if (picture.isNull() || pixels.isEmpty()) return {};
    QRectF from(picture.rect());
    if (crops) {
        const qreal scale = std::max(qreal(pixels.width()) / picture.width(), qreal(pixels.height()) / picture.height());
        const QSizeF shown(pixels.width() / scale, pixels.height() / scale);
        from = QRectF(from.center() - QPointF(shown.width() / 2, shown.height() / 2), shown);
    }
    const QImage fitted = picture.copy(from.toAlignedRect() & picture.rect())
                              .scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRectF whole(0, 0, pixels.width(), pixels.height());
    const qreal r = std::clamp(radiusPixels, 0.0, std::min(whole.width(), whole.height()) / 2);
    QPainterPath shape;
    shape.addRoundedRect(whole, r, r);
    if (!bottomCorners) {
        QPainterPath bottom;
        bottom.addRect(QRectF(0, whole.height() / 2, whole.width(), whole.height() / 2));
        shape = shape.united(bottom);
    }
    QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(fitted));
    painter.drawPath(shape);
    return out;
}

QQuickItem* RoundedLayerMask::pictureItem() const {
    if (!m_source) return nullptr;
    if (isImage(m_source)) return m_source;
    // A layer: its item, when that is an Image or its topmost child is one that fills it.
    auto* layered = m_source->property("sourceItem").value<QQuickItem*>();
    if (!layered || isImage(layered)) return layered;
    const QList<QQuickItem*> children = layered->childItems();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QQuickItem* child = *it;
        if (!child->isVisible() || child->opacity() <= 0) continue;
        const bool fills = std::abs(child->x()) < 0.5 && std::abs(child->y()) < 0.5 &&
                           std::abs(child->width() - layered->width()) < 0.5 &&
                           std::abs(child->height() - layered->height()) < 0.5;
        return isImage(child) && fills && child->childItems().isEmpty() ? child : nullptr;
    }
    return nullptr;
}

void RoundedLayerMask::bake() {
    QQuickItem* picture = pictureItem();
    if (!picture || !window()) return;
    const qreal dpr = window()->effectiveDevicePixelRatio();
    const QSize pixels(std::max(1, int(std::ceil(width() * dpr))), std::max(1, int(std::ceil(height() * dpr))));
    QUrl source = picture->property("source").toUrl();
    if (const QQmlContext* context = qmlContext(picture)) source = context->resolvedUrl(source);
    const bool crops = m_cropsToFill || picture->property("fillMode").toInt() == kPreserveAspectCrop;
    const int generation = ++m_bakeGeneration;
    QSize requested = picture->property("sourceSize").toSize();
    if (requested.isEmpty()) requested = pixels;
    loadPicture(qmlEngine(picture), source, requested, this, [this, generation, crops](const QImage& image) {
        if (generation != m_bakeGeneration) return;
        round(image, crops, [this, generation](const QImage& rounded) { takeBaked(generation, rounded, false); });
    });
}

void RoundedLayerMask::round(const QImage& picture, bool crops, std::function<void(const QImage&)> done) {
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1;
    const QSize pixels(std::max(1, int(std::ceil(width() * dpr))), std::max(1, int(std::ceil(height() * dpr))));
    const qreal radius = m_radius * dpr;
    const bool bottomCorners = m_bottomCorners;
    if (isSmall(pixels)) return done(baked(picture, pixels, radius, bottomCorners, crops));
    QThreadPool::globalInstance()->start([guard = QPointer<QObject>(this), done = std::move(done), picture, pixels,
                                          radius, bottomCorners, crops]() mutable {
        deliver(std::move(guard), std::move(done), baked(picture, pixels, radius, bottomCorners, crops));
    });
}

void RoundedLayerMask::takeBaked(int generation, const QImage& baked, bool grabbed) {
    if (generation != m_bakeGeneration) return;
    m_baked = baked;
    m_bakedFromGrab = grabbed;
    ++m_bakedSerial;
    update();
}

void RoundedLayerMask::onTextureChanged() {
    update();
    grabLayer();
}

void RoundedLayerMask::grabLayer() {
    m_grabQueued = false;
    // One grab at a time: a change meanwhile is grabbed once it is in.
    if (!m_grabsLayer || m_grabbing || !m_grabStale || !m_source || !window() || !window()->isVisible()) return;
    auto* layered = m_source->property("sourceItem").value<QQuickItem*>();
    if (!layered || layered->window() != window() || layered->width() < 1 || layered->height() < 1) return;
    const qreal dpr = window()->effectiveDevicePixelRatio();
    m_grab = layered->grabToImage(
        QSize(int(std::ceil(layered->width() * dpr)), int(std::ceil(layered->height() * dpr))));
    if (!m_grab) return;
    m_grabbing = true;
    // The grab draws what the frame it is taken in holds: changes synchronised
    // until then are in it. It sets off no change of its own.
    m_grabRendered = connect(window(), &QQuickWindow::afterRendering, this, [this] { m_grabStale = false; },
                             Qt::DirectConnection);
    connect(m_grab.data(), &QQuickItemGrabResult::ready, this, &RoundedLayerMask::grabRounded);
}

void RoundedLayerMask::grabRounded() {
    disconnect(m_grabRendered);
    // The result goes once its signal has returned.
    QImage image = m_grab->image();
    QMetaObject::invokeMethod(qApp, [grab = std::move(m_grab)] {}, Qt::QueuedConnection);
    const auto finished = [this](int generation, const QImage& rounded) {
        // A grab of nothing (the item went meanwhile) keeps what is drawn.
        if (!rounded.isNull()) takeBaked(generation, rounded, true);
        m_grabbing = false;
        grabLayer();
    };
    if (image.isNull() || !m_grabsLayer) return finished(0, {});
    round(image, m_cropsToFill, std::bind_front(finished, ++m_bakeGeneration));
}

QSGNode* RoundedLayerMask::updateSoftwareNode(QSGNode* old, QSGTexture* texture) {
    const QQuickItem* picture = pictureItem();
    const bool bakeable = picture && picture->property("status").toInt() == kImageReady;
    const QString shape = QStringLiteral("%1x%2@%3|%4|%5|%6")
                              .arg(width()).arg(height()).arg(window()->effectiveDevicePixelRatio())
                              .arg(m_radius).arg(m_bottomCorners).arg(m_cropsToFill);
    // A layer with nothing to cut is drawn as it is.
    m_grabsLayer = !bakeable && m_radius > 0 && m_source && m_source->property("sourceItem").value<QQuickItem*>();
    const QString key = bakeable ? QStringLiteral("%1|%2|%3")
                                       .arg(picture->property("source").toUrl().toString(), shape)
                                       .arg(picture->property("fillMode").toInt())
                      : m_grabsLayer ? QStringLiteral("layer|") + shape
                                     : QString();
    if (key != m_bakeKey) {
        m_bakeKey = key;
        if (m_grabsLayer) m_grabStale = true;
        if (bakeable) QMetaObject::invokeMethod(this, &RoundedLayerMask::bake, Qt::QueuedConnection);
    }
    if (m_grabsLayer && m_grabStale && !m_grabbing && !m_grabQueued) {
        m_grabQueued = true;
        QMetaObject::invokeMethod(this, &RoundedLayerMask::grabLayer, Qt::QueuedConnection);
    }
    // Until the first rounded picture: nothing rather than a square flash.
    if (bakeable && m_baked.isNull()) {
        delete old;
        return nullptr;
    }
    // A layer is drawn as it is until its first rounded grab is in.
    const bool drawsBaked = bakeable || (m_grabsLayer && m_bakedFromGrab && !m_baked.isNull());
    auto* node = static_cast<SoftwareMaskNode*>(old);
    if (node && drawsBaked != node->drawsBaked) {
        delete node;
        node = nullptr;
    }
    if (!node) {
        node = new SoftwareMaskNode;
        node->image = window()->createImageNode();
        node->image->setFiltering(QSGTexture::Linear);
        node->image->setOwnsTexture(drawsBaked);
        node->drawsBaked = drawsBaked;
        node->appendChildNode(node->image);
    }
    // A layer is brought up to date even while its grab is drawn: its
    // renderer tells of the next change only once it has drawn the last.
    node->layer = m_grabsLayer || !drawsBaked ? texture : nullptr;
    if (drawsBaked) {
        if (node->drawnSerial != m_bakedSerial) node->image->setTexture(window()->createTextureFromImage(m_baked));
        node->drawnSerial = m_bakedSerial;
    } else {
        // A layer is drawn mirrored as its source asks (upright here, see
        // setSource); the image turns a mirrored one back.
        node->image->setTexture(texture);
        node->image->setTextureCoordinatesTransform(
            QSGImageNode::TextureCoordinatesTransformMode(m_source->property("textureMirroring").toInt()));
        const QSizeF t = texture->textureSize();
        const QRectF sub = m_cropsToFill ? cropped(QRectF(0, 0, 1, 1), texture->textureSize(), size()) : QRectF(0, 0, 1, 1);
        node->image->setSourceRect(QRectF(sub.x() * t.width(), sub.y() * t.height(), sub.width() * t.width(),
                                          sub.height() * t.height()));
    }
    node->image->setRect(boundingRect());
    return node;
}

QSGNode* RoundedLayerMask::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    QSGTextureProvider* provider = m_source ? m_source->textureProvider() : nullptr;
    // Followed before its texture is looked at: an image switched back to
    // shows no texture until its next frame, and only its signal says when.
    if (provider != m_provider) {
        if (m_provider) disconnect(m_provider, nullptr, this, nullptr);
        m_provider = provider;
        if (provider) {
            // Told at once (on the render thread, where there is one): a change
            // after a grab was drawn leaves that grab out of date.
            connect(provider, &QSGTextureProvider::textureChanged, this, [this] { m_grabStale = true; },
                    Qt::DirectConnection);
            connect(provider, &QSGTextureProvider::textureChanged, this, &RoundedLayerMask::onTextureChanged,
                    Qt::QueuedConnection);
        }
    }
    QSGTexture* texture = provider ? provider->texture() : nullptr;
    if (!texture || width() <= 0 || height() <= 0) {
        delete old;
        return nullptr;
    }
    if (window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
        return updateSoftwareNode(old, texture);
    // Root: the solid inside, then one opacity node per band of the edge.
    auto* root = static_cast<MaskRootNode*>(old);
    if (!root) {
        root = new MaskRootNode;
        root->appendChildNode(new MaskedTextureNode);
        for (int i = 0; i < kBands; ++i) {
            auto* fade = new QSGOpacityNode;
            fade->setOpacity(1 - (i + 0.5) / kBands);
            fade->appendChildNode(new MaskedTextureNode);
            root->appendChildNode(fade);
        }
    }
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1;
    const MaskInputs inputs{size(), m_radius, m_bottomCorners, dpr, texture->normalizedTextureSubRect(),
                            texture->textureSize(), m_cropsToFill,
                            m_opaqueSource || !texture->hasAlphaChannel(), texture};
    if (inputs == root->built) return root;
    root->built = inputs;
    const qreal pixel = 1 / std::max<qreal>(dpr, 1);
    const auto edge = [pixel](int i) { return pixel * (qreal(i) / kBands - 0.5); };
    const QSizeF size = this->size();
    const QRectF sub = m_cropsToFill ? cropped(inputs.subRect, inputs.textureSize, size) : inputs.subRect;
    static_cast<MaskedTextureNode*>(root->firstChild())
        ->set(texture, inputs.opaque, band(size.width(), size.height(), m_radius, m_bottomCorners, -1e9, edge(0)), size,
              sub);
    QSGNode* fade = root->firstChild()->nextSibling();
    for (int i = 0; i < kBands; ++i, fade = fade->nextSibling())
        static_cast<MaskedTextureNode*>(fade->firstChild())
            ->set(texture, false, band(size.width(), size.height(), m_radius, m_bottomCorners, edge(i), edge(i + 1)),
                  size, sub);
    return root;
}
#include "moc_rounded_layer_mask.cpp"
