#pragma once
#include "app_export.h"
#include <QBasicTimer>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QQuickItem>
#include <QRectF>
#include <QVariant>
#include <qqmlregistration.h>

// Where the texts of a song row go: the title on the first line, the source
// and format tags and the album on the second, each elided to what is left.
struct APP_EXPORT SongRowTextLayout {
    struct Tag {
        QString text;
        QRectF box;
        qreal baseline = 0;
    };
    QString title;
    QRectF titleBox;
    // Where each line's text stands, whatever script it is in.
    qreal titleBaseline = 0;
    Tag badge;   // empty text: no tag
    Tag format;  // empty text: no tag
    QString album;
    QRectF albumBox;
    qreal albumBaseline = 0;

    // How far the drawn texts reach from where they start.
    qreal usedWidth() const;

    static QFont titleFont();
    static QFont tagFont();
    static QFont albumFont();
    // Lays the texts out in a box `width` wide and `height` high, the two lines
    // centred vertically; `format` and `badge` come as the row shows them.
    static SongRowTextLayout compute(const QString& title, const QString& badge, const QString& format,
                                     const QString& album, qreal width, qreal height);
};

// One of a song row's small buttons (the heart, the more button) or its
// multi-select check: a plain item the row places and draws; it only takes
// the press, the hover and the keyboard focus. The check takes no press: a
// click on it is the row's own.
class APP_EXPORT SongRowButton : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(bool containsMouse READ containsMouse NOTIFY containsMouseChanged)

public:
    SongRowButton(const QString& name, bool pressable, QQuickItem* parent);
    bool containsMouse() const { return m_containsMouse; }

signals:
    void clicked();
    void containsMouseChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setContainsMouse(bool v);
    bool m_pressable;
    bool m_pressed = false;
    bool m_containsMouse = false;
};

// The song row of every library list as one item: it draws its texts, the
// glyphs of its buttons and its press, hover and focus marks itself, once
// whenever they change, and acts as the button the lists bind (`clicked`,
// `pressAndHold`, `down`). Its children are the cover (in QML) and plain
// items where the buttons take their presses.
class APP_EXPORT SongRowItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY textsChanged)
    Q_PROPERTY(QString album READ album WRITE setAlbum NOTIFY textsChanged)
    Q_PROPERTY(QString format READ format WRITE setFormat NOTIFY textsChanged)
    Q_PROPERTY(QString badgeText READ badgeText WRITE setBadgeText NOTIFY textsChanged)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY textsChanged)
    Q_PROPERTY(QVariant isPlaying READ isPlaying WRITE setIsPlaying NOTIFY rowStateChanged)
    Q_PROPERTY(bool isCurrent READ isCurrent WRITE setIsCurrent NOTIFY rowStateChanged)
    Q_PROPERTY(bool isPreparing READ isPreparing WRITE setIsPreparing NOTIFY rowStateChanged)
    Q_PROPERTY(int theme READ theme WRITE setTheme NOTIFY rowStateChanged)
    Q_PROPERTY(bool accented READ accented NOTIFY rowStateChanged)
    Q_PROPERTY(QColor titleColor READ titleColor NOTIFY rowStateChanged)
    Q_PROPERTY(qreal rowPadding READ rowPadding WRITE setRowPadding NOTIFY paddingChanged)
    Q_PROPERTY(qreal leftPadding READ leftPadding WRITE setLeftPadding NOTIFY paddingChanged)
    Q_PROPERTY(qreal rightPadding READ rightPadding WRITE setRightPadding NOTIFY paddingChanged)
    // Right to left (the row's LayoutMirroring, which a C++ item cannot read):
    // the cover and texts start at the right end, the buttons at the left, and
    // `leftPadding` is the padding on the cover's side.
    Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored NOTIFY mirroredChanged)
    // Where the cover stands in the row.
    Q_PROPERTY(QRectF coverArea READ coverArea NOTIFY coverAreaChanged)
    // While the cover picture is not shown the row draws its grey box, with a
    // note on it once the picture failed.
    Q_PROPERTY(bool coverPending READ coverPending WRITE setCoverPending NOTIFY coverStateChanged)
    Q_PROPERTY(bool coverFailed READ coverFailed WRITE setCoverFailed NOTIFY coverStateChanged)
    // The cover's side in device pixels, for decoding it.
    Q_PROPERTY(int coverPixels READ coverPixels NOTIFY coverChanged)
    // The width the buttons at the end take; the texts stop before it.
    Q_PROPERTY(qreal trailingWidth READ trailingWidth NOTIFY trailingChanged)
    // The cover's picture: the song's own, or its default picture once that failed.
    Q_PROPERTY(QString coverSource READ coverSource WRITE setCoverSource NOTIFY coverChanged)
    Q_PROPERTY(QString coverUrl READ coverUrl NOTIFY coverChanged)
    // A small picture at the cover's lower corner on the row's start side (qrc:/ or a path).
    Q_PROPERTY(QString badgeAsset READ badgeAsset WRITE setBadgeAsset NOTIFY coverChanged)
    Q_PROPERTY(bool isSelectionMode READ isSelectionMode WRITE setIsSelectionMode NOTIFY trailingChanged)
    Q_PROPERTY(bool isSelected READ isSelected WRITE setIsSelected NOTIFY trailingChanged)
    Q_PROPERTY(bool hasFavoriteAction READ hasFavoriteAction WRITE setHasFavoriteAction NOTIFY trailingChanged)
    Q_PROPERTY(bool hasMoreAction READ hasMoreAction WRITE setHasMoreAction NOTIFY trailingChanged)
    // False for rows that offer no actions at all (a Spotify search hit): no more button, no room for it.
    Q_PROPERTY(bool moreButtonVisible READ moreButtonVisible WRITE setMoreButtonVisible NOTIFY trailingChanged)
    // Room for one more button just left of the more button (a search hit's
    // play next), laid out by the caller in `extraArea`; none when 0.
    Q_PROPERTY(qreal extraWidth READ extraWidth WRITE setExtraWidth NOTIFY trailingChanged)
    Q_PROPERTY(QRectF extraArea READ extraArea NOTIFY extraAreaChanged)
    Q_PROPERTY(QVariant isFavorite READ isFavorite WRITE setIsFavorite NOTIFY trailingChanged)
    Q_PROPERTY(bool favourite READ favourite NOTIFY trailingChanged)
    // The button under the mouse or holding the keyboard focus (its tooltip and focus ring).
    Q_PROPERTY(QQuickItem* tipButton READ tipButton NOTIFY tipButtonChanged)
    // Tab put the focus on the row: the app's focus ring (FocusRing.qml) shows round it.
    Q_PROPERTY(bool visualFocus READ visualFocus NOTIFY visualFocusChanged)
    // What the row shows, as laid out for its width (for tests and screen readers).
    Q_PROPERTY(QString shownTitle READ shownTitle NOTIFY layoutChanged)
    Q_PROPERTY(QString shownAlbum READ shownAlbum NOTIFY layoutChanged)
    Q_PROPERTY(QString shownFormatTag READ shownFormatTag NOTIFY layoutChanged)
    Q_PROPERTY(QString shownBadgeTag READ shownBadgeTag NOTIFY layoutChanged)
    // Every text the row draws, in order (what a text search of the screen finds).
    Q_PROPERTY(QStringList shownTexts READ shownTexts NOTIFY layoutChanged)
    Q_PROPERTY(bool pressed READ isPressed NOTIFY pressedChanged)
    // Follows `pressed` until a caller sets it.
    Q_PROPERTY(bool down READ isDown WRITE setDown RESET resetDown NOTIFY downChanged)
    Q_PROPERTY(bool hovered READ isHovered NOTIFY hoveredChanged)

