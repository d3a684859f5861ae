#include "features/bluetooth_le/qt/qt_ble_central.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothLocalDevice>
#include <QLowEnergyController>
#include <QLowEnergyDescriptor>
#include <QLowEnergyService>

namespace {
QString uuidText(const QBluetoothUuid& uuid) {
    return uuid.toString(QUuid::WithoutBraces).toLower();
}

BleOutcome<BleDone> done() {
    return BleOutcome<BleDone>::success({});
}
BleOutcome<BleDone> failed(const QString& message) {
    return BleOutcome<BleDone>::failure(BleSetupError::platform(message));
}

// Waits for one of two outcomes of a Qt Bluetooth object: 1 for success, 2
// for its error signal; no time-out of ours (BlueZ has its own).
QCoro::Task<int> outcome(std::shared_ptr<AsyncLatch> latch) {
    co_await AsyncLatch::wait(latch, Clock::system(), -1);
    co_return latch->outcome();
}
}  // namespace

QtBleCentral::QtBleCentral(QObject* parent) : BleCentral(parent) {}

QtBleCentral::~QtBleCentral() {
    for (const auto& link : std::as_const(m_links))
        if (link->controller) link->controller->disconnectFromDevice();
}

// Without BlueZ the list is empty too.
bool QtBleCentral::hasAdapter() const { return !QBluetoothLocalDevice::allDevices().isEmpty(); }

bool QtBleCentral::isAdapterOn() const {
    const auto adapters = QBluetoothLocalDevice::allDevices();
    if (adapters.isEmpty()) return false;
    QBluetoothLocalDevice local(adapters.first().address());
    return local.isValid() && local.hostMode() != QBluetoothLocalDevice::HostPoweredOff;
}

void QtBleCentral::recordDevice(const QBluetoothDeviceInfo& info) {
    if (!(info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration)) return;
    const QString id = info.address().isNull() ? info.deviceUuid().toString(QUuid::WithoutBraces) : info.address().toString();
    if (!m_seen.contains(id)) m_seenOrder.append(id);
    m_seen.insert(id, info);
    if (!info.name().isEmpty()) m_advertisedNames.insert(id, info.name());
    QList<BleScanResult> results;
    for (const QString& seenId : std::as_const(m_seenOrder)) {
        const QBluetoothDeviceInfo& d = m_seen[seenId];
        BleScanResult r;
        r.device = BleDevice{seenId, d.name()};
        r.localName = d.name();
        for (const QBluetoothUuid& u : d.serviceUuids()) r.serviceUuids << uuidText(u);
        for (const QBluetoothUuid& u : d.serviceIds()) r.serviceData.insert(uuidText(u), d.serviceData(u));
        results << r;
    }
    emit scanResults(results);
}

QCoro::Task<BleOutcome<BleDone>> QtBleCentral::startScan(qint64 timeoutMs) {
    // The old scan's late "canceled" must not end the new one.
    if (m_agent) {
        m_agent->disconnect(this);
        m_agent->deleteLater();
    }
    m_seen.clear();
    m_seenOrder.clear();
    m_agent = new QBluetoothDeviceDiscoveryAgent(this);
    if (m_agent->error() != QBluetoothDeviceDiscoveryAgent::NoError) co_return failed(m_agent->errorString());
    m_agent->setLowEnergyDiscoveryTimeout(int(timeoutMs));
    QPointer<QBluetoothDeviceDiscoveryAgent> agent = m_agent;
    connect(agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this, &QtBleCentral::recordDevice);
    connect(agent, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
            [this](const QBluetoothDeviceInfo& info, QBluetoothDeviceInfo::Fields fields) {
                // BlueZ reports every signal-strength change: the list does not show it.
                if (fields == QBluetoothDeviceInfo::Fields(QBluetoothDeviceInfo::Field::RSSI)) return;
                recordDevice(info);
            });
    connect(agent, &QBluetoothDeviceDiscoveryAgent::finished, this, [this] { emit scanningChanged(false); });
    connect(agent, &QBluetoothDeviceDiscoveryAgent::canceled, this, [this] { emit scanningChanged(false); });
    connect(agent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this, [this, agent](QBluetoothDeviceDiscoveryAgent::Error) {
        qCWarning(lcPlatform).noquote() << "[DAC] Bluetooth LE scan failed:" << (agent ? agent->errorString() : QString());
        emit scanFailed(agent ? agent->errorString() : QStringLiteral("Bluetooth LE scan failed"));
    });
    m_agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
    if (m_agent->error() != QBluetoothDeviceDiscoveryAgent::NoError) co_return failed(m_agent->errorString());
    emit scanningChanged(true);
    co_return done();
}

