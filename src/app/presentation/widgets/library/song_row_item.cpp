/*
 * Draws a song row as two ready-made pictures, one with the texts and one with the buttons at the
 * end, and handles its taps, holds, hover and focus. Setters mark a picture stale through
 * textsDirty(), marksDirty() or trailingDirty(), updatePolish() repaints what is stale, and
 * updatePaintNode() turns the images into scene graph textures. Positions are worked out left to
 * right and flipped by mirror() as a last step. Child SongRowButton items lie over the painted
 * buttons and take their input.
 */
#include "presentation/widgets/library/song_row_item.h"
#include "presentation/widgets/library/song_row_rules.h"
#include "presentation/widgets/library/local_default_artwork.h"
#include "presentation/widgets/library/rounded_cover_images.h"
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QQmlEngine>
#include <QSvgRenderer>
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
#include <utility>

namespace {
const QColor kAccent(0x52, 0xC8, 0xFF);
const QColor kAlbumColour(0xBD, 0xBD, 0xBD);
const QColor kFormatColour(0xDB, 0x9F, 0x6E);
const QColor kBadgeFill(0x2E, 0x8B, 0xFF, 0x33);
const QColor kCoverBox(0x42, 0x42, 0x42);
// These sizes are in logical units; the pictures are scaled by the window's pixel ratio when they
// are painted.
constexpr qreal kCoverRadius = 8;
constexpr qreal kCoverSize = 48;
constexpr qreal kCoverGap = 12;
constexpr qreal kTrailingGap = 4;
constexpr qreal kLineGap = 4;
constexpr qreal kTagGap = 8;
// Kept free under the content in addition to the row padding, so texts and buttons are centred
// above it and not in the full height.
constexpr qreal kBottomSpace = 20;
constexpr qreal kFavoriteWidth = 36;
constexpr qreal kMoreWidth = 20;
constexpr qreal kCheckSide = 48;
constexpr qreal kHeartSide = 20;

QFont font(int pixelSize, QFont::Weight weight) {
    QFont f;
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

// A line's ascent and descent as the primary font gives them. Text in
// another script is drawn by a fallback font with a taller line: centred on
// its own line it sat about 2 px off a Latin title, so every text stands on
// the primary font's baseline instead.
struct LineMetrics {
    qreal ascent = 0;
    qreal descent = 0;
    qreal height() const { return ascent + descent; }
};
LineMetrics lineMetrics(const QFont& font) {
    const QFontMetricsF m(font);
    return {m.ascent(), m.descent()};
}
// Measured on first use and then kept, since the fonts do not depend on the row.
const LineMetrics& titleLine() {
    static const LineMetrics m = lineMetrics(SongRowTextLayout::titleFont());
    return m;
}
const LineMetrics& tagLine() {
    static const LineMetrics m = lineMetrics(SongRowTextLayout::tagFont());
    return m;
}
const LineMetrics& albumLine() {
    static const LineMetrics m = lineMetrics(SongRowTextLayout::albumFont());
    return m;
}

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
    // The ellipsis is paid for first: with a width of 100 and an ellipsis of 12, the first line
    // may take 88, and a line of 80 is kept whole.
    const qreal room = width - m.horizontalAdvance(ellipsis);
    if (room < 0) return QString();
    if (m.horizontalAdvance(line) <= room) return line + ellipsis;
    const QString shortened = m.elidedText(line, Qt::ElideRight, room);
    // Avoids a second ellipsis after the one elidedText() adds; an empty result becomes a lone
    // ellipsis, which still fits the width.
    return shortened.endsWith(ellipsis) ? shortened : shortened + ellipsis;
}

// Which rows the scene graph keeps for one song row.
struct RowNode : QSGNode {
    // background and marks are null while they have nothing to show. A child node is deleted with
    // its parent, so one that is removed earlier has to be deleted by hand.
    QSGRectangleNode* background = nullptr;
    QSGImageNode* texts = nullptr;
    QSGImageNode* marks = nullptr;
};

// What the buttons at the end show; rows in the same state share one picture.
struct MarksState {
    bool selectionMode, selected, favoriteShown, favourite, moreShown, moreEnabled, mirrored;
    QRgb secondary;
    qreal width, dpr;
    // Packs the state into one number that names both the cached picture and its shared texture.
    // Bits 0 to 5 hold the flags, 6 to 37 the colour, 38 to 45 the pixel ratio in quarters, 46 to
    // 53 the rounded width and 54 the direction; a ratio of 1.5 is stored as 6. Equal keys share
    // one picture, so a new field that changes the drawing needs bits of its own.
    quint64 key() const {
        const quint64 flags = quint64(selectionMode) | quint64(selected) << 1 | quint64(favoriteShown) << 2 |
                              quint64(favourite) << 3 | quint64(moreShown) << 4 | quint64(moreEnabled) << 5;
        return flags | quint64(secondary) << 6 | quint64(std::lround(dpr * 4) & 0xFF) << 38 |
               quint64(std::lround(width) & 0xFF) << 46 | quint64(mirrored) << 54;
    }
};

void drawHeart(QPainter& p, bool filled, const QRectF& box) {
    // Both files are loaded on the first call and the renderers kept, so later hearts cost only
    // the drawing.
    static QSvgRenderer outline(QStringLiteral(":/Vessany/assets/images/svg/icon_player_heart.svg"));
    static QSvgRenderer full(QStringLiteral(":/Vessany/assets/images/svg/icon_player_heart_filled.svg"));
    (filled ? full : outline).render(&p, box);
}

QImage paintMarks(const MarksState& s) {
    // The cache has no lock and so belongs to one thread: updatePolish() fills it on the GUI
    // thread, and only the finished image goes on to rendering.
    static QHash<quint64, QImage> pictures;
    const quint64 key = s.key();
    if (const auto it = pictures.constFind(key); it != pictures.cend()) return *it;
    // Rounded up to whole device pixels: a width of 56 at a ratio of 1.5 gives 84 by 72. With the
    // ratio set on the image, the painter below still works in logical units.
    QImage out(QSize(int(std::ceil(s.width * s.dpr)), int(std::ceil(kCheckSide * s.dpr))), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(s.dpr);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor secondary = QColor::fromRgba(s.secondary);
    // Right to left the glyphs swap ends; each keeps its own shape.
    const auto at = [&s](const QRectF& r) {
        // In a width of 56, a box from 36 to 56 moves to 0 to 20.
        return s.mirrored ? QRectF(s.width - r.right(), r.y(), r.width(), r.height()) : r;
    };
    if (s.selectionMode) {
        const qreal d = s.selected ? 28 : 20;
        // Centred 24 from the trailing end: in the selection width of 48, a selected circle of 28
        // runs from 10 to 38 in both directions.
        const QRectF circle = at(QRectF(s.width - kCheckSide / 2 - d / 2, kCheckSide / 2 - d / 2, d, d));
        if (s.selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(kAccent);
            p.drawEllipse(circle);
            p.setPen(Qt::white);
            p.setFont(font(16, QFont::Bold));
            p.drawText(circle, Qt::AlignCenter, QStringLiteral("\u2713"));
        } else {
            p.setPen(QPen(secondary, 1.5));
            p.setBrush(Qt::NoBrush);
            // Drawn in by half the pen's 1.5, so the stroke stays inside the circle's box.
            p.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
        }
    }
    if (s.favoriteShown) {
        // A favourite's heart is a little larger and fully opaque.
        const qreal side = s.favourite ? kHeartSide * 1.08 : kHeartSide;
        p.setOpacity(s.favourite ? 1 : 0.55);
        // The plain heart starts at (36 - 20) / 2 + 8 = 16 and so ends at the button's edge, 36. A
        // favourite's side is 21.6; it starts at 15.2 and 13.2, which grows it around the same
        // centre.
        drawHeart(p, s.favourite, at(QRectF((kFavoriteWidth - kHeartSide) / 2 + 8 + (kHeartSide - side) / 2,
                                            (kCheckSide - side) / 2, side, side)));
        p.setOpacity(1);
    }
    if (s.moreShown) {
        p.setOpacity(s.moreEnabled ? 1 : 0.4);
        p.setPen(secondary);
        p.setFont(font(20, QFont::Normal));
        p.drawText(at(QRectF(s.width - kMoreWidth, 0, kMoreWidth, kCheckSide)), Qt::AlignCenter, QStringLiteral("\u22EE"));
    }
    // Ended before the image is shared, so the cache and the caller can hold the same pixels
    // without a copy.
    p.end();
    pictures.insert(key, out);
    return out;
}
// Rows in the same state share one texture of their buttons' picture per
// window, so the renderer draws all their buttons together (render thread).
QSGTexture* sharedMarksTexture(QQuickWindow* window, quint64 key, const QImage& image) {
    static QMutex lock;
    // Windows may each have a render thread of their own, so the map is reached only under the
    // lock.
    static QHash<QQuickWindow*, QHash<quint64, QSGTexture*>> textures;
    QMutexLocker locked(&lock);
    auto perWindow = textures.find(window);
    if (perWindow == textures.end()) {
        perWindow = textures.insert(window, {});
        // The textures go with the window's scene graph.
        QObject::connect(
            window, &QQuickWindow::sceneGraphInvalidated, window,
            [window] {
                QMutexLocker locked(&lock);
                // take() removes the entry along with its textures, so a scene graph built later
                // for this window starts with none of the old ones. The direct connection makes
                // this run on the thread that emits the signal, where the textures can be
                // released.
                qDeleteAll(textures.take(window));
            },
            Qt::DirectConnection);
    }
    // A reference into the map, so the texture made below is stored for the next row with this
    // key; when one is already there, the image is not used.
    QSGTexture*& texture = (*perWindow)[key];
    if (!texture) texture = window->createTextureFromImage(image, QQuickWindow::TextureCanUseAtlas);
    return texture;
}
}  // namespace

// The wider of the two lines counts: a title of 120 against an album of 90 that starts at 60 gives
// 150 + 2 = 152. With an empty album its box still starts one gap after the last tag, so the tags
// are covered as well.
qreal SongRowTextLayout::usedWidth() const {
    static const QFontMetricsF titleMetrics(titleFont());
    static const QFontMetricsF albumMetrics(albumFont());
    // A pixel more for the antialiased edge of the last glyph.
    return std::max(titleMetrics.horizontalAdvance(title), albumBox.x() + albumMetrics.horizontalAdvance(album)) + 2;
}

QFont SongRowTextLayout::titleFont() { return font(16, QFont::Medium); }
QFont SongRowTextLayout::tagFont() { return font(10, QFont::Medium); }
QFont SongRowTextLayout::albumFont() { return font(14, QFont::Normal); }

// Lays out the title and the line below it in a box that starts at 0, 0 and reads left to right.
// The row adds its own offset and direction later, in runsOf().
SongRowTextLayout SongRowTextLayout::compute(const QString& title, const QString& badge, const QString& format,
                                             const QString& album, qreal width, qreal height) {
    static const QFontMetricsF titleMetrics(titleFont());
    static const QFontMetricsF tagMetrics(tagFont());
    static const QFontMetricsF albumMetrics(albumFont());
    SongRowTextLayout out;
    width = std::max<qreal>(0, width);
    const qreal titleHeight = titleLine().height();
    const qreal tagHeight = tagLine().height() + 2;
    const qreal albumHeight = albumLine().height();
    // The tag height takes part only when there is a tag, so a row without one is centred on its
    // title and album alone.
    const qreal secondHeight = std::max(albumHeight, (badge.isEmpty() && format.isEmpty()) ? 0 : tagHeight);
    // Both lines and their gap are centred as one block: lines of 19 and 17 with the gap of 4 in a
    // height of 48 start at (48 - 40) / 2 = 4. When they do not fit, top is negative and the block
    // sticks out equally above and below.
    const qreal top = (height - (titleHeight + kLineGap + secondHeight)) / 2;
    out.title = elided(titleMetrics, title, width);
    out.titleBox = QRectF(0, top, width, titleHeight);
    out.titleBaseline = top + titleLine().ascent;
    const qreal secondTop = top + titleHeight + kLineGap;
    qreal x = 0;
    // Puts a tag at x and moves x past it, so the order of the calls is the order on screen. A
    // text 22 wide gets a box of 30, with 4 on either side, and the next item starts 38 further
    // on. An empty text takes no room and leaves its tag empty.
    const auto tag = [&](const QString& text, Tag* into) {
        if (text.isEmpty()) return;
        into->text = text;
        into->box = QRectF(x, secondTop + (secondHeight - tagHeight) / 2, tagMetrics.horizontalAdvance(text) + 8, tagHeight);
        // The 1 is the upper half of the 2 that tagHeight adds to the line.
        into->baseline = into->box.top() + 1 + tagLine().ascent;
        x += into->box.width() + kTagGap;
    };
    tag(badge, &out.badge);
    tag(format, &out.format);
    // Tags are placed at full width and the album gets what they leave; at 0, elided() gives an
    // empty string.
    const qreal albumWidth = std::max<qreal>(0, width - x);
    out.album = elided(albumMetrics, album, albumWidth);
    out.albumBox = QRectF(x, secondTop + (secondHeight - albumHeight) / 2, albumWidth, albumHeight);
    out.albumBaseline = out.albumBox.top() + albumLine().ascent;
    return out;
}

SongRowButton::SongRowButton(const QString& name, bool pressable, QQuickItem* parent)
    : QQuickItem(parent), m_pressable(pressable) {
    setObjectName(name);
    // A button that cannot be pressed accepts no mouse buttons, so a press on it reaches the row
    // underneath; the selection check works this way.
    if (!pressable) return;
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setActiveFocusOnTab(true);
#if QT_CONFIG(cursor)
    setCursor(Qt::PointingHandCursor);
#endif
}

void SongRowButton::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemEnabledHasChanged && m_pressable) {
        // A disabled button leaves the tab chain, and its hover state is cleared here without
        // waiting for a leave event.
        setActiveFocusOnTab(value.boolValue);
        if (!value.boolValue) setContainsMouse(false);
    }
}

