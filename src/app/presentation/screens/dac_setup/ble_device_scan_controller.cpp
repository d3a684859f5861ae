/*
 * Scans for Bluetooth LE devices and gathers those recognised as DACs into rows of id and label.
 * checkAndStartScan() tests the adapter and launches startScan(), which stops an earlier scan,
 * connects the central's signals and starts a new one. Each scan gets a generation number;
 * results, errors and state changes carrying an older number are dropped, and a start that was
 * overtaken gives up when it resumes. An error raises the number as well, so late results of the
 * failed scan are ignored.
 */
#include "presentation/screens/dac_setup/ble_device_scan_controller.h"
#include "core/async/detached_task.h"
#include "data/services/ble/app_logger.h"
#include "data/services/ble/dac_ble_device_identity.h"
#include <QPointer>
#include <QStringList>

namespace {
const QString kTag = QStringLiteral("蓝牙设备搜索");
}  // namespace

BleDeviceScanController::BleDeviceScanController(BleCentral& central, QObject* parent)
    : QObject(parent), m_central(central) {}

BleDeviceScanController::~BleDeviceScanController() {
    // Callbacks are cut before the stop, so nothing the central emits because of it reaches a
    // controller being destroyed.
    ++m_scanGeneration;
    QObject::disconnect(m_resultsConnection);
    QObject::disconnect(m_errorConnection);
    QObject::disconnect(m_scanningConnection);
    // Left while scanning: the central stops; a failure is only worth a warning.
    Async::startDetached(m_central.stopScan(), "stop the DAC scan");
}

QString BleDeviceScanController::rowLabel(const QString& displayName, const QString& id, const QString& unnamedText) {
    if (!displayName.isEmpty()) return displayName;
    return unnamedText + QStringLiteral(" (") + id + QLatin1Char(')');
}

// Labels are worked out at each read, so a name the central learns later shows the next time the
// list is read.
QVariantList BleDeviceScanController::devices() const {
    QVariantList out;
    for (const BleDevice& d : m_devices)
        out << QVariantMap{{"id", d.id},
                           {"label", rowLabel(DacBleDeviceIdentity::displayName(d, m_central.advertisedName(d.id)), d.id,
                                              m_unnamedText)}};
    return out;
}

void BleDeviceScanController::setUnnamedText(const QString& text) {
    if (text == m_unnamedText) return;
    m_unnamedText = text;
    // The rows hold this text in the labels of unnamed devices, so the list has to be read again.
    emit devicesChanged();
}

BleDevice BleDeviceScanController::device(const QString& id) const {
    for (const BleDevice& d : m_devices)
        if (d.id == id) return d;
    // An unknown id gives a default-constructed device, not an error.
    return {};
}

void BleDeviceScanController::setScanning(bool scanning) {
    if (m_scanning == scanning) return;
    m_scanning = scanning;
    emit scanningChanged();
}

void BleDeviceScanController::checkAndStartScan() {
    if (!m_central.hasAdapter()) {
        emit bluetoothUnavailable();
        return;
    }
    if (!m_central.isAdapterOn()) {
        emit bluetoothOff();
        return;
    }
    Async::startDetached(startScan(), "start the DAC scan");
}

