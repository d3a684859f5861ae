/*
 * Runs the connection to one device on top of a BleCentral: connect fills the characteristic
 * tables, and notifications and writes look up their target there, so both fail until it has
 * succeeded. A generation counter, raised by connect and disconnect, lets suspended work notice
 * that its connection is out of date. Writes form a queue of latches, each frame waiting for the
 * one before it.
 */
#include "data/services/ble/ble_service.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include <QPointer>
#include <algorithm>

namespace {
const QString kCancelled = QStringLiteral("蓝牙连接流程已取消");
const QString kWriteCancelled = QStringLiteral("蓝牙连接已变化，取消未完成的写入");
}  // namespace

// The central is held by reference and must outlive this object.
BleService::BleService(BleCentral& central, BleDevice device, QObject* parent)
    : QObject(parent), m_central(central), m_device(std::move(device)), m_writeTail(AsyncLatch::create()) {
    // The tail starts open, so the first write has nothing to wait for.
    m_writeTail->open();
    QObject::connect(&m_central, &BleCentral::characteristicChanged, this,
                     [this](const QString& id, const QString& service, const QString& uuid, const QByteArray& value) {
                         // The central reports changes for all devices and characteristics; only
                         // this device's set-up notifications pass.
                         if (id == m_device.id && service == kSetupServiceUuid && uuid == kNotifyUuid)
                             emit valueChanged(value);
                     });
}

BleService::~BleService() = default;

// Three bytes of the MTU go to the ATT header, and 512 is the longest attribute value. An MTU of
// 247 gives 244, 517 gives 512, and 0 falls back to the BLE minimum of 23 and gives 20.
int BleService::pieceSize(int mtu) {
    const int effective = mtu > 0 ? mtu : 23;
    return std::clamp(effective - 3, 1, 512);
}

QCoro::Task<BleOutcome<BleDone>> BleService::connect() {
    using R = BleOutcome<BleDone>;
    QPointer<BleService> self(this);
    // A newer connect or a disconnect raises the counter again, which makes this attempt give up
    // after its next await.
    const int g = ++m_generation;
    if (!m_central.isConnected(m_device.id)) {
        const auto connected = co_await m_central.connectDevice(m_device.id);
        if (!self || m_generation != g) co_return R::failure(BleSetupError::state(kCancelled));
        if (!connected) co_return connected;
    }
    const auto services = co_await m_central.discoverServices(m_device.id);
    if (!self || m_generation != g) co_return R::failure(BleSetupError::state(kCancelled));
    if (!services) co_return R::failure(services.error());
    // The old tables are replaced only after discovery succeeded, with no await in between, so no
    // caller sees them half filled.
    m_services.clear();
    m_characteristics.clear();
    for (const BleGattService& s : *services) {
        m_services.insert(s.uuid, s);
        // The key must have the same service/characteristic form as notifyKey and writeKey.
        for (const BleCharacteristic& c : s.characteristics) m_characteristics.insert(s.uuid + QLatin1Char('/') + c.uuid, c);
    }
    co_return R::success({});
}

BleOutcome<BleCharacteristic> BleService::characteristic(const QString& key) const {
    if (auto it = m_characteristics.constFind(key); it != m_characteristics.constEnd())
        return BleOutcome<BleCharacteristic>::success(*it);
    return BleOutcome<BleCharacteristic>::failure(BleSetupError::platform(QStringLiteral("Characteristic not found: ") + key));
}

QCoro::Task<BleOutcome<BleDone>> BleService::enableNotification() {
    using R = BleOutcome<BleDone>;
    const auto c = characteristic(notifyKey());
    if (!c) co_return R::failure(c.error());
    if (!c->canNotify && !c->canIndicate)
        co_return R::failure(BleSetupError::platform(QStringLiteral("Characteristic does not support notifications")));
    co_return co_await m_central.setNotifyValue(m_device.id, *c, true);
}

BleOutcome<QByteArray> BleService::onCharacteristicChanged() const {
    const auto c = characteristic(notifyKey());
    if (!c) return BleOutcome<QByteArray>::failure(c.error());
    return BleOutcome<QByteArray>::success(m_central.lastValue(m_device.id, *c));
}

QCoro::Task<BleOutcome<BleDone>> BleService::write(QByteArray bytes) {
    using R = BleOutcome<BleDone>;
    const auto c = characteristic(writeKey());
    if (!c) co_return R::failure(c.error());
    if (!c->canWrite && !c->canWriteWithoutResponse)
        co_return R::failure(BleSetupError::platform(QStringLiteral("Characteristic is not writable")));
    // Taken before queueing, so a frame that waited through a disconnect or reconnect is refused
    // instead of going out on the new connection.
    const int g = m_generation;
    // Frames go out strictly in call order; a failed frame does not hold up the next.
    const auto previous = m_writeTail;
    const auto done = AsyncLatch::create();
    // The swap comes before the first suspension, so a second call lines up behind this frame.
    m_writeTail = done;
    QPointer<BleService> self(this);
    co_await AsyncLatch::wait(previous, Clock::system(), -1);
    if (!self) co_return R::failure(BleSetupError::state(kWriteCancelled));
    const auto result = co_await writeInChunks(*c, bytes, g);
    // Opened on failure too, or later frames would wait on it. Only locals are used here, as the
    // service may have been destroyed during the write.
    done->open();
    co_return result;
}

BleOutcome<BleDone> BleService::checkWriteConnection(int generation) const {
    if (generation != m_generation || !m_central.isConnected(m_device.id))
        return BleOutcome<BleDone>::failure(BleSetupError::state(kWriteCancelled));
    return BleOutcome<BleDone>::success({});
}

QCoro::Task<BleOutcome<BleDone>> BleService::writeInChunks(BleCharacteristic c, QByteArray bytes, int generation) {
    QPointer<BleService> self(this);
    qsizetype offset = 0;
    while (offset < bytes.size()) {
        if (!self) co_return BleOutcome<BleDone>::failure(BleSetupError::state(kWriteCancelled));
        // Checked before every piece, so a lost link stops a frame midway; pieces already written
        // are not taken back.
        if (auto check = checkWriteConnection(generation); !check) co_return check;
        // Read again for each piece because the MTU can change. With none known, 45 bytes go out
        // as 20, 20 and 5.
        const int size = pieceSize(m_central.mtu(m_device.id));
        const QByteArray piece = bytes.mid(offset, size);
        const auto written = co_await m_central.writeWithResponse(m_device.id, c, piece);
        if (!written) co_return written;
        offset += piece.size();
    }
    co_return BleOutcome<BleDone>::success({});
}

QCoro::Task<> BleService::disconnect() {
    // Raised before the await, so pending connects and writes are already out of date while the
    // link is closing.
    ++m_generation;
    m_services.clear();
    m_characteristics.clear();
    co_await m_central.disconnectDevice(m_device.id);
}
#include "moc_ble_service.cpp"