void SongRowButton::setContainsMouse(bool v) {
    if (m_containsMouse == v) return;
    m_containsMouse = v;
    emit containsMouseChanged();
}

void SongRowButton::mousePressEvent(QMouseEvent* event) {
    // Accepting keeps the press from the row, so a tap on a button is not a tap on the song, and
    // brings the release here.
    event->accept();
    m_pressed = true;
}

void SongRowButton::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the button is no click, nor is one after mouseUngrabEvent() has cleared
    // the press.
    const bool click = m_pressed && contains(event->position());
    m_pressed = false;
    if (click) emit clicked();
}

void SongRowButton::mouseUngrabEvent() { m_pressed = false; }
void SongRowButton::hoverEnterEvent(QHoverEvent*) { setContainsMouse(true); }
void SongRowButton::hoverLeaveEvent(QHoverEvent*) { setContainsMouse(false); }

void SongRowButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space && event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return event->ignore();
    event->accept();
    emit clicked();
}

SongRowItem::SongRowItem(QQuickItem* parent) : QQuickItem(parent) {
    // Without this flag the scene graph does not ask the item for a node, and updatePaintNode() is
    // not called.
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setActiveFocusOnTab(true);
}

void SongRowItem::classBegin() {
    QQuickItem::classBegin();
    // The cover's source names a provider of the row's engine.
    if (QQmlEngine* engine = qmlEngine(this)) RoundedCoverImages::addProvider(engine);
}

