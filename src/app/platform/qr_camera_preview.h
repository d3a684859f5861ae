/*
 * Declares a Quick item that pulls frames from a scanner it does not own; a change of scanner and
 * each new frame schedule a repaint.
 */
#pragma once
#include "app_export.h"
#include "platform/qr_camera_scanner.h"
#include <QPointer>
#include <QQuickPaintedItem>
#include <qqmlregistration.h>

// The scanner's latest camera frame, scaled to cover the item.
class APP_EXPORT QrCameraPreview : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QrCameraScanner* scanner READ scanner WRITE setScanner NOTIFY scannerChanged)

public:
    explicit QrCameraPreview(QQuickItem* parent = nullptr) : QQuickPaintedItem(parent) {}
    QrCameraScanner* scanner() const { return m_scanner; }
    void setScanner(QrCameraScanner* scanner);
    void paint(QPainter* painter) override;

signals:
    void scannerChanged();

private:
    // Becomes null by itself when the scanner is destroyed, and paint() then draws nothing.
    QPointer<QrCameraScanner> m_scanner;
};