QCoro::Task<> QtBleCentral::stopScan() {
    if (m_agent && m_agent->isActive()) m_agent->stop();
    co_return;
}

bool QtBleCentral::isScanning() const {
    return m_agent && m_agent->isActive();
}

QString QtBleCentral::advertisedName(const QString& deviceId) const {
    return m_advertisedNames.value(deviceId);
}

bool QtBleCentral::isConnected(const QString& deviceId) const {
    const auto link = m_links.value(deviceId);
    return link && link->controller && link->controller->state() != QLowEnergyController::UnconnectedState &&
           link->controller->state() != QLowEnergyController::ConnectingState &&
           link->controller->state() != QLowEnergyController::ClosingState;
}

QCoro::Task<BleOutcome<BleDone>> QtBleCentral::connectDevice(const QString& deviceId) {
    if (!m_seen.contains(deviceId)) co_return failed(QStringLiteral("Unknown Bluetooth LE device: ") + deviceId);
    auto link = m_links.value(deviceId);
    if (!link) {
        link = std::make_shared<Link>();
        m_links.insert(deviceId, link);
    }
    if (!link->controller) {
        link->controller = QLowEnergyController::createCentral(m_seen.value(deviceId), this);
    }
    QPointer<QLowEnergyController> controller = link->controller;
    auto latch = AsyncLatch::create();
    connect(controller, &QLowEnergyController::connected, latch.get(), [l = latch.get()] { l->openWith(1); });
    connect(controller, &QLowEnergyController::errorOccurred, latch.get(), [l = latch.get()] { l->openWith(2); });
    controller->connectToDevice();
    const int result = co_await outcome(latch);
    if (!controller) co_return failed(QStringLiteral("Bluetooth LE link closed"));
    if (result != 1) co_return failed(controller->errorString());
    co_return done();
}

QCoro::Task<BleOutcome<QList<BleGattService>>> QtBleCentral::discoverServices(const QString& deviceId) {
    using R = BleOutcome<QList<BleGattService>>;
    const auto link = m_links.value(deviceId);
    if (!link || !link->controller) co_return R::failure(BleSetupError::platform(QStringLiteral("not connected")));
    QPointer<QLowEnergyController> controller = link->controller;
    auto latch = AsyncLatch::create();
    connect(controller, &QLowEnergyController::discoveryFinished, latch.get(), [l = latch.get()] { l->openWith(1); });
    connect(controller, &QLowEnergyController::errorOccurred, latch.get(), [l = latch.get()] { l->openWith(2); });
    controller->discoverServices();
    if (co_await outcome(latch) != 1 || !controller)
        co_return R::failure(BleSetupError::platform(controller ? controller->errorString() : QStringLiteral("link closed")));

    QList<BleGattService> out;
    for (const QBluetoothUuid& uuid : controller->services()) {
        QLowEnergyService* service = controller->createServiceObject(uuid, controller);
        if (!service) continue;
        const QString serviceUuid = uuidText(uuid);
        link->services.insert(serviceUuid, service);
        connect(service, &QLowEnergyService::characteristicChanged, this,
                [this, deviceId, serviceUuid, weak = std::weak_ptr<Link>(link)](const QLowEnergyCharacteristic& c, const QByteArray& value) {
                    const QString uuid = uuidText(c.uuid());
                    if (const auto l = weak.lock()) l->lastValues.insert(serviceUuid + QLatin1Char('/') + uuid, value);
                    emit characteristicChanged(deviceId, serviceUuid, uuid, value);
                });
        auto details = AsyncLatch::create();
        connect(service, &QLowEnergyService::stateChanged, details.get(), [l = details.get()](QLowEnergyService::ServiceState s) {
            if (s == QLowEnergyService::RemoteServiceDiscovered) l->openWith(1);
        });
        connect(service, &QLowEnergyService::errorOccurred, details.get(), [l = details.get()] { l->openWith(2); });
        service->discoverDetails();
        if (co_await outcome(details) != 1 || !controller)
            co_return R::failure(BleSetupError::platform(QStringLiteral("GATT discovery failed for ") + serviceUuid));
        BleGattService gatt{serviceUuid, {}};
        for (const QLowEnergyCharacteristic& c : service->characteristics()) {
            BleCharacteristic ch{serviceUuid, uuidText(c.uuid())};
            const auto p = c.properties();
            ch.canWrite = p & QLowEnergyCharacteristic::Write;
            ch.canWriteWithoutResponse = p & QLowEnergyCharacteristic::WriteNoResponse;
            ch.canNotify = p & QLowEnergyCharacteristic::Notify;
            ch.canIndicate = p & QLowEnergyCharacteristic::Indicate;
            gatt.characteristics << ch;
        }
        out << gatt;
    }
    co_return R::success(out);
}

