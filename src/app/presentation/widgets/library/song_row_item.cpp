#include "presentation/widgets/library/song_row_item.h"
#include "presentation/widgets/library/song_row_rules.h"
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <QStyleHints>
#include <cmath>

namespace {
const QColor kAccent(0x52, 0xC8, 0xFF);
const QColor kAlbumColour(0xBD, 0xBD, 0xBD);
const QColor kFormatColour(0xDB, 0x9F, 0x6E);
const QColor kBadgeFill(0x2E, 0x8B, 0xFF, 0x33);
const QColor kCoverBox(0x42, 0x42, 0x42);
constexpr qreal kCoverRadius = 8;
constexpr qreal kCoverSize = 48;
constexpr qreal kCoverGap = 12;
constexpr qreal kTrailingGap = 4;
constexpr qreal kLineGap = 4;
constexpr qreal kTagGap = 8;
constexpr qreal kBottomSpace = 20;

QFont font(int pixelSize, QFont::Weight weight) {
    QFont f;
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

qreal lineHeight(const QFontMetricsF& m) { return m.ascent() + m.descent(); }

// One line, as a single-line text shows it: what follows a line break is cut off.
QString firstLine(const QString& text, bool* cut) {
    static const QRegularExpression lineBreak(QStringLiteral("[\\n\\r\\x{2028}]"));
    const qsizetype end = text.indexOf(lineBreak);
    *cut = end >= 0;
    return end >= 0 ? text.left(end) : text;
}

QString elided(const QFontMetricsF& m, const QString& text, qreal width) {
    bool cut = false;
    const QString line = firstLine(text, &cut);
    if (!cut) {
        const QString shown = m.elidedText(line, Qt::ElideRight, std::max<qreal>(0, width));
        // Not even the ellipsis fits: nothing, rather than drawing past the box.
        return m.horizontalAdvance(shown) <= width ? shown : QString();
    }
    // A cut line always shows the ellipsis, as the first of several lines would.
    const QString ellipsis(QChar(0x2026));
    const qreal room = width - m.horizontalAdvance(ellipsis);
    if (room < 0) return QString();
    if (m.horizontalAdvance(line) <= room) return line + ellipsis;
    const QString shortened = m.elidedText(line, Qt::ElideRight, room);
    return shortened.endsWith(ellipsis) ? shortened : shortened + ellipsis;
}

// Which rows the scene graph keeps for one song row.
struct RowNode : QSGNode {
    QSGRectangleNode* background = nullptr;
    QSGRectangleNode* focusEdges[4] = {};
    QSGImageNode* texts = nullptr;
};
}  // namespace

qreal SongRowTextLayout::usedWidth() const {
    static const QFontMetricsF titleMetrics(titleFont());
    static const QFontMetricsF albumMetrics(albumFont());
    // A pixel more for the antialiased edge of the last glyph.
    return std::max(titleMetrics.horizontalAdvance(title), albumBox.x() + albumMetrics.horizontalAdvance(album)) + 2;
}

QFont SongRowTextLayout::titleFont() { return font(16, QFont::Medium); }
QFont SongRowTextLayout::tagFont() { return font(10, QFont::Medium); }
QFont SongRowTextLayout::albumFont() { return font(14, QFont::Normal); }

SongRowTextLayout SongRowTextLayout::compute(const QString& title, const QString& badge, const QString& format,
                                             const QString& album, qreal width, qreal height) {
    static const QFontMetricsF titleMetrics(titleFont());
    static const QFontMetricsF tagMetrics(tagFont());
    static const QFontMetricsF albumMetrics(albumFont());
    SongRowTextLayout out;
    width = std::max<qreal>(0, width);
    const qreal titleHeight = lineHeight(titleMetrics);
    const qreal tagHeight = lineHeight(tagMetrics) + 2;
    const qreal albumHeight = lineHeight(albumMetrics);
    const qreal secondHeight = std::max(albumHeight, (badge.isEmpty() && format.isEmpty()) ? 0 : tagHeight);
    const qreal top = (height - (titleHeight + kLineGap + secondHeight)) / 2;
    out.title = elided(titleMetrics, title, width);
    out.titleBox = QRectF(0, top, width, titleHeight);
    const qreal secondTop = top + titleHeight + kLineGap;
    qreal x = 0;
    const auto tag = [&](const QString& text, Tag* into) {
        if (text.isEmpty()) return;
        into->text = text;
        into->box = QRectF(x, secondTop + (secondHeight - tagHeight) / 2, tagMetrics.horizontalAdvance(text) + 8, tagHeight);
        x += into->box.width() + kTagGap;
    };
    tag(badge, &out.badge);
    tag(format, &out.format);
    const qreal albumWidth = std::max<qreal>(0, width - x);
    out.album = elided(albumMetrics, album, albumWidth);
    out.albumBox = QRectF(x, secondTop + (secondHeight - albumHeight) / 2, albumWidth, albumHeight);
    return out;
}

SongRowItem::SongRowItem(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setActiveFocusOnTab(true);
}

void SongRowItem::textsDirty() {
    m_textsFresh = false;
    polish();
}

#define SONG_ROW_SETTER(name, member, type, signal, after) \
    void SongRowItem::name(type v) {                         \
        if (member == v) return;                             \
        member = v;                                          \
        after;                                               \
        emit signal();                                       \
    }
SONG_ROW_SETTER(setTitle, m_title, const QString&, textsChanged, textsDirty())
SONG_ROW_SETTER(setAlbum, m_album, const QString&, textsChanged, textsDirty())
SONG_ROW_SETTER(setFormat, m_format, const QString&, textsChanged, textsDirty())
SONG_ROW_SETTER(setBadgeText, m_badgeText, const QString&, textsChanged, textsDirty())
SONG_ROW_SETTER(setLocaleName, m_localeName, const QString&, textsChanged, textsDirty())
SONG_ROW_SETTER(setIsCurrent, m_isCurrent, bool, rowStateChanged, textsDirty())
SONG_ROW_SETTER(setIsPreparing, m_isPreparing, bool, rowStateChanged, textsDirty())
SONG_ROW_SETTER(setTheme, m_theme, int, rowStateChanged, textsDirty())
SONG_ROW_SETTER(setCoverPending, m_coverPending, bool, coverChanged, textsDirty())
SONG_ROW_SETTER(setCoverFailed, m_coverFailed, bool, coverChanged, textsDirty())
SONG_ROW_SETTER(setRowPadding, m_rowPadding, qreal, paddingChanged, textsDirty())
SONG_ROW_SETTER(setLeftPadding, m_leftPadding, qreal, paddingChanged, textsDirty())
SONG_ROW_SETTER(setRightPadding, m_rightPadding, qreal, paddingChanged, textsDirty())
SONG_ROW_SETTER(setTrailingWidth, m_trailingWidth, qreal, paddingChanged, textsDirty())
#undef SONG_ROW_SETTER

void SongRowItem::setIsPlaying(const QVariant& v) {
    // `undefined` from QML arrives as an invalid variant: no verdict of the caller's.
    if (m_isPlaying.isValid() == v.isValid() && (!v.isValid() || m_isPlaying.toBool() == v.toBool())) return;
    m_isPlaying = v;
    textsDirty();
    emit rowStateChanged();
}

bool SongRowItem::accented() const { return SongRowRules::titleAccented(m_isPlaying, m_isCurrent, m_isPreparing); }

QColor SongRowItem::titleColor() const {
    if (accented()) return kAccent;
    return m_theme == 1 ? QColor(Qt::black) : QColor(Qt::white);
}

QStringList SongRowItem::shownTexts() const {
    QStringList out{m_layout.title};
    for (const QString& tag : {m_layout.badge.text, m_layout.format.text})
        if (!tag.isEmpty()) out << tag;
    return out << m_layout.album;
}

int SongRowItem::coverPixels() const {
    return int(std::lround(kCoverSize * (window() ? window()->effectiveDevicePixelRatio() : 1.0)));
}

QRectF SongRowItem::paintedArea() const {
    const QRectF texts = textArea();
    return QRectF(m_leftPadding, m_rowPadding, std::max(kCoverSize, texts.right() - m_leftPadding),
                  std::max(kCoverSize, texts.height()));
}

QRectF SongRowItem::textArea() const {
    const qreal left = m_leftPadding + kCoverSize + kCoverGap;
    const qreal right = width() - m_rightPadding - m_trailingWidth - kTrailingGap;
    return QRectF(left, m_rowPadding, std::max<qreal>(0, right - left),
                  std::max<qreal>(0, height() - 2 * m_rowPadding - kBottomSpace));
}

void SongRowItem::updatePolish() {
    if (m_textsFresh) return;
    const QRectF texts = textArea();
    QRectF area = paintedArea();
    m_layout = SongRowTextLayout::compute(m_title, SongRowRules::badgeTag(m_badgeText), SongRowRules::formatTag(m_format),
                                          SongRowRules::albumText(m_album, m_localeName), texts.width(), texts.height());
    m_textsFresh = true;
    emit layoutChanged();
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Only as wide as what is drawn: most rows' texts end well before the
    // buttons, and a small picture goes into the scene graph's shared atlas.
    area.setWidth(std::min(area.width(), texts.left() - area.left() + m_layout.usedWidth()));
    const QSize pixels(int(std::ceil(area.width() * dpr)), int(std::ceil(area.height() * dpr)));
    // Whole pixels, so the glyphs stay as sharp as a text item's.
    const QPointF origin(std::round(area.x() * dpr) / dpr, std::round(area.y() * dpr) / dpr);
    m_textsRect = pixels.isEmpty() ? QRectF() : QRectF(origin, QSizeF(pixels) / dpr);
    m_texts = QImage(pixels.isEmpty() ? QSize(1, 1) : pixels, QImage::Format_ARGB32_Premultiplied);
    m_texts.setDevicePixelRatio(dpr);
    m_texts.fill(Qt::transparent);
    QPainter p(&m_texts);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (m_coverPending) {
        const QRectF box(0, 0, kCoverSize, kCoverSize);
        p.setPen(Qt::NoPen);
        p.setBrush(kCoverBox);
        p.drawRoundedRect(box, kCoverRadius, kCoverRadius);
        if (m_coverFailed) {
            p.setFont(font(30, QFont::Normal));
            p.setPen(Qt::white);
            p.drawText(box, Qt::AlignCenter, QStringLiteral("\u266A"));
        }
    }
    p.translate(texts.topLeft() - area.topLeft());
    p.setFont(SongRowTextLayout::titleFont());
    p.setPen(titleColor());
    const int oneLine = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    p.drawText(m_layout.titleBox, oneLine, m_layout.title);
    p.setFont(SongRowTextLayout::tagFont());
    if (!m_layout.badge.text.isEmpty()) {
        p.setPen(Qt::NoPen);
        p.setBrush(kBadgeFill);
        p.drawRoundedRect(m_layout.badge.box, 3, 3);
        p.setPen(kAccent);
        p.drawText(m_layout.badge.box, Qt::AlignCenter | Qt::TextSingleLine, m_layout.badge.text);
    }
    if (!m_layout.format.text.isEmpty()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kFormatColour, 1));
        p.drawRoundedRect(m_layout.format.box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        p.drawText(m_layout.format.box, Qt::AlignCenter | Qt::TextSingleLine, m_layout.format.text);
    }
    p.setFont(SongRowTextLayout::albumFont());
    p.setPen(kAlbumColour);
    p.drawText(m_layout.albumBox, oneLine, m_layout.album);
    p.end();
    update();
}

