#pragma once
#include "app_export.h"
#include <QQuickPaintedItem>
#include <qqmlregistration.h>

// A painted icon whose implicit size follows one side length.
class APP_EXPORT SquarePaintedIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)

public:
    SquarePaintedIcon(qreal defaultSize, QQuickItem* parent);

    qreal size() const { return m_size; }
    void setSize(qreal size);

signals:
    void sizeChanged();

private:
    qreal m_size;
};