QLowEnergyService* QtBleCentral::serviceOf(const QString& deviceId, const QString& serviceUuid) const {
    const auto link = m_links.value(deviceId);
    return link ? link->services.value(serviceUuid).data() : nullptr;
}

QCoro::Task<BleOutcome<BleDone>> QtBleCentral::setNotifyValue(const QString& deviceId, const BleCharacteristic& c, bool enable) {
    QPointer<QLowEnergyService> service = serviceOf(deviceId, c.serviceUuid);
    if (!service) co_return failed(QStringLiteral("Service not found: ") + c.serviceUuid);
    const QLowEnergyCharacteristic ch = service->characteristic(QBluetoothUuid(QUuid::fromString(c.uuid)));
    const QLowEnergyDescriptor cccd =
        ch.descriptor(QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration);
    if (!cccd.isValid()) co_return failed(QStringLiteral("Characteristic does not support notifications"));
    const QByteArray value = !enable ? QByteArray::fromHex("0000")
                             : c.canNotify ? QByteArray::fromHex("0100")
                                           : QByteArray::fromHex("0200");
    auto latch = AsyncLatch::create();
    connect(service, &QLowEnergyService::descriptorWritten, latch.get(), [l = latch.get()] { l->openWith(1); });
    connect(service, &QLowEnergyService::errorOccurred, latch.get(), [l = latch.get()] { l->openWith(2); });
    service->writeDescriptor(cccd, value);
    if (co_await outcome(latch) != 1) co_return failed(QStringLiteral("Enabling notifications failed"));
    co_return done();
}

QCoro::Task<BleOutcome<BleDone>> QtBleCentral::writeWithResponse(const QString& deviceId, const BleCharacteristic& c,
                                                                 const QByteArray& value) {
    QPointer<QLowEnergyService> service = serviceOf(deviceId, c.serviceUuid);
    if (!service) co_return failed(QStringLiteral("Service not found: ") + c.serviceUuid);
    const QLowEnergyCharacteristic ch = service->characteristic(QBluetoothUuid(QUuid::fromString(c.uuid)));
    auto latch = AsyncLatch::create();
    connect(service, &QLowEnergyService::characteristicWritten, latch.get(), [l = latch.get()] { l->openWith(1); });
    connect(service, &QLowEnergyService::errorOccurred, latch.get(), [l = latch.get()] { l->openWith(2); });
    service->writeCharacteristic(ch, value, QLowEnergyService::WriteWithResponse);
    if (co_await outcome(latch) != 1) co_return failed(QStringLiteral("Characteristic write failed"));
    co_return done();
}

QByteArray QtBleCentral::lastValue(const QString& deviceId, const BleCharacteristic& c) const {
    const auto link = m_links.value(deviceId);
    return link ? link->lastValues.value(c.serviceUuid + QLatin1Char('/') + c.uuid) : QByteArray();
}

int QtBleCentral::mtu(const QString& deviceId) const {
    const auto link = m_links.value(deviceId);
    return link && link->controller ? std::max(0, link->controller->mtu()) : 0;
}

QCoro::Task<> QtBleCentral::disconnectDevice(const QString& deviceId) {
    const auto link = m_links.take(deviceId);
    if (!link || !link->controller) co_return;
    QPointer<QLowEnergyController> controller = link->controller;
    if (controller->state() == QLowEnergyController::UnconnectedState) {
        controller->deleteLater();
        co_return;
    }
    auto latch = AsyncLatch::create();
    connect(controller, &QLowEnergyController::disconnected, latch.get(), [l = latch.get()] { l->openWith(1); });
    connect(controller, &QLowEnergyController::errorOccurred, latch.get(), [l = latch.get()] { l->openWith(2); });
    controller->disconnectFromDevice();
    co_await outcome(latch);
    if (controller) controller->deleteLater();
}