QSGNode* SongRowItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<RowNode*>(old);
    if (!node) {
        node = new RowNode;
        node->background = window()->createRectangleNode();
        node->appendChildNode(node->background);
        for (auto*& edge : node->focusEdges) {
            edge = window()->createRectangleNode();
            edge->setColor(kAccent);
            node->appendChildNode(edge);
        }
        node->texts = window()->createImageNode();
        node->texts->setOwnsTexture(true);
        node->appendChildNode(node->texts);
    }
    const QRectF all = boundingRect();
    node->background->setRect(all);
    node->background->setColor(isDown() ? QColor(255, 255, 255, 20) : m_hovered ? QColor(255, 255, 255, 10) : Qt::transparent);
    const qreal edge = m_visualFocus ? 2 : 0;
    node->focusEdges[0]->setRect(QRectF(0, 0, all.width(), edge));
    node->focusEdges[1]->setRect(QRectF(0, all.height() - edge, all.width(), edge));
    node->focusEdges[2]->setRect(QRectF(0, 0, edge, all.height()));
    node->focusEdges[3]->setRect(QRectF(all.width() - edge, 0, edge, all.height()));
    if (!m_texts.isNull()) {
        // The image is the scene graph's from here: the row keeps no copy.
        node->texts->setTexture(window()->createTextureFromImage(m_texts, QQuickWindow::TextureCanUseAtlas));
        m_texts = QImage();
    }
    if (node->texts->texture()) node->texts->setRect(m_textsRect);
    return node;
}

void SongRowItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) textsDirty();
}

void SongRowItem::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange) {
        textsDirty();
        emit coverChanged();
    }
}

void SongRowItem::setPressed(bool v) {
    if (m_pressed == v) return;
    m_pressed = v;
    emit pressedChanged();
    if (!m_downSet) emit downChanged();
    update();
}

void SongRowItem::setDown(bool v) {
    const bool was = isDown();
    m_downSet = true;
    m_down = v;
    if (was != v) {
        emit downChanged();
        update();
    }
}

void SongRowItem::resetDown() {
    const bool was = isDown();
    m_downSet = false;
    if (was != isDown()) {
        emit downChanged();
        update();
    }
}

void SongRowItem::setHovered(bool v) {
    if (m_hovered == v) return;
    m_hovered = v;
    emit hoveredChanged();
    update();
}

void SongRowItem::mousePressEvent(QMouseEvent* event) {
    event->accept();
    m_held = false;
    setPressed(true);
    m_holdTimer.start(QGuiApplication::styleHints()->mousePressAndHoldInterval(), this);
}

void SongRowItem::mouseMoveEvent(QMouseEvent* event) {
    const bool inside = contains(event->position());
    if (!inside) m_holdTimer.stop();
    setPressed(inside && !m_held);
}

void SongRowItem::mouseReleaseEvent(QMouseEvent* event) {
    m_holdTimer.stop();
    const bool click = m_pressed && !m_held && contains(event->position());
    setPressed(false);
    if (click) emit clicked();
}

void SongRowItem::mouseUngrabEvent() {
    // A list that starts flicking takes the press: neither a click nor a hold.
    m_holdTimer.stop();
    setPressed(false);
}

void SongRowItem::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_holdTimer.timerId()) return QQuickItem::timerEvent(event);
    m_holdTimer.stop();
    if (!m_pressed) return;
    m_held = true;
    setPressed(false);
    emit pressAndHold();
}

void SongRowItem::hoverEnterEvent(QHoverEvent*) { setHovered(true); }
void SongRowItem::hoverLeaveEvent(QHoverEvent*) { setHovered(false); }

void SongRowItem::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        emit clicked();
        return;
    default:
        event->ignore();
    }
}

void SongRowItem::focusInEvent(QFocusEvent* event) {
    QQuickItem::focusInEvent(event);
    const Qt::FocusReason r = event->reason();
    m_visualFocus = r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason;
    update();
}

void SongRowItem::focusOutEvent(QFocusEvent* event) {
    QQuickItem::focusOutEvent(event);
    m_visualFocus = false;
    update();
}
