/*
 * Paints the gradient, artwork and overlay with QPainter into a reduced image and shows that image
 * as one scene graph texture. The setters store a value, emit changed() and, where the picture is
 * affected, call update(); updatePaintNode() then paints the whole picture again and uploads it as
 * a new texture. Qt Quick's software renderer gets an image node, other backends a geometry node
 * with the material defined here. draw() takes everything as arguments and touches no item state.
 */
#include "presentation/widgets/blurred_backdrop_painter.h"
#include <QLinearGradient>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGImageNode>
#include <QSGRendererInterface>
#include <QSGMaterial>
#include <QSGTexture>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {
// The backdrop's picture, scaled up over the whole item. It is opaque, so it
// is written without blending unless a fading ancestor makes it translucent;
// and its shader is a plain copy of the picture, which Mesa's software
// renderer draws on its fast path for textured rectangles.
class BackdropPictureMaterial : public QSGMaterial {
public:
    // The address of this one static object identifies the material's kind to the scene graph.
    // That is also what makes the cast in compare() valid, as only materials of the same type are
    // compared.
    QSGMaterialType* type() const override {
        static QSGMaterialType type;
        return &type;
    }
    QSGMaterialShader* createShader(QSGRendererInterface::RenderMode) const override;
    int compare(const QSGMaterial* other) const override {
        const auto a = quintptr(texture.get()), b = quintptr(static_cast<const BackdropPictureMaterial*>(other)->texture.get());
        return a == b ? 0 : (a < b ? -1 : 1);
    }
    std::unique_ptr<QSGTexture> texture;
};

class BackdropPictureShader : public QSGMaterialShader {
public:
    BackdropPictureShader() {
        setShaderFileName(VertexStage, QStringLiteral(":/presentation/widgets/shaders/backdrop_picture.vert.qsb"));
        setShaderFileName(FragmentStage, QStringLiteral(":/presentation/widgets/shaders/backdrop_picture.frag.qsb"));
        // Without this flag Qt would not call updateGraphicsPipelineState(), and a fading ancestor
        // would have no effect on the picture.
        setFlag(UpdatesGraphicsPipelineState);
    }
    bool updateUniformData(RenderState& state, QSGMaterial*, QSGMaterial*) override {
        // The matrix, 16 floats or 64 bytes, is the only uniform written here. Opacity goes
        // through the pipeline state instead, so a change of opacity alone needs no upload.
        if (!state.isMatrixDirty()) return false;
        std::memcpy(state.uniformData()->data(), state.combinedMatrix().constData(), 64);
        return true;
    }
    void updateSampledImage(RenderState& state, int binding, QSGTexture** texture, QSGMaterial* material,
                            QSGMaterial*) override {
        if (binding != 1) return;
        QSGTexture* picture = static_cast<BackdropPictureMaterial*>(material)->texture.get();
        // Records the texture's outstanding upload in this frame's batch; without it the freshly
        // painted image would not reach the GPU.
        if (picture) picture->commitTextureOperations(state.rhi(), state.resourceUpdateBatch());
        *texture = picture;
    }
    // Opaque: written as it is. Under a fading ancestor: mixed with what is
    // below by that opacity, as a blend constant, so the shader stays a copy.
    bool updateGraphicsPipelineState(RenderState& state, GraphicsPipelineState* ps, QSGMaterial*, QSGMaterial*) override {
        const float opacity = state.opacity();
        ps->blendEnable = opacity < 1.0f;
        if (ps->blendEnable) {
            // Both factors read only the constant's alpha, so its black is never seen. At opacity
            // 0.25 a pixel becomes 0.25 of the picture plus 0.75 of what lies below.
            ps->srcColor = GraphicsPipelineState::ConstantAlpha;
            ps->dstColor = GraphicsPipelineState::OneMinusConstantAlpha;
            ps->blendConstant = QColor::fromRgbF(0, 0, 0, opacity);
        }
        return true;
    }
};

QSGMaterialShader* BackdropPictureMaterial::createShader(QSGRendererInterface::RenderMode) const {
    return new BackdropPictureShader;
}
}  // namespace

