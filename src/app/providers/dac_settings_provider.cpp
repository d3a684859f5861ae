#include "providers/dac_settings_provider.h"
#include "core/common/text_limits.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "data/services/dac/dac_net_remote_client.h"
#include "providers/dac_device_provider.h"
#include <QHostAddress>
#include <QPointer>
#include <QRegularExpression>
#include <algorithm>

namespace {
const QString kDacSettingsTag = QStringLiteral("[DacSettingsProvider] ");

std::optional<qint64> dacSettingsInteger(const QVariant& v) {
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return v.isValid() && ok ? std::optional(n) : std::nullopt;
}

QString dacSettingsText(const QVariant& v) {
    const QString text = v.isValid() ? v.toString().trimmed() : QString();
    return text.isEmpty() ? DacSettingsState::kUnknown : text;
}
}  // namespace

DacSettingsState DacSettingsState::initial(const QString& deviceName, const QString& modelName) {
    DacSettingsState s;
    s.deviceName = deviceName.trimmed().isEmpty() ? kDefaultModelName : deviceName.trimmed();
    s.modelName = modelName.trimmed().isEmpty() ? kDefaultModelName : modelName.trimmed();
    return s;
}

DacFirmwareUpdateState DacFirmwareUpdateInfo::stateOf(qint64 value) {
    switch (value) {
    case 0: return DacFirmwareUpdateState::idle;
    case 1: return DacFirmwareUpdateState::checking;
    case 2: return DacFirmwareUpdateState::updateAvailable;
    case 3: return DacFirmwareUpdateState::upToDate;
    case 4: return DacFirmwareUpdateState::checkFailed;
    default: return DacFirmwareUpdateState::unknown;
    }
}

DacSettingsProvider::DacSettingsProvider(DacDeviceProvider& dacs, Clock& clock, QObject* parent)
    : QObject(parent), m_dacs(dacs), m_clock(clock) {}

DacSettingsProvider::~DacSettingsProvider() { dispose(); }

void DacSettingsProvider::dispose() {
    m_disposed = true;
    ++m_generation;
}

void DacSettingsProvider::notify() {
    if (!m_disposed) emit changed();
}

QString DacSettingsProvider::cleanAlias(const QString& name) {
    QString kept;
    for (const QChar c : name)
        if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format) kept.append(c);
    return TextLimits::cutWhole(kept.trimmed(), kAliasMaxLength).trimmed();
}

QString DacSettingsProvider::firmwareText(const QString& reported) {
    const QString v = reported.trimmed();
    if (v.isEmpty()) return DacSettingsState::kUnknown;
    return v.startsWith(u'v', Qt::CaseInsensitive) ? v : QStringLiteral("V") + v;
}

QString DacSettingsProvider::signalText(std::optional<qint64> strength) {
    if (!strength) return DacSettingsState::kUnknown;
    if (*strength >= 80) return QStringLiteral("非常好");
    if (*strength >= 60) return QStringLiteral("好");
    if (*strength >= 40) return QStringLiteral("一般");
    return QStringLiteral("弱");
}

QString DacSettingsProvider::ipText(const QVariant& reported) {
    // The DAC reports its IPv4 address as one 32-bit number.
    if (const std::optional<qint64> n = dacSettingsInteger(reported); n && *n > 0 && *n <= 0xFFFFFFFFLL)
        return QHostAddress(quint32(*n)).toString();
    return dacSettingsText(reported);
}

QString DacSettingsProvider::ssidText(const QString& reported) {
    const QString text = reported.trimmed();
    if (text.isEmpty()) return DacSettingsState::kUnknown;
    // Some firmware sends the name as hexadecimal bytes.
    static const QRegularExpression kHex(QStringLiteral("^(?:[0-9A-Fa-f]{2})+$"));
    if (text.size() >= 4 && kHex.match(text).hasMatch()) {
        const QString decoded = QString::fromUtf8(QByteArray::fromHex(text.toLatin1()));
        if (!decoded.isEmpty() && !decoded.contains(QChar::ReplacementCharacter)) return decoded;
    }
    return text;
}

