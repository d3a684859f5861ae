#pragma once
#include <QImage>
#include <functional>

// The first camera, opened by the QR scanning library (Qt Multimedia) for the
// camera scanner: each frame it shows arrives as an image on the GUI thread.
// Closed when destroyed.
class QrCamera {
public:
    using FrameHandler = std::function<void(const QImage&)>;
    virtual ~QrCamera() = default;
    virtual void setTorch(bool on) = 0;
};