// Only notes the change; polish() schedules one updatePolish() before the next frame, so several
// setters in a row cost one repaint.
void SongRowItem::textsDirty() {
    m_textsFresh = false;
    polish();
}

// The child buttons move at once, so taps land correctly before the next paint; only the picture
// waits for the polish.
void SongRowItem::marksDirty() {
    m_marksFresh = false;
    placeButtons();
    polish();
}

void SongRowItem::trailingDirty() {
    // The buttons' width moves where the texts end.
    m_textsFresh = false;
    marksDirty();
}

// Makes a setter that ignores an equal value, stores a new one, runs the after step and then
// signals. The step is pasted in as text, so it may hold several statements, and it already sees
// the new value. Choose it by what the value affects: textsDirty() for the text picture,
// marksDirty() for the look of the buttons, trailingDirty() when their width or place changes and
// the texts end elsewhere.
#define SONG_ROW_SETTER(name, member, type, signal, after) \
    void SongRowItem::name(type v) {                         \
        if (member == v) return;                             \
        member = v;                                          \
        after;                                               \
        emit signal();                                       \
    }
// The title also signals coverChanged(), because coverUrl() picks the default picture by title. A
// new cover source resets m_coverFallback, so it gets its own try after an earlier picture failed.
SONG_ROW_SETTER(setTitle, m_title, const QString&, textsChanged, textsDirty(); emit coverChanged())
SONG_ROW_SETTER(setAlbum, m_album, const QString&, textsChanged, textsDirty())
SONG_ROW_SETTER(setFormat, m_format, const QString&, textsChanged, textsDirty())
SONG_ROW_SETTER(setBadgeText, m_badgeText, const QString&, textsChanged, textsDirty())
SONG_ROW_SETTER(setLocaleName, m_localeName, const QString&, textsChanged, textsDirty())
SONG_ROW_SETTER(setIsCurrent, m_isCurrent, bool, rowStateChanged, textsDirty())
SONG_ROW_SETTER(setIsPreparing, m_isPreparing, bool, rowStateChanged, textsDirty())
SONG_ROW_SETTER(setTheme, m_theme, int, rowStateChanged, trailingDirty())
SONG_ROW_SETTER(setCoverPending, m_coverPending, bool, coverStateChanged, textsDirty())
SONG_ROW_SETTER(setCoverSource, m_coverSource, const QString&, coverChanged, m_coverFallback = false)
SONG_ROW_SETTER(setBadgeAsset, m_badgeAsset, const QString&, coverChanged, (void)0)
SONG_ROW_SETTER(setIsSelectionMode, m_selectionMode, bool, trailingChanged, trailingDirty())
SONG_ROW_SETTER(setIsSelected, m_selected, bool, trailingChanged, marksDirty())
SONG_ROW_SETTER(setHasFavoriteAction, m_hasFavoriteAction, bool, trailingChanged, trailingDirty())
SONG_ROW_SETTER(setHasMoreAction, m_hasMoreAction, bool, trailingChanged, marksDirty())
SONG_ROW_SETTER(setExtraWidth, m_extraWidth, qreal, trailingChanged, trailingDirty())
SONG_ROW_SETTER(setMoreButtonVisible, m_moreButtonVisible, bool, trailingChanged, trailingDirty())
SONG_ROW_SETTER(setRowPadding, m_rowPadding, qreal, paddingChanged, trailingDirty(); emit coverAreaChanged())
SONG_ROW_SETTER(setLeftPadding, m_leftPadding, qreal, paddingChanged, textsDirty(); emit coverAreaChanged())
SONG_ROW_SETTER(setRightPadding, m_rightPadding, qreal, paddingChanged, trailingDirty())
SONG_ROW_SETTER(setMirrored, m_mirrored, bool, mirroredChanged, trailingDirty(); emit coverAreaChanged())
#undef SONG_ROW_SETTER