QCoro::Task<> DacSettingsProvider::load(ServiceInfo device) {
    const quint64 generation = ++m_generation;
    QPointer<DacSettingsProvider> self(this);
    m_device = device;
    m_lastFirmware.reset();
    m_checkingFirmware = false;
    m_startingFirmware = false;
    const QString storedName = device.attributes.value(QStringLiteral("dacDisplayAlias"), device.name);
    m_state = DacSettingsState::initial(storedName, device.model.value_or(QString()));
    m_state.isLoading = true;
    notify();

    const auto target = m_dacs.resolveNetRemoteTarget(device);
    if (!target) {
        m_state.isLoading = false;
        m_state.errorMessage = target.error().message;
        notify();
        co_return;
    }
    const QStringList nodes{kFirmwareNode, kModelNode,          kSsidNode,         kIpNode,
                            kMacNode,      kRssiNode,           kBluetoothEnableNode, kBluetoothStateNode,
                            kBluetoothDiscoverableNode};
    const auto values = co_await m_dacs.netRemoteClient().getMultiple(target->fsapiPath, target->host, nodes, target->port,
                                                                     target->scheme);
    if (!self || !current(generation)) co_return;
    m_state.isLoading = false;
    if (!values) {
        m_state.errorMessage = values.error().message;
        qCWarning(lcUi).noquote() << kDacSettingsTag + QStringLiteral("读取DAC设置失败: ") + values.error().message;
        notify();
        co_return;
    }
    const auto at = [&](int i) { return values->value(i); };
    DacSettingsState next = m_state;
    next.errorMessage.reset();
    next.firmwareVersion = firmwareText(at(0).toString());
    if (const QString model = at(1).toString().trimmed(); !model.isEmpty()) next.modelName = model;
    next.wifiName = ssidText(at(2).toString());
    next.ipAddress = ipText(at(3));
    next.macAddress = dacSettingsText(at(4));
    next.signalStrength = signalText(dacSettingsInteger(at(5)));
    next.networkStatus = !at(3).isValid() ? DacSettingsState::kUnknown
                         : next.ipAddress != DacSettingsState::kUnknown ? QStringLiteral("WiFi连接")
                                                                        : QStringLiteral("未连接");
    const std::optional<qint64> btEnabled = dacSettingsInteger(at(6));
    const std::optional<qint64> btState = dacSettingsInteger(at(7));
    const std::optional<qint64> btDiscoverable = dacSettingsInteger(at(8));
    next.bluetoothEnabled = btEnabled.value_or(1) != 0;
    next.bluetoothConnected = btState == 2;
    next.bluetoothConnectionStatus = !btState ? DacSettingsState::kUnknown
                                     : *btState == 2 ? QStringLiteral("已连接")
                                     : *btState == 1 ? QStringLiteral("连接中")
                                                     : QStringLiteral("未连接");
    next.bluetoothStatus = next.bluetoothConnected      ? QStringLiteral("已连接")
                           : !next.bluetoothEnabled     ? QStringLiteral("未开启")
                           : btDiscoverable.value_or(0) ? QStringLiteral("可发现")
                                                        : QStringLiteral("已开启");
    const auto record = m_dacs.stateStore().findConfiguredDeviceInfo(device);
    if (record && *record)
        next.bluetoothName = DacDeviceStateStore::textValue(**record, QStringLiteral("bluetoothName")).value_or(DacSettingsState::kUnknown);
    m_state = next;
    notify();
}

QCoro::Task<bool> DacSettingsProvider::rename(QString name) {
    const QString alias = cleanAlias(name);
    if (!m_device || alias.isEmpty() || m_state.isSavingName) co_return false;
    m_state.isSavingName = true;
    m_state.errorMessage.reset();
    notify();
    // Only the app's own records change: a store write, no wait.
    const auto saved = m_dacs.stateStore().saveDisplayAlias(*m_device, alias);
    m_state.isSavingName = false;
    if (!saved) {
        m_state.errorMessage = saved.error();
        notify();
        co_return false;
    }
    m_device = *saved;
    m_state.deviceName = alias;
    notify();
    co_return true;
}

