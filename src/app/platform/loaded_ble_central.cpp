/*
 * Forwards Bluetooth LE calls to a real central that is built on first use, not at construction.
 * The operations go through inner(), which runs the factory once, ties the real central's signals
 * to this object's own, and returns the same pointer from then on. When the factory gives nothing,
 * queries answer false, empty or zero, awaited operations that return an outcome fail with one
 * fixed message, and stopping a scan or disconnecting does nothing.
 */
#include "platform/loaded_ble_central.h"
#include "core/log/log_categories.h"

namespace {
const QString kUnavailable = QStringLiteral("Bluetooth is not available");
// The operations return outcomes of different types, so the shared failure is a template on the
// payload.
template <class T>
BleOutcome<T> unavailable() {
    return BleOutcome<T>::failure(BleSetupError::platform(kUnavailable));
}
}  // namespace

LoadedBleCentral::LoadedBleCentral(Factory make, QObject* parent) : BleCentral(parent), m_make(std::move(make)) {}

LoadedBleCentral::~LoadedBleCentral() = default;

// Const because the const queries need it too, which is why the members it fills are mutable.
BleCentral* LoadedBleCentral::inner() const {
    if (!m_made) {
        // Set before the factory runs, so a failed attempt is not repeated: the warning appears
        // once and later calls return null straight away.
        m_made = true;
        if (m_make) m_inner = m_make();
        if (!m_inner) {
            qCWarning(lcPlatform).noquote() << "[LoadedBleCentral] no Bluetooth LE central";
            return nullptr;
        }
        auto* self = const_cast<LoadedBleCentral*>(this);
        // Signal to signal, so listeners attached to this object before the real central existed
        // still hear it. This happens before the pointer is handed out, so nothing the first call
        // emits is missed.
        connect(m_inner.get(), &BleCentral::characteristicChanged, self, &BleCentral::characteristicChanged);
        connect(m_inner.get(), &BleCentral::scanResults, self, &BleCentral::scanResults);
        connect(m_inner.get(), &BleCentral::scanningChanged, self, &BleCentral::scanningChanged);
        connect(m_inner.get(), &BleCentral::scanFailed, self, &BleCentral::scanFailed);
    }
    return m_inner.get();
}

// Even this plain query builds the central if nothing has yet.
bool LoadedBleCentral::isAdapterOn() const { return inner() && inner()->isAdapterOn(); }
bool LoadedBleCentral::hasAdapter() const { return inner() && inner()->hasAdapter(); }

QCoro::Task<BleOutcome<BleDone>> LoadedBleCentral::startScan(qint64 timeoutMs) {
    if (!inner()) co_return unavailable<BleDone>();
    co_return co_await inner()->startScan(timeoutMs);
}

QCoro::Task<> LoadedBleCentral::stopScan() {
    if (inner()) co_await inner()->stopScan();
}

bool LoadedBleCentral::isScanning() const { return inner() && inner()->isScanning(); }

QString LoadedBleCentral::advertisedName(const QString& deviceId) const {
    return inner() ? inner()->advertisedName(deviceId) : QString();
}

bool LoadedBleCentral::isConnected(const QString& deviceId) const { return inner() && inner()->isConnected(deviceId); }

QCoro::Task<BleOutcome<BleDone>> LoadedBleCentral::connectDevice(const QString& deviceId) {
    if (!inner()) co_return unavailable<BleDone>();
    co_return co_await inner()->connectDevice(deviceId);
}

QCoro::Task<BleOutcome<QList<BleGattService>>> LoadedBleCentral::discoverServices(const QString& deviceId) {
    if (!inner()) co_return unavailable<QList<BleGattService>>();
    co_return co_await inner()->discoverServices(deviceId);
}

QCoro::Task<BleOutcome<BleDone>> LoadedBleCentral::setNotifyValue(const QString& deviceId, const BleCharacteristic& c,
                                                                 bool enable) {
    if (!inner()) co_return unavailable<BleDone>();
    co_return co_await inner()->setNotifyValue(deviceId, c, enable);
}

QCoro::Task<BleOutcome<BleDone>> LoadedBleCentral::writeWithResponse(const QString& deviceId, const BleCharacteristic& c,
                                                                    const QByteArray& value) {
    if (!inner()) co_return unavailable<BleDone>();
    co_return co_await inner()->writeWithResponse(deviceId, c, value);
}

QByteArray LoadedBleCentral::lastValue(const QString& deviceId, const BleCharacteristic& c) const {
    return inner() ? inner()->lastValue(deviceId, c) : QByteArray();
}

// Zero means there is no central to ask.
int LoadedBleCentral::mtu(const QString& deviceId) const { return inner() ? inner()->mtu(deviceId) : 0; }

QCoro::Task<> LoadedBleCentral::disconnectDevice(const QString& deviceId) {
    if (inner()) co_await inner()->disconnectDevice(deviceId);
}
#include "moc_loaded_ble_central.cpp"