void SongRowItem::setCoverFailed(bool v) {
    if (m_coverFailed == v) return;
    m_coverFailed = v;
    textsDirty();
    emit coverStateChanged();
    // The fallback is taken once for a source: if the default picture fails too, only the failed
    // state is reported.
    if (!v || m_coverSource.isEmpty() || m_coverFallback) return;
    // The song's own picture failed: its default picture instead. Not from inside
    // the image's status change that told us: its source would change under it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Checked again because the call is queued: by now the failure may have been withdrawn
            // or the source emptied.
            if (!m_coverFailed || m_coverFallback || m_coverSource.isEmpty()) return;
            m_coverFallback = true;
            emit coverChanged();
        },
        Qt::QueuedConnection);
}

// Unset and false are kept apart, because accented() hands the variant on as it is; two set values
// are compared only as true or false.
void SongRowItem::setIsPlaying(const QVariant& v) {
    // `undefined` from QML arrives as an invalid variant: no verdict of the caller's.
    if (m_isPlaying.isValid() == v.isValid() && (!v.isValid() || m_isPlaying.toBool() == v.toBool())) return;
    m_isPlaying = v;
    textsDirty();
    emit rowStateChanged();
}

void SongRowItem::setIsFavorite(const QVariant& v) {
    if (m_isFavorite == v && m_isFavorite.isValid() == v.isValid()) return;
    m_isFavorite = v;
    marksDirty();
    emit trailingChanged();
}

bool SongRowItem::favourite() const { return SongRowRules::isFavorite(m_isFavorite); }

