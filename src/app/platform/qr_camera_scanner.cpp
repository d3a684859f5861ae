/*
 * Carries camera frames to QR texts. start() opens a camera whose frames enter handleFrame(),
 * which keeps and announces each one, then passes the scan window's cut to a pool thread. A future
 * watcher brings the texts back to this object's thread, where codeDetected is emitted once per
 * text.
 */
#include "platform/qr_camera_scanner.h"
#include "core/common/loaded_library.h"
#include "core/log/log_categories.h"
#include "platform/qr_camera.h"
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace {
// The camera and ZXing are a library of their own, loaded by the first look for a camera or frame to decode.
LoadedLibrary& qrScanningLibrary() {
    static LoadedLibrary library(QStringLiteral("libVessanyQrScanning.so"));
    return library;
}
}  // namespace

QrCameraScanner::QrCameraScanner(QObject* parent) : QObject(parent) {}

QrCameraScanner::~QrCameraScanner() { stop(); }

bool QrCameraScanner::cameraAvailable() {
    using HasCamera = bool (*)();
    // Looked up once per process; a null result is kept too and reads as no camera from then on.
    static const auto hasCamera = reinterpret_cast<HasCamera>(qrScanningLibrary().resolve("vsnHasCamera"));
    return hasCamera && hasCamera();
}

QStringList QrCameraScanner::decode(const QImage& image) {
    using ReadQrCodes = void (*)(const QImage&, QStringList*);
    static const auto read = reinterpret_cast<ReadQrCodes>(qrScanningLibrary().resolve("vsnReadQrCodes"));
    QStringList texts;
    if (read) read(image, &texts);
    return texts;
}

void QrCameraScanner::start() {
    if (m_running) return;
    if (!cameraAvailable()) {
        qCInfo(lcPlatform).noquote() << "[QrCameraScanner] no camera listed";
        return;
    }
    using Open = QrCamera* (*)(QrCamera::FrameHandler*);
    static const auto open = reinterpret_cast<Open>(qrScanningLibrary().resolve("vsnOpenQrCamera"));
    if (!open) return;
    // The QPointer turns a frame delivered after the scanner's destruction into a no-op.
    QrCamera::FrameHandler onFrame = [self = QPointer<QrCameraScanner>(this)](const QImage& image) {
        if (self) self->handleFrame(image);
    };
    // onFrame is a local, so the library must copy or move the handler out before start() returns.
    m_camera.reset(open(&onFrame));
    m_running = true;
    emit runningChanged();
}

void QrCameraScanner::stop() {
    m_camera.reset();
    if (m_running) {
        m_running = false;
        emit runningChanged();
    }
}

void QrCameraScanner::toggleTorch() {
    if (!m_camera) return;
    m_torchOn = !m_torchOn;
    m_camera->setTorch(m_torchOn);
    emit torchChanged();
}

void QrCameraScanner::handleFrame(const QImage& image) {
    if (image.isNull()) return;
    m_latestFrame = image;
    emit frameChanged();
    // Relative units become pixels: a window of (0.25, 0.25, 0.5, 0.5) on a 640x480 frame is cut
    // at x 160, y 120, 320 wide and 240 high.
    const QRect window(qRound(m_scanWindow.x() * image.width()), qRound(m_scanWindow.y() * image.height()),
                       qRound(m_scanWindow.width() * image.width()), qRound(m_scanWindow.height() * image.height()));
    decodeInBackground(image.copy(window));
}

void QrCameraScanner::decodeInBackground(const QImage& image) {
    if (m_decoding) return;  // frames arriving meanwhile are dropped, not queued
    m_decoding = true;
    // As a child of the scanner the watcher dies with it, so a late result reaches nobody.
    auto* watcher = new QFutureWatcher<QStringList>(this);
    connect(watcher, &QFutureWatcher<QStringList>::finished, this, [this, watcher] {
        // Cleared before the texts go out, so a slot that feeds in another frame can start the
        // next decode.
        m_decoding = false;
        const QStringList texts = watcher->result();
        watcher->deleteLater();
        for (const auto& text : texts) emit codeDetected(text);
    });
    // Set after the connect, so a quick decode cannot finish unheard. The lambda holds its own
    // image and calls a static method, so it does not depend on the scanner staying alive.
    watcher->setFuture(QtConcurrent::run([image] { return decode(image); }));
}
#include "moc_qr_camera_scanner.cpp"
