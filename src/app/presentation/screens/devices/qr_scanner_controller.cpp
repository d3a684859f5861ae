/*
 * Takes a scanned code from the camera to a connection attempt. foundBarcode() is the entry point:
 * it either ignores the code, shows an error, or fills m_info for the info dialog, from which
 * connectFromInfo() hands a device to the connect flow. m_processing is the latch that drops
 * further detections meanwhile; cancelling, retrying, resuming or a failed connection releases it.
 * Restarts after those dialogs go through checkPermissionAndStartScan(), so the camera is checked
 * again.
 */
#include "presentation/screens/devices/qr_scanner_controller.h"
#include "app_localizations.h"
#include "core/log/log_categories.h"
#include "platform/qr_camera_scanner.h"
#include "presentation/screens/devices/device_connect_flow.h"
#include "presentation/screens/devices/devices_services.h"

QrScannerController::QrScannerController(QObject* parent)
    : QObject(parent), m_cameraCheck(&QrCameraScanner::cameraAvailable), m_scanner(new QrCameraScanner(this)),
      m_connectFlow(new DeviceConnectFlow(this)) {
    m_connectFlow->setCancelReasons(QStringLiteral("qr_connecting_dialog_dismissed"), QStringLiteral("qr_scanner_disposed"));
    connect(m_scanner, &QrCameraScanner::codeDetected, this, &QrScannerController::foundBarcode);
    // An abandoned connection goes straight back to scanning, unlike a failed one.
    connect(m_connectFlow, &DeviceConnectFlow::abandoned, this, &QrScannerController::resumeScanning);
    connect(m_connectFlow, &DeviceConnectFlow::failed, this, [this] {
        m_processing = false;  // the scanner stays stopped until a retry or a resume
        emit stateChanged();
    });
}

DevicesServices* QrScannerController::services() const { return m_services; }

void QrScannerController::setServices(DevicesServices* services) {
    if (services == m_services) return;
    m_services = services;
    // The flow uses the same services and also supplies this controller's texts, so it is updated
    // before the signal.
    m_connectFlow->setServices(services);
    emit servicesChanged();
}

QrScannerController::~QrScannerController() {
    m_connectFlow->disposePage();
    m_scanner->stop();
}

QString QrScannerController::infoName() const {
    if (!m_info) return {};
    // Only a code without a name gets the localized placeholder; connectFromInfo() also uses this
    // text as the device name.
    return m_info->name ? *m_info->name : m_connectFlow->catalogue().unknownDevice();
}

void QrScannerController::checkPermissionAndStartScan() {
    // An unset check counts as no camera.
    const bool available = m_cameraCheck && m_cameraCheck();
    m_permission = available ? Permission::Granted : Permission::Restricted;
    qCInfo(lcUi).noquote() << "[QrScannerPermission] initialStatus=" + QString(available ? "granted" : "restricted");
    emit stateChanged();
    if (available) m_scanner->start();
    else m_scanner->stop();
}

void QrScannerController::foundBarcode(const QString& text) {
    // Detections can keep arriving while a code is being handled; they are dropped here.
    if (m_processing) return;
    qCInfo(lcUi).noquote() << "[QrScanner] 扫描到二维码: " + text;
    m_processing = true;
    const auto reading = QrPairingCode::read(text);
    switch (reading.kind) {
    case QrPairingCode::Kind::ignored:
        // A foreign code releases the latch at once and the scanner keeps running, so the next
        // code can be read without any user action.
        m_processing = false;
        emit stateChanged();
        emit hapticTap();
        return;
    case QrPairingCode::Kind::unreadable:
        qCWarning(lcUi).noquote() << "[QrScanner] 解析二维码异常: " + reading.error;
        // m_processing stays true while the error is shown, until retryAfterError() clears both.
        m_scanner->stop();
        m_error = m_connectFlow->catalogue().parseQRCodeFailed(reading.error);
        emit stateChanged();
        return;
    case QrPairingCode::Kind::device:
        m_scanner->stop();
        // Having m_info set is what marks the info dialog as open; the latch stays held through
        // the dialog and the connection attempt.
        m_info = reading.code;
        emit stateChanged();
        return;
    }
}

void QrScannerController::cancelInfo() {
    m_info.reset();
    m_processing = false;
    emit stateChanged();
    checkPermissionAndStartScan();
}

void QrScannerController::connectFromInfo() {
    if (!m_info) return;
    if (m_connectFlow->busy()) {
        m_connectFlow->toast(m_connectFlow->catalogue().connectingInProgress());
        return;  // the info dialog stays open
    }
    ServiceInfo device;
    device.address = m_info->ip;
    device.hostName = m_info->ip;
    // Has to be read before m_info is reset below, since infoName() is empty without it.
    device.name = infoName();
    device.port = ServiceInfo::kDefaultHttpPort;
    device.type = QStringLiteral("_vsnctrl._tcp");
    if (!m_info->deviceModel.isEmpty()) device.model = m_info->deviceModel;
    device.isOnline = true;
    // Cleared before the connection starts, so the info dialog is gone when the flow takes over.
    m_info.reset();
    emit stateChanged();
    m_connectFlow->connectToDevice(device);
}

void QrScannerController::retryAfterError() {
    m_error.clear();
    m_processing = false;
    emit stateChanged();
    checkPermissionAndStartScan();
}

void QrScannerController::resumeScanning() {
    m_processing = false;
    emit stateChanged();
    checkPermissionAndStartScan();
}

// Leaves m_permission alone, so appResumed() can restart the scanner without a new camera check.
void QrScannerController::appHidden() { m_scanner->stop(); }

void QrScannerController::appResumed() {
    // The camera stays off while the info dialog or the connect dialog is open.
    if (m_permission == Permission::Granted && !m_info && !m_connectFlow->dialogOpen()) m_scanner->start();
}
#include "moc_qr_scanner_controller.cpp"