QString SongRowItem::coverUrl() const {
    // Own and default picture both pass through RoundedCoverImages, so they get the same radius
    // and size.
    const QString picture = !m_coverSource.isEmpty() && !m_coverFallback
                                ? m_coverSource
                                : QStringLiteral("qrc:/Vessany/") + LocalDefaultArtwork::songPath(m_title);
    return RoundedCoverImages::sourceFor(picture, kCoverRadius, kCoverSize);
}

// In selection mode the check replaces everything. Otherwise the parts add up: heart 36, an extra
// width of 30 and the more button's 20 make 86, and a negative extra width counts as 0. The text
// area ends in front of this, so a change here must go through trailingDirty().
qreal SongRowItem::trailingWidth() const {
    if (m_selectionMode) return kCheckSide;
    return (SongRowRules::showsFavoriteButton(m_selectionMode, m_hasFavoriteAction) ? kFavoriteWidth : 0) +
           std::max<qreal>(0, m_extraWidth) + (m_moreButtonVisible ? kMoreWidth : 0);
}

// The extra area lies between the heart and the more button. If the trailing area ends at 300 and
// the more button shows, an extra width of 30 runs from 250 to 280 before mirroring.
QRectF SongRowItem::extraArea() const {
    if (m_selectionMode || m_extraWidth <= 0) return {};
    const QRectF area = trailingArea();
    return mirror(QRectF(area.right() - (m_moreButtonVisible ? kMoreWidth : 0) - m_extraWidth, area.top(), m_extraWidth,
                         area.height()));
}

// In a row 360 wide, a box from 16 to 64 moves to 296 to 344. A second pass would move it back, so
// each box must go through here exactly once.
QRectF SongRowItem::mirror(const QRectF& r) const {
    return m_mirrored ? QRectF(width() - r.right(), r.y(), r.width(), r.height()) : r;
}

QRectF SongRowItem::coverArea() const { return mirror(QRectF(m_leftPadding, m_rowPadding, kCoverSize, kCoverSize)); }

// Given left to right; callers mirror the parts they take from it. A height of 92 with a padding
// of 12 leaves 92 - 24 - 20 = 48 for the content, so the centre is at 36 and the area runs from 12
// to 60.
QRectF SongRowItem::trailingArea() const {
    const qreal centreY = m_rowPadding + (height() - 2 * m_rowPadding - kBottomSpace) / 2;
    const qreal w = trailingWidth();
    return QRectF(width() - m_rightPadding - w, centreY - kCheckSide / 2, w, kCheckSide);
}

// Returns the button in slot, making it on the first call; slot is a reference to the pointer, so
// this also fills the row's member. The row is the parent and deletes the button. A null tapped
// makes one that takes no presses and needs no connections.
SongRowButton* SongRowItem::button(SongRowButton*& slot, const char* name, void (SongRowItem::*tapped)()) {
    if (slot) return slot;
    slot = new SongRowButton(QString::fromLatin1(name), tapped != nullptr, this);
    if (tapped) {
        connect(slot, &SongRowButton::clicked, this, tapped);
        connect(slot, &SongRowButton::containsMouseChanged, this, &SongRowItem::updateTipButton);
        connect(slot, &QQuickItem::activeFocusChanged, this, &SongRowItem::updateTipButton);
    }
    return slot;
}

void SongRowItem::placeButtons() {
    // Built on first need: most rows never show the check, some never the heart.
    const QRectF area = trailingArea();
    const bool favoriteShown = SongRowRules::showsFavoriteButton(m_selectionMode, m_hasFavoriteAction);
    const bool moreShown = SongRowRules::showsMoreButton(m_selectionMode) && m_moreButtonVisible;
    // A button once built is kept and hidden, so it has to be visited here even when it is not
    // shown.
    if (favoriteShown || m_favoriteButton) {
        SongRowButton* b = button(m_favoriteButton, "song-row-favorite", &SongRowItem::favoriteTapped);
        b->setVisible(favoriteShown);
        b->setPosition(mirror(QRectF(area.topLeft(), QSizeF(kFavoriteWidth, kCheckSide))).topLeft());
        b->setSize(QSizeF(kFavoriteWidth, kCheckSide));
    }
    if (moreShown || m_moreButton) {
        SongRowButton* b = button(m_moreButton, "song-row-more", &SongRowItem::moreTapped);
        b->setVisible(moreShown);
        b->setEnabled(m_hasMoreAction);
        b->setPosition(mirror(QRectF(area.right() - kMoreWidth, area.top(), kMoreWidth, kCheckSide)).topLeft());
        b->setSize(QSizeF(kMoreWidth, kCheckSide));
    }
    // Tab reaches them as they read from the row's leading edge, whichever was built first.
    if (m_favoriteButton && m_moreButton) m_favoriteButton->stackBefore(m_moreButton);
    if (m_selectionMode || m_check) {
        SongRowButton* b = button(m_check, "song-row-check", nullptr);
        b->setVisible(m_selectionMode);
        b->setPosition(mirror(QRectF(area.right() - kCheckSide, area.top(), kCheckSide, kCheckSide)).topLeft());
        b->setSize(QSizeF(kCheckSide, kCheckSide));
    }
    // Compared with the last area sent, as this function also runs for changes that leave the
    // extra area where it was.
    if (const QRectF extra = extraArea(); extra != m_placedExtraArea) {
        m_placedExtraArea = extra;
        emit extraAreaChanged();
    }
    // Comes last, because the visibility and enabled state set above decide which button
    // qualifies.
    updateTipButton();
}

