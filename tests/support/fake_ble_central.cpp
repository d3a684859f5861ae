/*
 * Answers a BLE client's calls from a table of peripherals keyed by device id, whose flags and
 * error texts decide each outcome. A written piece is logged, waits on a latch and then reaches
 * the peripheral's receiver; values travel back through notify(), which stores them and emits the
 * change signal. Scans end through a timer made by the injected clock, so a scan's length follows
 * that clock.
 */
#include "fake_ble_central.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "data/services/ble/ble_service.h"
#include <QPointer>
#include <QTimer>

FakeBleCentral::FakeBleCentral(Clock& clock, QObject* parent) : BleCentral(parent), m_clock(clock) {}
FakeBleCentral::~FakeBleCentral() = default;

QList<BleGattService> FakeBleCentral::setupServices(bool withWrite, bool notify, bool indicate) {
    BleGattService setup{BleService::kSetupServiceUuid, {}};
    BleCharacteristic n{BleService::kSetupServiceUuid, BleService::kNotifyUuid};
    n.canNotify = notify;
    n.canIndicate = indicate;
    setup.characteristics.append(n);
    if (withWrite) {
        BleCharacteristic w{BleService::kSetupServiceUuid, BleService::kWriteUuid};
        w.canWrite = true;
        setup.characteristics.append(w);
    }
    // The generic service comes first in the returned list, so a reader has to find the set-up
    // service by its UUID and not by position.
    BleGattService generic{QStringLiteral("00001800-0000-1000-8000-00805f9b34fb"), {}};
    return {generic, setup};
}

// Registering an id again replaces its entry. The returned reference outlasts later insertions,
// because the table holds shared pointers and a rehash moves only those. The advertisement gets
// its own copy of the device, so changing `device` later does not change it.
FakeBleCentral::Peripheral& FakeBleCentral::addPeripheral(const QString& id, const QString& platformName) {
    auto p = std::make_shared<Peripheral>();
    p->device = BleDevice{id, platformName};
    p->services = setupServices();
    p->advertisement.device = p->device;
    m_peripherals.insert(id, p);
    return *p;
}

void FakeBleCentral::ackNextWrite() {
    if (m_held.isEmpty()) return;
    // Opens the oldest held write first, and takes it off the list beforehand, so whoever resumes
    // already sees it gone from heldWrites().
    m_held.takeFirst()->open();
}

void FakeBleCentral::notify(const QString& deviceId, const QByteArray& value) {
    // Stored before the signal, so a slot that calls lastValue() reads the new value.
    m_lastValues.insert(deviceId, value);
    emit characteristicChanged(deviceId, BleService::kSetupServiceUuid, BleService::kNotifyUuid, value);
}

// Emits the whole accumulated list each time, a known id being replaced in place: advertising A, B
// and then a newer A emits [A], [A, B] and [newer A, B].
void FakeBleCentral::advertise(const BleScanResult& result) {
    bool replaced = false;
    for (BleScanResult& seen : m_scanSeen)
        if (seen.device.id == result.device.id) {
            seen = result;
            replaced = true;
        }
    if (!replaced) m_scanSeen.append(result);
    emit scanResults(m_scanSeen);
}

void FakeBleCentral::setScanning(bool scanning) {
    // Only a real change is signalled, so stopping a scan that has already timed out emits nothing
    // more.
    if (m_scanning == scanning) return;
    m_scanning = scanning;
    emit scanningChanged(scanning);
}

QCoro::Task<BleOutcome<BleDone>> FakeBleCentral::startScan(qint64 timeoutMs) {
    ++m_scanStarts;
    // A scripted failure is still counted as a start, but leaves the earlier results and a running
    // scan's timer as they were.
    if (!startScanError.isEmpty()) co_return BleOutcome<BleDone>::failure(BleSetupError::platform(startScanError));
    m_scanSeen.clear();
    // Replacing the pointer destroys the previous scan's timer, so an old timeout cannot end the
    // new scan.
    m_scanTimer = m_clock.createTimer(this);
    m_scanTimer->setSingleShot(true);
    connect(m_scanTimer.get(), &ClockTimer::timeout, this, [this] { setScanning(false); });
    m_scanTimer->start(timeoutMs);
    setScanning(true);
    co_return BleOutcome<BleDone>::success({});
}

