// The camera the scanner reads from, on Qt Multimedia, in the library the
// camera scanner loads when it first looks for a camera
// (platform/qr_camera_scanner), so the App library links no Qt Multimedia.
#include "platform/qr_camera.h"
#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace {
class MultimediaQrCamera final : public QrCamera {
public:
    explicit MultimediaQrCamera(FrameHandler onFrame) : m_camera(QMediaDevices::defaultVideoInput()) {
        m_session.setCamera(&m_camera);
        m_session.setVideoSink(&m_sink);
        // The sink lives on the GUI thread: frames from the back end's threads are queued there.
        QObject::connect(&m_sink, &QVideoSink::videoFrameChanged, &m_sink,
                         [onFrame = std::move(onFrame)](const QVideoFrame& frame) {
                             const QImage image = frame.toImage();
                             if (!image.isNull()) onFrame(image);
                         });
        m_camera.start();
    }
    ~MultimediaQrCamera() override { m_camera.stop(); }
    void setTorch(bool on) override { m_camera.setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff); }

private:
    QCamera m_camera;
    QMediaCaptureSession m_session;
    QVideoSink m_sink;
};
}  // namespace

// Qt 6.4 has no camera permission: a camera that is listed can be used.
extern "C" Q_DECL_EXPORT bool vsnHasCamera() { return !QMediaDevices::videoInputs().isEmpty(); }

extern "C" Q_DECL_EXPORT QrCamera* vsnOpenQrCamera(QrCamera::FrameHandler* onFrame) {
    return new MultimediaQrCamera(std::move(*onFrame));
}