void SongRowItem::updateTipButton() {
    QQuickItem* next = nullptr;
    // When one button has the focus and the other the mouse, the more button wins, as it is tested
    // last.
    for (SongRowButton* b : {m_favoriteButton, m_moreButton})
        if (b && b->isVisible() && b->isEnabled() && (b->containsMouse() || b->hasActiveFocus())) next = b;
    if (next == m_tipButton) return;
    m_tipButton = next;
    emit tipButtonChanged();
}

bool SongRowItem::accented() const { return SongRowRules::titleAccented(m_isPlaying, m_isCurrent, m_isPreparing); }

QColor SongRowItem::titleColor() const {
    if (accented()) return kAccent;
    return m_theme == 1 ? QColor(Qt::black) : QColor(Qt::white);
}

QStringList SongRowItem::shownTexts() const {
    // Taken from the last painted layout: texts are shortened as on screen, and a new title
    // appears here only after the next polish.
    QStringList out{m_layout.title};
    for (const QString& tag : {m_layout.badge.text, m_layout.format.text})
        if (!tag.isEmpty()) out << tag;
    return out << m_layout.album;
}

// At a ratio of 1.25 the cover needs 60 pixels; without a window the ratio counts as 1.
int SongRowItem::coverPixels() const {
    return int(std::lround(kCoverSize * (window() ? window()->effectiveDevicePixelRatio() : 1.0)));
}

QRectF SongRowItem::paintedArea() const { return mirror(forwardPaintedArea()); }
QRectF SongRowItem::textArea() const { return mirror(forwardTextArea()); }

// Reaches from the cover to the end of the texts, but is never smaller than the cover, so its
// placeholder fits even when no room is left for text.
QRectF SongRowItem::forwardPaintedArea() const {
    const QRectF texts = forwardTextArea();
    return QRectF(m_leftPadding, m_rowPadding, std::max(kCoverSize, texts.right() - m_leftPadding),
                  std::max(kCoverSize, texts.height()));
}

// With paddings of 16 the texts start at 16 + 48 + 12 = 76. In a row 360 wide with 56 of buttons
// they end at 360 - 16 - 56 - 4 = 284, which leaves 208; a row too narrow gives 0 instead of a
// negative width.
QRectF SongRowItem::forwardTextArea() const {
    const qreal left = m_leftPadding + kCoverSize + kCoverGap;
    const qreal right = width() - m_rightPadding - trailingWidth() - kTrailingGap;
    return QRectF(left, m_rowPadding, std::max<qreal>(0, right - left),
                  std::max<qreal>(0, height() - 2 * m_rowPadding - kBottomSpace));
}

void SongRowItem::updatePolish() {
    if (m_textsFresh && m_marksFresh) return;
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Texts and buttons are refreshed separately, so toggling a favourite does not repaint the
    // texts.
    if (!m_textsFresh) paintTexts(dpr);
    if (!m_marksFresh) {
        const QRectF marks = mirror(trailingArea());
        const MarksState state{m_selectionMode, m_selected, SongRowRules::showsFavoriteButton(m_selectionMode, m_hasFavoriteAction),
                               favourite(), SongRowRules::showsMoreButton(m_selectionMode) && m_moreButtonVisible, m_hasMoreAction,
                               m_mirrored, SongRowRules::secondaryIconColor(m_theme).rgba(), marks.width(), dpr};
        // Kept with the image, since updatePaintNode() looks up the shared texture by this key.
        m_marksKey = state.key();
        m_marks = paintMarks(state);
        // Snapped to whole device pixels, which keeps the picture sharp: at a ratio of 1.5, an x
        // of 100.5 is 150.75 pixels and is placed at 151.
        m_marksRect = QRectF(QPointF(std::round(marks.x() * dpr) / dpr, std::round(marks.y() * dpr) / dpr), marks.size());
        m_marksFresh = true;
    }
    // Requests the updatePaintNode() call that takes over the new images.
    update();
}

