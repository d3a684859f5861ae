#include "platform/qr_camera_scanner.h"
#include "core/log/log_categories.h"
#include "core/common/loaded_library.h"
#include <QCamera>
#include <QFutureWatcher>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtConcurrent/QtConcurrentRun>

QrCameraScanner::QrCameraScanner(QObject* parent) : QObject(parent) {}

QrCameraScanner::~QrCameraScanner() { stop(); }

bool QrCameraScanner::cameraAvailable() { return !QMediaDevices::videoInputs().isEmpty(); }

QStringList QrCameraScanner::decode(const QImage& image) {
    // ZXing is a library of its own, loaded with the first frame to decode.
    static LoadedLibrary reader(QStringLiteral("libVessanyQrScanning.so"));
    using ReadQrCodes = void (*)(const QImage&, QStringList*);
    static const auto read = reinterpret_cast<ReadQrCodes>(reader.resolve("vsnReadQrCodes"));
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
    m_camera = std::make_unique<QCamera>(QMediaDevices::defaultVideoInput());
    m_session = std::make_unique<QMediaCaptureSession>();
    m_sink = std::make_unique<QVideoSink>();
    m_session->setCamera(m_camera.get());
    m_session->setVideoSink(m_sink.get());
    connect(m_sink.get(), &QVideoSink::videoFrameChanged, this, &QrCameraScanner::handleFrame);
    m_camera->start();
    m_running = true;
    emit runningChanged();
}

void QrCameraScanner::stop() {
    if (m_camera) m_camera->stop();
    m_session.reset();
    m_sink.reset();
    m_camera.reset();
    if (m_running) {
        m_running = false;
        emit runningChanged();
    }
}

void QrCameraScanner::toggleTorch() {
    if (!m_camera) return;
    m_torchOn = !m_torchOn;
    m_camera->setTorchMode(m_torchOn ? QCamera::TorchOn : QCamera::TorchOff);
    emit torchChanged();
}

void QrCameraScanner::handleFrame(const QVideoFrame& frame) {
    const QImage image = frame.toImage();
    if (image.isNull()) return;
    m_latestFrame = image;
    emit frameChanged();
    const QRect window(qRound(m_scanWindow.x() * image.width()), qRound(m_scanWindow.y() * image.height()),
                       qRound(m_scanWindow.width() * image.width()), qRound(m_scanWindow.height() * image.height()));
    decodeInBackground(image.copy(window));
}

void QrCameraScanner::decodeInBackground(const QImage& image) {
    if (m_decoding) return;  // frames arriving meanwhile are dropped, not queued
    m_decoding = true;
    auto* watcher = new QFutureWatcher<QStringList>(this);
    connect(watcher, &QFutureWatcher<QStringList>::finished, this, [this, watcher] {
        m_decoding = false;
        const QStringList texts = watcher->result();
        watcher->deleteLater();
        for (const auto& text : texts) emit codeDetected(text);
    });
    watcher->setFuture(QtConcurrent::run([image] { return decode(image); }));
}
