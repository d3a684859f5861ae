#pragma once
#include "app_export.h"
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariantList>
#include <optional>
#include <qqmlregistration.h>

// The directional pad's gestures, in a 362 × 362 design square scaled to the
// pad: a tap on an arrow (its rectangle grown by 8) presses that direction,
// a tap elsewhere confirms, and a contact that travels 32 pixels presses one
// direction: the arrow it began on, else the way its first 4 design units
// went. The touched arrow follows the finger a little.
class APP_EXPORT RemoteControlTouchpadState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString activeDirection READ activeDirection NOTIFY changed)
    Q_PROPERTY(double indicatorTravel READ indicatorTravel NOTIFY changed)
    Q_PROPERTY(bool contactActive READ contactActive NOTIFY changed)
    // The four arrows in the design square: word, x, y, width, height, and how
    // the one left-pointing picture (imageWidth × imageHeight) is turned
    // (rotation in degrees, mirrored) to draw each.
    Q_PROPERTY(QVariantList arrows READ arrows CONSTANT)
    Q_PROPERTY(double designSize READ designSize CONSTANT)

public:
    static constexpr double kDesign = 362;
    static constexpr double kHitMargin = 8;
    static constexpr double kSwipeDistance = 32;
    static constexpr double kDirectionLockDistance = 4;
    // A contact that moved this far is a pan, never a tap.
    static constexpr double kTapSlop = 18;

    explicit RemoteControlTouchpadState(QObject* parent = nullptr);

    QString activeDirection() const { return m_activeDirection.value_or(QString()); }
    double indicatorTravel() const { return m_indicatorTravel; }
    bool contactActive() const { return m_activePointer.has_value(); }

    static QRectF arrowRect(const QString& direction);
    static QVariantList arrows();
    static double designSize() { return kDesign; }
    // Where an arrow's top left corner is when it stands `shift` design units
    // along its own direction.
    Q_INVOKABLE static QPointF arrowPosition(const QString& direction, double shift);
    // The design square's scale in a pad of this size.
    Q_INVOKABLE static double scaleFor(double width, double height);
    static QPointF directionVector(const QString& direction);
    static QPointF designPosition(QPointF local, QSizeF pad);
    // The arrow hit at a design position, tried left, right, up, down; empty for none.
    static QString hitDirection(QPointF design);
    // Horizontal only when strictly wider than tall.
    static QString directionFromDelta(QPointF delta);

    // Pointer events in the pad's own pixels; `width` and `height` its size.
    Q_INVOKABLE void startContact(int pointer, double x, double y, double width, double height);
    Q_INVOKABLE void moveContact(int pointer, double x, double y, double width, double height);
    Q_INVOKABLE void endContact(int pointer, double x, double y, double width, double height);
    Q_INVOKABLE void cancelContact(int pointer);
    // The accessibility actions.
    Q_INVOKABLE void press(const QString& direction);
    Q_INVOKABLE void confirmPress();

signals:
    void changed();
    void direction(const QString& word);
    void confirm();

private:
    void resetGesture();
    void updateSwipe(QPointF local);
    void tap(QPointF local, QSizeF pad);

    std::optional<int> m_activePointer;
    std::optional<QPointF> m_contactStart;
    std::optional<QString> m_activeDirection;
    double m_indicatorTravel = 0;
    bool m_swipeSent = false;
    double m_furthest = 0;
};