void SongRowItem::paintTexts(qreal dpr) {
    const QRectF texts = forwardTextArea();
    QRectF area = forwardPaintedArea();
    m_layout = textLayout();
    // Set before layoutChanged(), so a listener that changes the row in response makes the texts
    // stale again and that mark is not overwritten.
    m_textsFresh = true;
    emit layoutChanged();
    // Only as wide as what is drawn: most rows' texts end well before the
    // buttons, and a small picture goes into the scene graph's shared atlas.
    area.setWidth(std::min(area.width(), texts.left() - area.left() + m_layout.usedWidth()));
    const QSize pixels(int(std::ceil(area.width() * dpr)), int(std::ceil(area.height() * dpr)));
    // Whole pixels, so the glyphs stay as sharp as a text item's.
    const QRectF placed = mirror(area);
    const QPointF origin(std::round(placed.x() * dpr) / dpr, std::round(placed.y() * dpr) / dpr);
    m_textsRect = pixels.isEmpty() ? QRectF() : QRectF(origin, QSizeF(pixels) / dpr);
    // An empty area still gets an image of one pixel: updatePaintNode() skips a null one and would
    // keep the old texts. The empty m_textsRect gives that pixel no room on screen.
    m_texts = QImage(pixels.isEmpty() ? QSize(1, 1) : pixels, QImage::Format_ARGB32_Premultiplied);
    m_texts.setDevicePixelRatio(dpr);
    m_texts.fill(Qt::transparent);
    QPainter p(&m_texts);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // From here on the drawing uses the row's own coordinates; the rounded origin only places the
    // finished picture.
    p.translate(-placed.topLeft());
    const Runs runs = runsOf(m_layout);
    // While the cover is pending, its box is part of this picture, which is why the painted area
    // starts at the cover and not at the texts.
    if (m_coverPending) {
        p.setPen(Qt::NoPen);
        p.setBrush(kCoverBox);
        p.drawRoundedRect(runs.cover, kCoverRadius, kCoverRadius);
        if (m_coverFailed) {
            p.setFont(font(30, QFont::Normal));
            p.setPen(Qt::white);
            p.drawText(runs.cover, Qt::AlignCenter, QStringLiteral("\u266A"));
        }
    }
    // On each line's baseline, so Latin and Han titles line up.
    const qreal top = texts.top();
    p.setFont(SongRowTextLayout::titleFont());
    p.setPen(titleColor());
    // Mirroring changes only x, so x comes from the run, while y is the top of the text area plus
    // the baseline that compute() measured from there.
    p.drawText(QPointF(runs.title.left(), top + m_layout.titleBaseline), m_layout.title);
    p.setFont(SongRowTextLayout::tagFont());
    if (!m_layout.badge.text.isEmpty()) {
        p.setPen(Qt::NoPen);
        p.setBrush(kBadgeFill);
        p.drawRoundedRect(runs.badge, 3, 3);
        p.setPen(kAccent);
        // The 4 is the left half of the 8 that compute() adds to a tag's text.
        p.drawText(QPointF(runs.badge.left() + 4, top + m_layout.badge.baseline), m_layout.badge.text);
    }
    if (!m_layout.format.text.isEmpty()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kFormatColour, 1));
        // Drawn in by half the one-unit pen, so the outline stays inside the tag's box.
        p.drawRoundedRect(runs.format.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        p.drawText(QPointF(runs.format.left() + 4, top + m_layout.format.baseline), m_layout.format.text);
    }
    p.setFont(SongRowTextLayout::albumFont());
    p.setPen(kAlbumColour);
    p.drawText(QPointF(runs.album.left(), top + m_layout.albumBaseline), m_layout.album);
}

SongRowTextLayout SongRowItem::textLayout() const {
    const QRectF texts = forwardTextArea();
    return SongRowTextLayout::compute(m_title, SongRowRules::badgeTag(m_badgeText), SongRowRules::formatTag(m_format),
                                      SongRowRules::albumText(m_album, m_localeName), texts.width(), texts.height());
}

// Laid out afresh from the current values, so the answer holds before the next polish, when
// m_layout is still the old one.
SongRowItem::Runs SongRowItem::drawnRuns() const { return runsOf(textLayout()); }

SongRowItem::Runs SongRowItem::runsOf(const SongRowTextLayout& layout) const {
    static const QFontMetricsF titleMetrics(SongRowTextLayout::titleFont());
    static const QFontMetricsF albumMetrics(SongRowTextLayout::albumFont());
    const QPointF texts = forwardTextArea().topLeft();
    // Laid out left to right from the texts' start, then put where the row's direction reads;
    // each text is still drawn forwards (its own script orders its letters).
    const auto place = [&](const QRectF& box, qreal width) {
        return mirror(QRectF(texts + box.topLeft(), QSizeF(width, box.height())));
    };
    Runs out;
    out.cover = coverArea();
    // Uses the text's real width and not its box, so a short title stays at the leading edge when
    // mirrored: in a row 360 wide, a title of 100 starting at 76 ends up from 184 to 284.
    out.title = place(layout.titleBox, titleMetrics.horizontalAdvance(layout.title));
    if (!layout.badge.text.isEmpty()) out.badge = place(layout.badge.box, layout.badge.box.width());
    if (!layout.format.text.isEmpty()) out.format = place(layout.format.box, layout.format.box.width());
    out.album = place(layout.albumBox, albumMetrics.horizontalAdvance(layout.album));
    return out;
}