BlurredBackdropPainter::BlurredBackdropPainter(QQuickItem* parent) : QQuickItem(parent) {
    // Qt Quick calls updatePaintNode() only for items with this flag.
    setFlag(ItemHasContents);
}

void BlurredBackdropPainter::setValue(double& field, double value) {
    // The comparison is relative: against 0 only another 0 counts as equal, so a fade leaving 0 by
    // a tiny step still registers.
    if (qFuzzyCompare(field, value)) return;
    field = value;
    emit changed();
    update();
}

void BlurredBackdropPainter::setDrift(double& field, double value) {
    // With no artwork visible the value is stored and announced but no repaint is asked for; the
    // next repaint picks it up.
    if (drifts()) return setValue(field, value);
    if (qFuzzyCompare(field, value)) return;
    field = value;
    emit changed();
}

void BlurredBackdropPainter::setColors(const QVariantList& colors) {
    if (colors == m_colors) return;
    m_colors = colors;
    emit changed();
    update();
}

void BlurredBackdropPainter::setArtwork(const QString& artwork) {
    if (artwork == m_artwork) return;
    // Must run before the previous pair is overwritten below. After A then B, going back to A
    // takes A's image from m_previousImage, and B becomes the previous one.
    QImage image = artwork == m_previousSource ? m_previousImage : imageFor(artwork);
    m_previousSource = m_artwork;
    m_previousImage = m_image;
    m_artwork = artwork;
    m_image = std::move(image);
    emit changed();
    update();
}

// Each failure ends in a null image, with which draw() paints the gradient alone. A provider is
// asked synchronously, on the calling thread.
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

void BlurredBackdropPainter::draw(QPainter& painter, const QSizeF& size, const QList<QColor>& colors,
                                  const QImage& artwork, double artworkOpacity, double driftX, double driftY,
                                  double driftScale, double driftOpacity) {
    const QRectF whole(QPointF(0, 0), size);
    // Indexes past the end give the last colour. An empty list gives an opaque grey for any index,
    // including the -1 that the bottom colour then asks for.
    const auto colorAt = [&colors](int i) { return colors.isEmpty() ? QColor(0x2E2E2E) : colors[std::min<int>(i, colors.size() - 1)]; };
    const auto mix = [](const QColor& a, const QColor& b, double f) {
        return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * f, a.greenF() + (b.greenF() - a.greenF()) * f,
                                a.blueF() + (b.blueF() - a.blueF()) * f, a.alphaF() + (b.alphaF() - a.alphaF()) * f);
    };
    const QColor top = colorAt(0);
    const QColor bottom = colorAt(int(colors.size()) - 1);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, top);
    // Only a list of exactly three supplies its own middle; otherwise the middle is halfway
    // between the first and last colours.
    gradient.setColorAt(0.5, colors.size() == 3 ? colors[1] : mix(top, bottom, 0.5));
    gradient.setColorAt(1, bottom);
    painter.fillRect(whole, gradient);
    const double opacity = std::clamp(artworkOpacity, 0.0, 1.0);
    // The overlay is skipped too, so a gradient without artwork is not darkened.
    if (artwork.isNull() || opacity <= 0) return;

    // The artwork fills a square of the larger side, centred, scaled about the
    // centre and then moved by the drift.
    const double side = std::max(size.width(), size.height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(opacity * driftOpacity);
    // Translating before scaling keeps the drift in item pixels: at a scale of 1.2 a driftX of 10
    // still moves the artwork by 10, not 12.
    painter.translate(size.width() / 2 + driftX, size.height() / 2 + driftY);
    painter.scale(driftScale, driftScale);
    // Cropped to its middle square, as a square item crops a picture that is not.
    const double crop = std::min(artwork.width(), artwork.height());
    // A 300 by 200 picture gives a crop of 200, taken from x 50 and y 0.
    const QRectF source((artwork.width() - crop) / 2, (artwork.height() - crop) / 2, crop, crop);
    painter.drawImage(QRectF(-side / 2, -side / 2, side, side), artwork, source);
    painter.restore();

    // Painted after restore(), so neither the drift nor driftOpacity affects it. It follows the
    // artwork's opacity: at 0.5 the bottom stop has alpha 0.16.
    QLinearGradient overlay(0, 0, 0, size.height());
    overlay.setColorAt(0, QColor::fromRgbF(0, 0, 0, 0.12 * opacity));
    overlay.setColorAt(0.48, QColor::fromRgbF(0, 0, 0, 0.22 * opacity));
    overlay.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0.32 * opacity));
    painter.fillRect(whole, overlay);
}

