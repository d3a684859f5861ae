#pragma once
#include "app_export.h"
#include <QQuickPaintedItem>
#include <qqmlregistration.h>

// The crosshair of the queue sheet's button that scrolls to the current
// track: a dot, a ring and four ticks, drawn in a 20 by 20 design box.
class APP_EXPORT FocusIndicatorIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)

public:
    explicit FocusIndicatorIcon(QQuickItem* parent = nullptr);

    qreal size() const { return m_size; }
    void setSize(qreal size);
    void paint(QPainter* painter) override;

    static void paintIndicator(QPainter& painter, qreal paintedWidth);

signals:
    void sizeChanged();

private:
    qreal m_size = 20;
};
