#pragma once
#include "app_export.h"
#include <QImage>
#include <QQuickPaintedItem>
#include <qqmlregistration.h>

// A small picture blurred beforehand, painted over the item cover-fit and
// enlarged by `scale` around the centre: the GPU only scales it up.
class APP_EXPORT NetEaseBlurredBackdrop : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(qreal enlarge MEMBER m_enlarge NOTIFY imageChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
public:
    explicit NetEaseBlurredBackdrop(QQuickItem* parent = nullptr) : QQuickPaintedItem(parent) {}
    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    bool hasImage() const { return !m_image.isNull(); }
    void paint(QPainter* painter) override;

signals:
    void imageChanged();

private:
    QImage m_image;
    qreal m_enlarge = 1.35;
};