QList<QColor> BlurredBackdropPainter::colorList() const {
    QList<QColor> colors;
    for (const QVariant& c : m_colors) colors.append(c.value<QColor>());
    return colors;
}

void BlurredBackdropPainter::paint(QPainter* painter) const {
    draw(*painter, size(), colorList(), m_image, m_artworkOpacity, m_driftX, m_driftY, m_driftScale, m_driftOpacity);
}

// Qt Quick calls this with the GUI thread blocked, even when rendering has its own thread, so the
// members can be read without a lock.
QSGNode* BlurredBackdropPainter::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    if (width() <= 0 || height() <= 0) {
        delete old;
        return nullptr;
    }
    // Rounded up, so a width of 1001 gives 251 pixels, and never below one pixel.
    QImage picture(std::max(1, int(std::ceil(width() / kScaleDown))), std::max(1, int(std::ceil(height() / kScaleDown))),
                   QImage::Format_RGB32);
    {
        // The inner block ends the painter before the image is turned into a texture.
        QPainter painter(&picture);
        // Uses the rounded size, 251 / 1001 in that example rather than 1 / 4, so the painting
        // reaches the last pixel.
        painter.scale(picture.width() / width(), picture.height() / height());
        paint(&painter);
    }
    // Qt Quick's software renderer draws no custom material: the picture is an
    // image node there, which it scales up with QPainter over the region it redraws.
    if (window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
        auto* image = static_cast<QSGImageNode*>(old);
        if (!image) {
            image = window()->createImageNode();
            // Each repaint hands the node a new texture, so the node has to own them.
            image->setOwnsTexture(true);
            image->setFiltering(QSGTexture::Linear);
        }
        image->setTexture(window()->createTextureFromImage(picture));
        image->setRect(boundingRect());
        return image;
    }
    auto* node = static_cast<QSGGeometryNode*>(old);
    if (!node) {
        node = new QSGGeometryNode;
        // Two triangles as a list, not a strip: Mesa's software renderer takes only a list's
        // pair as one rectangle, and fills a rectangle's edge tiles on its fast path too.
        node->setGeometry(new QSGGeometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 6));
        node->geometry()->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setMaterial(new BackdropPictureMaterial);
        // The geometry and material go with the node, and the material's unique_ptr takes the
        // texture along.
        node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
    }
    const QRectF r = boundingRect();
    QSGGeometry::TexturedPoint2D* v = node->geometry()->vertexDataAsTexturedPoint2D();
    // Written on every update, since the item's size may have changed. The two triangles share the
    // diagonal from top left to bottom right.
    v[0].set(float(r.left()), float(r.top()), 0, 0);
    v[1].set(float(r.right()), float(r.top()), 1, 0);
    v[2].set(float(r.right()), float(r.bottom()), 1, 1);
    v[3] = v[0];
    v[4] = v[2];
    v[5].set(float(r.left()), float(r.bottom()), 0, 1);
    auto* material = static_cast<BackdropPictureMaterial*>(node->material());
    // Frees the texture of the previous repaint. Filtering belongs to the texture, so it is set
    // again on each new one.
    material->texture.reset(window()->createTextureFromImage(picture));
    material->texture->setFiltering(QSGTexture::Linear);
    // Without these marks the renderer could go on using the old vertices and texture.
    node->markDirty(QSGNode::DirtyGeometry | QSGNode::DirtyMaterial);
    return node;
}
#include "moc_blurred_backdrop_painter.cpp"