public:
    explicit SongRowItem(QQuickItem* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& v);
    QString album() const { return m_album; }
    void setAlbum(const QString& v);
    QString format() const { return m_format; }
    void setFormat(const QString& v);
    QString badgeText() const { return m_badgeText; }
    void setBadgeText(const QString& v);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& v);
    QVariant isPlaying() const { return m_isPlaying; }
    void setIsPlaying(const QVariant& v);
    bool isCurrent() const { return m_isCurrent; }
    void setIsCurrent(bool v);
    bool isPreparing() const { return m_isPreparing; }
    void setIsPreparing(bool v);
    int theme() const { return m_theme; }
    void setTheme(int v);
    bool accented() const;
    QColor titleColor() const;
    bool coverPending() const { return m_coverPending; }
    void setCoverPending(bool v);
    bool coverFailed() const { return m_coverFailed; }
    void setCoverFailed(bool v);
    int coverPixels() const;
    qreal rowPadding() const { return m_rowPadding; }
    void setRowPadding(qreal v);
    qreal leftPadding() const { return m_leftPadding; }
    void setLeftPadding(qreal v);
    qreal rightPadding() const { return m_rightPadding; }
    void setRightPadding(qreal v);
    qreal trailingWidth() const;
    bool mirrored() const { return m_mirrored; }
    void setMirrored(bool v);
    QRectF coverArea() const;
    QString coverSource() const { return m_coverSource; }
    void setCoverSource(const QString& v);
    QString coverUrl() const;
    QString badgeAsset() const { return m_badgeAsset; }
    void setBadgeAsset(const QString& v);
    bool isSelectionMode() const { return m_selectionMode; }
    void setIsSelectionMode(bool v);
    bool isSelected() const { return m_selected; }
    void setIsSelected(bool v);
    bool hasFavoriteAction() const { return m_hasFavoriteAction; }
    qreal extraWidth() const { return m_extraWidth; }
    bool moreButtonVisible() const { return m_moreButtonVisible; }
    void setMoreButtonVisible(bool visible);
    void setExtraWidth(qreal width);
    QRectF extraArea() const;
    void setHasFavoriteAction(bool v);
    bool hasMoreAction() const { return m_hasMoreAction; }
    void setHasMoreAction(bool v);
    QVariant isFavorite() const { return m_isFavorite; }
    void setIsFavorite(const QVariant& v);
    bool favourite() const;
    QQuickItem* tipButton() const { return m_tipButton; }
    QString shownTitle() const { return m_layout.title; }
    QString shownAlbum() const { return m_layout.album; }
    QString shownFormatTag() const { return m_layout.format.text; }
    QString shownBadgeTag() const { return m_layout.badge.text; }
    QStringList shownTexts() const;
    bool isPressed() const { return m_pressed; }
    bool isDown() const { return m_downSet ? m_down : m_pressed; }
    void setDown(bool v);
    void resetDown();
    bool isHovered() const { return m_hovered; }

    // Where the texts go inside a row of this size.
    QRectF textArea() const;
    // What the row paints: the cover's place and the texts.
    QRectF paintedArea() const;
    // Where each drawn piece stands in the row at its size: the cover's box,
    // each line's text as wide as drawn, and the tags (empty: none).
    struct Runs {
        QRectF cover, title, badge, format, album;
    };
    Runs drawnRuns() const;

    bool visualFocus() const { return m_visualFocus; }

