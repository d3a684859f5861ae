#include "presentation/widgets/rounded_layer_mask.h"
#include <QQuickWindow>
#include <QSGDynamicTexture>
#include <QSGGeometryNode>
#include <QSGOpacityNode>
#include <QSGTextureMaterial>
#include <QSGTextureProvider>
#include <algorithm>
#include <cmath>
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

}  // namespace

RoundedLayerMask::RoundedLayerMask(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

void RoundedLayerMask::setSource(QQuickItem* source) {
    if (source == m_source) return;
    m_source = source;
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

QSGNode* RoundedLayerMask::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    QSGTextureProvider* provider = m_source ? m_source->textureProvider() : nullptr;
    // Followed before its texture is looked at: an image switched back to
    // shows no texture until its next frame, and only its signal says when.
    if (provider != m_provider) {
        if (m_provider) disconnect(m_provider, nullptr, this, nullptr);
        m_provider = provider;
        if (provider)
            connect(provider, &QSGTextureProvider::textureChanged, this, &QQuickItem::update, Qt::QueuedConnection);
    }
    QSGTexture* texture = provider ? provider->texture() : nullptr;
    if (!texture || width() <= 0 || height() <= 0) {
        delete old;
        return nullptr;
    }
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