QCoro::Task<> BleDeviceScanController::startScan() {
    QPointer<BleDeviceScanController> self(this);
    // A second call while a start is still in progress does nothing. Each later exit with the
    // controller still alive clears the flag, or no scan could start again.
    if (m_isStartingScan) co_return;
    m_isStartingScan = true;
    const int g = ++m_scanGeneration;
    // Set directly, not through setScanning(), so that the lists are already empty when
    // scanningChanged() goes out, and it goes out even if a scan was running.
    m_scanning = true;
    m_devices.clear();
    m_advertisementSummaries.clear();
    emit scanningChanged();
    emit devicesChanged();

    // Dropped before the stop, or the end of the old scan would be taken for news of the new one.
    QObject::disconnect(m_resultsConnection);
    QObject::disconnect(m_errorConnection);
    QObject::disconnect(m_scanningConnection);
    co_await m_central.stopScan();
    if (!self) co_return;
    if (m_scanGeneration != g) {
        m_isStartingScan = false;
        co_return;
    }
    // Results and errors are connected before the scan starts, so that early ones are not missed.
    m_resultsConnection = connect(&m_central, &BleCentral::scanResults, this,
                                  [this, g](const QList<BleScanResult>& results) { receiveScanResults(results, g); });
    m_errorConnection = connect(&m_central, &BleCentral::scanFailed, this,
                                [this, g](const QString& error) { handleScanError(error, g); });
    const auto started = co_await m_central.startScan(kScanTimeoutMs);
    if (!self) co_return;
    if (!started) {
        // Cleared before the error is reported, so a listener to scanFailed() can start again at
        // once.
        m_isStartingScan = false;
        // If the central has already signalled this failure, the generation has moved on and this
        // call is ignored, so the error is reported once.
        handleScanError(started.error().text(), g);
        co_return;
    }
    if (m_scanGeneration != g) {
        m_isStartingScan = false;
        co_return;
    }
    const auto onScanning = [this, g](bool scanning) {
        if (m_scanGeneration != g) return;
        setScanning(scanning);
        if (!scanning)
            AppLogger::info(QStringLiteral("扫描结束：收到 %1 个设备，识别到 %2 个配网设备")
                                .arg(m_advertisementSummaries.size())
                                .arg(m_devices.size()),
                            kTag);
    };
    m_scanningConnection = connect(&m_central, &BleCentral::scanningChanged, this, onScanning);
    // The scan may have ended before the line above connected the signal, so the current state is
    // applied once by hand.
    onScanning(m_central.isScanning());
    m_isStartingScan = false;
}

void BleDeviceScanController::receiveScanResults(const QList<BleScanResult>& results, int generation) {
    if (generation != m_scanGeneration) return;
    bool changed = false;
    for (const BleScanResult& r : results) {
        const QString advertised = m_central.advertisedName(r.device.id);
        const bool match = DacBleDeviceIdentity::matches(r, advertised);
        const QString summary = QStringLiteral("系统名称=%1，广播名称=%2，服务=[%3]，服务数据标识=[%4]，匹配=%5")
                                    .arg(r.device.platformName, r.localName, r.serviceUuids.join(QStringLiteral(", ")),
                                         QStringList(r.serviceData.keys()).join(QStringLiteral(", ")),
                                         match ? QStringLiteral("true") : QStringLiteral("false"));
        // Devices advertise over and over; one is logged again only when its summary differs from
        // the last.
        if (m_advertisementSummaries.value(r.device.id) != summary) {
            m_advertisementSummaries.insert(r.device.id, summary);
            AppLogger::debug(QStringLiteral("发现设备 ") + r.device.id + QStringLiteral("：") + summary, kTag);
        }
        // Keeps one row per id. Matching is tried on each result, so a device not recognised at
        // first can still be added once its name or services arrive.
        const bool listed = std::any_of(m_devices.begin(), m_devices.end(), [&](const BleDevice& d) { return d.id == r.device.id; });
        if (match && !listed) {
            m_devices.append(r.device);
            changed = true;
        }
    }
    // Only a new DAC changes the list; other advertisers are only logged.
    if (changed) emit devicesChanged();
}

void BleDeviceScanController::handleScanError(const QString& error, int generation) {
    if (generation != m_scanGeneration) return;
    // Raised before anything is emitted, so a second error or late results from the same scan are
    // dropped.
    ++m_scanGeneration;
    setScanning(false);
    AppLogger::error(QStringLiteral("蓝牙搜索失败"), kTag, error);
    emit scanFailed(error);
}
#include "moc_ble_device_scan_controller.cpp"