signals:
    void visualFocusChanged();
    void textsChanged();
    void rowStateChanged();
    void paddingChanged();
    void mirroredChanged();
    void coverAreaChanged();
    void coverChanged();
    // The image's own state, apart from coverChanged: the image's bindings read the cover.
    void coverStateChanged();
    void layoutChanged();
    void pressedChanged();
    void downChanged();
    void hoveredChanged();
    void trailingChanged();
    void extraAreaChanged();
    void tipButtonChanged();
    void clicked();
    // A press that ended on the row as a tap, and one that did not (dragged
    // off, held, or taken by a list that started to flick).
    void released();
    void canceled();
    void pressAndHold();
    void favoriteTapped();
    void moreTapped();

protected:
    void classBegin() override;
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void textsDirty();
    // The buttons' picture only: a tick or a heart that changes keeps the texts.
    void marksDirty();
    // Anything that moves where the buttons start: the texts too.
    void trailingDirty();
    void paintTexts(qreal dpr);
    void setPressed(bool v);
    void setHovered(bool v);
    // Where the buttons at the end go: the heart, the more button, the check
    // (left to right: mirror() places them).
    QRectF trailingArea() const;
    // Left to right: where the texts and what the row paints go before mirror().
    QRectF forwardTextArea() const;
    QRectF forwardPaintedArea() const;
    // `r`, laid out left to right, where the row's direction puts it.
    QRectF mirror(const QRectF& r) const;
    SongRowTextLayout textLayout() const;
    Runs runsOf(const SongRowTextLayout& layout) const;
    void placeButtons();
    // `tapped`: the row's signal a press on it emits; none for the check.
    SongRowButton* button(SongRowButton*& slot, const char* name, void (SongRowItem::*tapped)());
    void updateTipButton();

    QString m_title, m_album, m_format, m_badgeText, m_localeName;
    QVariant m_isPlaying;
    bool m_isCurrent = false;
    bool m_isPreparing = false;
    bool m_coverPending = true;
    bool m_coverFailed = false;
    int m_theme = 0;
    qreal m_rowPadding = 8;
    qreal m_leftPadding = 20;
    qreal m_rightPadding = 12;
    bool m_mirrored = false;
    QString m_coverSource, m_badgeAsset;
    bool m_coverFallback = false;  // the song's own cover failed
    bool m_selectionMode = false;
    bool m_selected = false;
    bool m_hasFavoriteAction = false;
    qreal m_extraWidth = 0;
    bool m_moreButtonVisible = true;
    QRectF m_placedExtraArea;  // as last announced: the row's size moves it too
    bool m_hasMoreAction = false;
    QVariant m_isFavorite;
    SongRowButton* m_favoriteButton = nullptr;
    SongRowButton* m_moreButton = nullptr;
    SongRowButton* m_check = nullptr;
    QQuickItem* m_tipButton = nullptr;
    bool m_pressed = false;
    bool m_down = false;
    bool m_downSet = false;
    bool m_hovered = false;
    bool m_visualFocus = false;
    bool m_held = false;
    bool m_tapActive = false;  // a press whose release or cancel is still to come
    QBasicTimer m_holdTimer;
    SongRowTextLayout m_layout;
    QImage m_texts;  // painted on the GUI thread, handed to the scene graph once
    QRectF m_textsRect;
    bool m_textsFresh = false;
    QImage m_marks;  // the buttons' glyphs, shared by rows in the same state
    quint64 m_marksKey = 0;
    QRectF m_marksRect;
    bool m_marksFresh = false;
};