QSGNode* SongRowItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    // Null on the first call and after the scene graph has dropped the node. The GUI thread is
    // held while this runs, so the row's members can be read and changed here.
    auto* node = static_cast<RowNode*>(old);
    if (!node) {
        node = new RowNode;
        node->texts = window()->createImageNode();
        // The text picture is this row's own, so its node deletes the old texture when a new one
        // is set. The buttons' texture is shared and must not be handed over like this.
        node->texts->setOwnsTexture(true);
        node->appendChildNode(node->texts);
    }
    // The press and hover shade is a node only while it shows: a list holds
    // many rows, and the renderer pays for every node. The focus ring is the
    // app's ring item (a node under this one added late, the software
    // renderer drew at the window's corner).
    const QRectF all = boundingRect();
    // A press outranks hovering, and an invalid colour means no shade at all.
    const QColor shade = isDown() ? QColor(255, 255, 255, 20) : m_hovered ? QColor(255, 255, 255, 10) : QColor();
    if (shade.isValid()) {
        if (!node->background) {
            node->background = window()->createRectangleNode();
            // Put in front of the other children so that the shade is drawn beneath the texts and
            // buttons.
            node->prependChildNode(node->background);
        }
        node->background->setRect(all);
        node->background->setColor(shade);
    } else if (node->background) {
        node->removeChildNode(node->background);
        // removeChildNode() only detaches the node, so it is deleted here; clearing the pointer
        // lets the next shade make a new one.
        delete std::exchange(node->background, nullptr);
    }
    if (!m_texts.isNull()) {
        // The image is the scene graph's from here: the row keeps no copy.
        node->texts->setTexture(window()->createTextureFromImage(m_texts, QQuickWindow::TextureCanUseAtlas));
        // The null image also marks the texts as delivered: a later call for a mere hover change
        // keeps the present texture.
        m_texts = QImage();
    }
    if (node->texts->texture()) node->texts->setRect(m_textsRect);
    // A row without buttons (a Spotify hit) has no picture of them, and an
    // image node without a texture crashes the renderer: no node then.
    if (m_marksRect.isEmpty()) {
        if (node->marks) {
            node->removeChildNode(node->marks);
            delete std::exchange(node->marks, nullptr);
        }
    } else if (!m_marks.isNull()) {
        if (!node->marks) {
            node->marks = window()->createImageNode();
            node->appendChildNode(node->marks);
        }
        // The node does not own this texture, so switching to another leaves the old one to the
        // rows that still show it.
        node->marks->setTexture(sharedMarksTexture(window(), m_marksKey, m_marks));
        m_marks = QImage();
    }
    if (node->marks && node->marks->texture()) node->marks->setRect(m_marksRect);
    return node;
}

void SongRowItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A mere move needs no repaint, as the pictures are placed relative to the row.
    if (newGeometry.size() == oldGeometry.size()) return;
    trailingDirty();
    // Only a mirrored cover is measured from the right edge and moves with the width.
    if (m_mirrored && newGeometry.width() != oldGeometry.width()) emit coverAreaChanged();
}

void SongRowItem::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    // Another window brings its own scene graph and pixel ratio, and the row gave its images away,
    // so both pictures are painted again. coverPixels() depends on the ratio too, hence
    // coverChanged().
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange) {
        trailingDirty();
        emit coverChanged();
    }
}

void SongRowItem::setPressed(bool v) {
    if (m_pressed == v) return;
    m_pressed = v;
    emit pressedChanged();
    // While a value from setDown() is in force, a press does not change the down state, so there
    // is nothing to announce.
    if (!m_downSet) emit downChanged();
    update();
}

void SongRowItem::setDown(bool v) {
    // Read before the new value is stored, so downChanged() is sent only when the state in effect
    // changes.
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
    // Marks a press that still needs its answer. Release, lost grab and hold each take the mark
    // with std::exchange, so a press ends in one released() or canceled(), not both.
    m_tapActive = true;
    setPressed(true);
    m_holdTimer.start(QGuiApplication::styleHints()->mousePressAndHoldInterval(), this);
}

void SongRowItem::mouseMoveEvent(QMouseEvent* event) {
    const bool inside = contains(event->position());
    // Leaving the row ends the chance of a hold, and coming back does not restart the timer. The
    // press itself does return, so a release inside still clicks.
    if (!inside) m_holdTimer.stop();
    setPressed(inside && !m_held);
}

void SongRowItem::mouseReleaseEvent(QMouseEvent* event) {
    m_holdTimer.stop();
    // Worked out before setPressed(false) clears the m_pressed it depends on.
    const bool click = m_pressed && !m_held && contains(event->position());
    const bool active = std::exchange(m_tapActive, false);
    setPressed(false);
    if (active) {
        if (click) emit released();
        else emit canceled();
    }
    if (click) emit clicked();
}

void SongRowItem::mouseUngrabEvent() {
    // A list that starts flicking takes the press: neither a click nor a hold.
    // (A release ungrabs too, after it has been told.)
    m_holdTimer.stop();
    setPressed(false);
    if (std::exchange(m_tapActive, false)) emit canceled();
}

void SongRowItem::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_holdTimer.timerId()) return QQuickItem::timerEvent(event);
    // The timer would go on firing until stopped, and a hold is reported once for a press.
    m_holdTimer.stop();
    if (!m_pressed) return;
    // Keeps a later move from pressing the row again and the release from counting as a click.
    m_held = true;
    setPressed(false);
    if (std::exchange(m_tapActive, false)) emit canceled();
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
        // A key triggers the click directly, without the pressed state or the released() signal of
        // a mouse tap.
        emit clicked();
        return;
    default:
        event->ignore();
    }
}

void SongRowItem::focusInEvent(QFocusEvent* event) {
    QQuickItem::focusInEvent(event);
    const Qt::FocusReason r = event->reason();
    // Focus that comes from the keyboard counts as visual; focus gained in another way, such as by
    // a mouse click, does not.
    const bool visual = r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason;
    if (visual == m_visualFocus) return;
    m_visualFocus = visual;
    emit visualFocusChanged();
}

void SongRowItem::focusOutEvent(QFocusEvent* event) {
    QQuickItem::focusOutEvent(event);
    if (!m_visualFocus) return;
    m_visualFocus = false;
    emit visualFocusChanged();
}
#include "moc_song_row_item.cpp"
