#pragma once
#include "app_export.h"
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <memory>
#include <qqmlregistration.h>

class QrCamera;

// Reads QR codes from the first camera: frames arrive as images from the QR
// scanning library (Qt Multimedia and ZXing, loaded when a camera is first
// looked for), the scan window of each is decoded off the GUI thread, and
// every code found is reported with its raw text. Without a camera (or the
// library) it reports itself unavailable.
class APP_EXPORT QrCameraScanner : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the QR scanner page")
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
    Q_PROPERTY(bool torchOn READ torchOn NOTIFY torchChanged)

public:
    explicit QrCameraScanner(QObject* parent = nullptr);
    ~QrCameraScanner() override;

    // A camera is listed (loads the library).
    static bool cameraAvailable();
    // The QR codes in an image, raw texts in reading order.
    static QStringList decode(const QImage& image);

    bool isRunning() const { return m_running; }
    bool torchOn() const { return m_torchOn; }
    QImage latestFrame() const { return m_latestFrame; }
    // The part of each frame that is searched, in frame-relative units (0..1).
    void setScanWindow(const QRectF& relative) { m_scanWindow = relative; }

    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void toggleTorch();
    // The path every camera frame takes; tests feed frames of their own here.
    void handleFrame(const QImage& image);

signals:
    void runningChanged();
    void torchChanged();
    void frameChanged();
    void codeDetected(const QString& text);

private:
    void decodeInBackground(const QImage& image);

    std::unique_ptr<QrCamera> m_camera;
    bool m_running = false;
    bool m_torchOn = false;
    bool m_decoding = false;
    QImage m_latestFrame;
    QRectF m_scanWindow{0, 0, 1, 1};
};
