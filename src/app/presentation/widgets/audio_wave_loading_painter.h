#pragma once
#include "app_export.h"
#include <QColor>
#include <QQuickPaintedItem>
#include <QRectF>
#include <array>
#include <qqmlregistration.h>

// The app's loading indicator: four rounded bars with a crest that travels
// from the rightmost bar to the left once per cycle.
class APP_EXPORT AudioWaveLoadingPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit AudioWaveLoadingPainter(QQuickItem* parent = nullptr);

    double progress() const { return m_progress; }
    void setProgress(double progress);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // The four bars on a w × h canvas at progress p (0..1).
    static std::array<QRectF, 4> bars(double width, double height, double progress);
    void paint(QPainter* painter) override;

signals:
    void progressChanged();
    void colorChanged();

private:
    double m_progress = 0;
    QColor m_color = QColor(0xFF00BCD4);
};
