#pragma once
#include "app_export.h"
#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QRectF>
#include <qqmlregistration.h>

// The marks over a song's cover: three equaliser bars on a 12-unit
// grid (four frames of 160 ms) and the ring of a song the player prepares.
// Each paints once per frame or colour; the ring's turn is a transform.
class APP_EXPORT CoverEqBars : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(int frame READ frame WRITE setFrame NOTIFY frameChanged)

public:
    static constexpr int kFrames = 4;
    static constexpr int kFrameMs = 160;

    explicit CoverEqBars(QQuickItem* parent = nullptr);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    int frame() const { return m_frame; }
    void setFrame(int frame);

    // The bars' heights in grid units for a frame (taken modulo 4).
    static QList<int> heights(int frame);
    // The three bars in a box: a square grid on the shorter side, centred; none for an empty box.
    static QList<QRectF> bars(const QSizeF& box, int frame);
    void paint(QPainter* painter) override;

signals:
    void colorChanged();
    void frameChanged();

private:
    QColor m_color = QColor(0xFF, 0x3A, 0x3A);
    int m_frame = 0;
};

class APP_EXPORT CoverPreparingRing : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    static constexpr int kTurnMs = 900;
    static constexpr qreal kStroke = 4;

    explicit CoverPreparingRing(QQuickItem* parent = nullptr);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // The ring's box: the item inset by 2; none for an empty item.
    static QRectF ringBox(const QSizeF& box);
    void paint(QPainter* painter) override;

signals:
    void colorChanged();

private:
    QColor m_color = QColor(0xE5, 0x48, 0x4D);
};