QCoro::Task<std::optional<DacFirmwareUpdateInfo>> DacSettingsProvider::checkFirmwareUpdate() {
    if (!m_device || m_checkingFirmware) co_return std::nullopt;
    const quint64 generation = m_generation;
    QPointer<DacSettingsProvider> self(this);
    m_checkingFirmware = true;
    m_state.errorMessage.reset();
    notify();
    const auto finish = [&](std::optional<DacFirmwareUpdateInfo> result, const QString& error) {
        m_checkingFirmware = false;
        if (!result) m_state.errorMessage = error;
        else m_lastFirmware = result;
        notify();
        return result;
    };
    const auto target = m_dacs.resolveNetRemoteTarget(*m_device);
    if (!target) co_return finish(std::nullopt, target.error().message);
    const DacNetRemoteClient& client = m_dacs.netRemoteClient();
    const auto asked = co_await client.set(target->fsapiPath, target->host, kIsuControl, target->port, target->scheme, 2);
    if (!self || !current(generation)) co_return std::nullopt;
    if (!asked) co_return finish(std::nullopt, asked.error().message);
    if (!*asked) co_return finish(std::nullopt, QStringLiteral("设备固件更新接口不可用"));
    const QStringList nodes{kIsuState, kIsuVersion, kIsuSummary, kIsuProgress, kIsuMandatory};
    for (qint64 waited = 0;; waited += kFirmwarePollMs) {
        const auto values = co_await client.getMultiple(target->fsapiPath, target->host, nodes, target->port, target->scheme);
        if (!self || !current(generation)) co_return std::nullopt;
        if (!values) co_return finish(std::nullopt, values.error().message);
        DacFirmwareUpdateInfo info;
        info.state = DacFirmwareUpdateInfo::stateOf(dacSettingsInteger(values->value(0)).value_or(-1));
        const auto optionalText = [](const QVariant& v) {
            const QString t = v.isValid() ? v.toString().trimmed() : QString();
            return t.isEmpty() ? std::nullopt : std::optional(t);
        };
        info.version = optionalText(values->value(1));
        info.summary = optionalText(values->value(2));
        info.progress = int(std::clamp<qint64>(dacSettingsInteger(values->value(3)).value_or(0), 0, 100));
        info.mandatory = dacSettingsInteger(values->value(4)) == 1;
        if (info.state == DacFirmwareUpdateState::updateAvailable || info.state == DacFirmwareUpdateState::upToDate
            || info.state == DacFirmwareUpdateState::checkFailed)
            co_return finish(info, {});
        if (waited + kFirmwarePollMs > kFirmwareCheckLimitMs)
            co_return finish(std::nullopt, QStringLiteral("设备固件检查超时"));
        co_await m_clock.sleep(kFirmwarePollMs);
        if (!self || !current(generation)) co_return std::nullopt;
    }
}

QCoro::Task<bool> DacSettingsProvider::startFirmwareUpdate() {
    if (!m_device || m_startingFirmware || !m_lastFirmware || m_lastFirmware->state != DacFirmwareUpdateState::updateAvailable)
        co_return false;
    const quint64 generation = m_generation;
    QPointer<DacSettingsProvider> self(this);
    m_startingFirmware = true;
    m_state.errorMessage.reset();
    notify();
    const auto target = m_dacs.resolveNetRemoteTarget(*m_device);
    bool ok = false;
    if (!target) {
        m_state.errorMessage = target.error().message;
    } else {
        const auto started = co_await m_dacs.netRemoteClient().set(target->fsapiPath, target->host, kIsuControl, target->port,
                                                                   target->scheme, 1);
        if (!self || !current(generation)) co_return false;
        ok = started.ok() && *started;
        if (!ok) m_state.errorMessage = started ? QStringLiteral("启动设备固件升级失败") : started.error().message;
    }
    m_startingFirmware = false;
    notify();
    co_return ok;
}
