/*
 * Draws the newest frame of the scanner it is given and asks for a repaint on every frameChanged.
 */
#include "platform/qr_camera_preview.h"
#include <QPainter>

void QrCameraPreview::setScanner(QrCameraScanner* scanner) {
    if (scanner == m_scanner) return;
    // Without this the previous scanner's frames would go on triggering repaints here.
    if (m_scanner) disconnect(m_scanner, nullptr, this, nullptr);
    m_scanner = scanner;
    if (m_scanner) connect(m_scanner, &QrCameraScanner::frameChanged, this, [this] { update(); });
    emit scannerChanged();
    update();
}

void QrCameraPreview::paint(QPainter* painter) {
    if (!m_scanner) return;
    const QImage frame = m_scanner->latestFrame();
    if (frame.isNull()) return;
    const QSizeF area = size();
    const QSizeF scaled = QSizeF(frame.size()).scaled(area, Qt::KeepAspectRatioByExpanding);
    // Centres the scaled frame, so the overhang is equal on both sides: a 640x480 frame in a
    // 300x300 item scales to 400x300 and starts at x = -50.
    const QRectF target((area.width() - scaled.width()) / 2, (area.height() - scaled.height()) / 2, scaled.width(),
                        scaled.height());
    painter->drawImage(target, frame);
}
#include "moc_qr_camera_preview.cpp"