QCoro::Task<> FakeBleCentral::stopScan() {
    if (m_scanTimer) m_scanTimer->stop();
    setScanning(false);
    co_return;
}

QString FakeBleCentral::advertisedName(const QString& deviceId) const {
    const auto p = m_peripherals.value(deviceId);
    return p ? p->advertisedName : QString();
}

bool FakeBleCentral::isConnected(const QString& deviceId) const {
    const auto p = m_peripherals.value(deviceId);
    return p && p->connected;
}

QCoro::Task<BleOutcome<BleDone>> FakeBleCentral::connectDevice(const QString& deviceId) {
    ++m_connectCalls;
    const auto p = m_peripherals.value(deviceId);
    if (!p) co_return BleOutcome<BleDone>::failure(BleSetupError::platform(QStringLiteral("no such device")));
    if (!p->connectError.isEmpty()) co_return BleOutcome<BleDone>::failure(BleSetupError::platform(p->connectError));
    p->connected = true;
    co_return BleOutcome<BleDone>::success({});
}

QCoro::Task<BleOutcome<QList<BleGattService>>> FakeBleCentral::discoverServices(const QString& deviceId) {
    const auto p = m_peripherals.value(deviceId);
    if (!p || !p->connected)
        co_return BleOutcome<QList<BleGattService>>::failure(BleSetupError::platform(QStringLiteral("not connected")));
    co_return BleOutcome<QList<BleGattService>>::success(p->services);
}

// Succeeds for any id, connected or not; only the on or off flag is recorded, in call order.
QCoro::Task<BleOutcome<BleDone>> FakeBleCentral::setNotifyValue(const QString&, const BleCharacteristic&, bool enable) {
    m_notifySubscriptions.append(enable);
    co_return BleOutcome<BleDone>::success({});
}

QCoro::Task<BleOutcome<BleDone>> FakeBleCentral::writeWithResponse(const QString& deviceId, const BleCharacteristic& c,
                                                                   const QByteArray& value) {
    // A shared pointer of its own keeps the peripheral alive while the write is suspended below,
    // even if its table entry is replaced.
    const auto p = m_peripherals.value(deviceId);
    if (!p || !p->connected) co_return BleOutcome<BleDone>::failure(BleSetupError::platform(QStringLiteral("not connected")));
    // Logged before the scripted error is checked, so writes() also holds pieces that failed,
    // though not those refused for lack of a connection.
    m_writes.append({deviceId, c.uuid, value});
    if (!p->writeError.isEmpty()) co_return BleOutcome<BleDone>::failure(BleSetupError::platform(p->writeError));
    auto ack = AsyncLatch::create();
    // The hold flag is read once per write: clearing it later does not release pieces already
    // held, which still need ackNextWrite(). Without a hold the acknowledgement comes from the
    // event loop, never within this call.
    if (m_holdWrites) m_held.append(ack);
    else QTimer::singleShot(0, ack.get(), [raw = ack.get()] { raw->open(); });
    co_await AsyncLatch::wait(ack, m_clock, -1);
    // The peripheral sees the piece once it is acknowledged; it may answer at once.
    if (p->receive) p->receive(value);
    co_return BleOutcome<BleDone>::success({});
}

QByteArray FakeBleCentral::lastValue(const QString& deviceId, const BleCharacteristic&) const {
    return m_lastValues.value(deviceId);
}

int FakeBleCentral::mtu(const QString& deviceId) const {
    const auto p = m_peripherals.value(deviceId);
    return p ? p->mtu : 0;
}

QCoro::Task<> FakeBleCentral::disconnectDevice(const QString& deviceId) {
    if (const auto p = m_peripherals.value(deviceId)) p->connected = false;
    co_return;
}
#include "moc_fake_ble_central.cpp"
