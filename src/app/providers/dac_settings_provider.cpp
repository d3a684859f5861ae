/*
 * Reads a DAC's settings over its network remote interface, together with the app's stored record
 * and the discovered service info, and turns them into display text in one DacSettingsState.
 * load() selects the device that rename() and the firmware calls work on, so those return at once
 * until it has run. m_state and m_generation are shared by the coroutines: load() and dispose()
 * raise the generation, and a coroutine that resumes with an older number leaves without touching
 * the state. A firmware update can only be started after a check has left an available update in
 * m_lastFirmware. Views follow along through changed(), emitted after each visible step.
 */
#include "providers/dac_settings_provider.h"
#include "core/common/text_limits.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "data/services/dac/dac_bluetooth_reader.h"
#include "data/services/dac/dac_net_remote_client.h"
#include "data/services/dac/dac_device_identity.h"
#include "data/services/dac/dac_notification_batch.h"
#include "providers/dac_device_provider.h"
#include <QStringDecoder>
#include <QHostAddress>
#include <QPointer>
#include <QRegularExpression>
#include <algorithm>

namespace {
const QString kDacSettingsTag = QStringLiteral("[DacSettingsProvider] ");

// Keeps "no number" apart from zero: an invalid value or text such as "on" gives none, while the
// text "42" gives 42. Callers choose their own fallback with value_or.
std::optional<qint64> dacSettingsInteger(const QVariant& v) {
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return v.isValid() && ok ? std::optional(n) : std::nullopt;
}

// Missing and blank values both become kUnknown, the marker that networkText() and load() compare
// against, so a row never shows empty text.
QString dacSettingsText(const QVariant& v) {
    const QString text = v.isValid() ? v.toString().trimmed() : QString();
    return text.isEmpty() ? DacSettingsState::kUnknown : text;
}
}  // namespace

// Blank names fall back to kDefaultModelName, so both fields hold text even before the DAC has
// answered. load() uses this for the loading state and again as the base of the final one.
DacSettingsState DacSettingsState::initial(const QString& deviceName, const QString& modelName) {
    DacSettingsState s;
    s.deviceName = deviceName.trimmed().isEmpty() ? kDefaultModelName : deviceName.trimmed();
    s.modelName = modelName.trimmed().isEmpty() ? kDefaultModelName : modelName.trimmed();
    return s;
}

// Anything outside 0 to 4 maps to unknown, including the -1 that checkFirmwareUpdate() passes when
// the state cannot be read. Unknown does not end its polling loop.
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

// Both references are kept for the provider's whole life, so the device provider and the clock
// must outlive it.
DacSettingsProvider::DacSettingsProvider(DacDeviceProvider& dacs, Clock& clock, QObject* parent)
    : QObject(parent), m_dacs(dacs), m_clock(clock) {}

DacSettingsProvider::~DacSettingsProvider() { dispose(); }

// Raising the generation makes a coroutine that is still waiting on the network stop at its next
// check, and m_disposed silences notify() from here on.
void DacSettingsProvider::dispose() {
    m_disposed = true;
    ++m_generation;
}

void DacSettingsProvider::notify() {
    if (!m_disposed) emit changed();
}

// Control and format characters go first, so invisible ones do not use up the length limit. The
// second trim is needed because the cut can leave a space at the end. The loop sees UTF-16 units;
// surrogate halves have a category of their own and are kept, so characters outside the basic
// plane survive.
QString DacSettingsProvider::cleanAlias(const QString& name) {
    QString kept;
    for (const QChar c : name)
        if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format) kept.append(c);
    return TextLimits::cutWhole(kept.trimmed(), kAliasMaxLength).trimmed();
}

// "1.2" becomes "V1.2", while "v1.2" already has its prefix and keeps its lower case.
QString DacSettingsProvider::firmwareText(const QString& reported) {
    const QString v = reported.trimmed();
    if (v.isEmpty()) return DacSettingsState::kUnknown;
    return v.startsWith(u'v', Qt::CaseInsensitive) ? v : QStringLiteral("V") + v;
}

// Each threshold belongs to the better grade: 80 is the top text and 79 the next, 40 is the third
// and 39 the lowest. A missing reading is unknown, not weak.
QString DacSettingsProvider::signalText(std::optional<qint64> strength) {
    if (!strength) return DacSettingsState::kUnknown;
    if (*strength >= 80) return QStringLiteral("非常好");
    if (*strength >= 60) return QStringLiteral("好");
    if (*strength >= 40) return QStringLiteral("一般");
    return QStringLiteral("弱");
}

namespace {
bool dacSettingsPrivateIp(const QString& dotted) {
    const QStringList parts = dotted.split(u'.');
    if (parts.size() != 4) return false;
    bool firstOk = false, secondOk = false;
    const int first = parts[0].toInt(&firstOk), second = parts[1].toInt(&secondOk);
    if (!firstOk || !secondOk) return false;
    return first == 10 || (first == 192 && second == 168) || (first == 172 && second >= 16 && second <= 31);
}

// Text is tried first and a number is the fallback, so a node answered with the integer 12 still
// yields "12". None lets firstOf() in load() move on to its next candidate.
std::optional<QString> dacSettingsOptionalText(const QVariant& v) {
    if (const auto text = DacNotificationBatch::readText(v)) return text;
    if (const auto n = DacNotificationBatch::readInteger(v)) return QString::number(*n);
    return std::nullopt;
}

// Hexadecimal text of a printable UTF-8 name, decoded; none otherwise.
std::optional<QString> dacSettingsDecodeHex(const QString& reported) {
    // "486F6D65" decodes to "Home". "12345678" also looks like hexadecimal, but its first byte
    // 0x12 is a control character, so the result is none and ssidText() keeps the digits as the
    // name.
    const QString text = reported.trimmed();
    static const QRegularExpression kHex(QStringLiteral("^(?:[0-9A-Fa-f]{2})+$"));
    if (!kHex.match(text).hasMatch()) return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The conversion to QString is what runs the decoder, so hasError() has a meaning only after
    // this line.
    const QString decoded = QString(utf8(QByteArray::fromHex(text.toLatin1()))).trimmed();
    if (utf8.hasError() || decoded.isEmpty()) return std::nullopt;
    for (const QChar c : decoded)
        if (c.unicode() < 32 || c.unicode() == 127) return std::nullopt;
    return decoded;
}
}  // namespace

QString DacSettingsProvider::ipText(const QVariant& reported) {
    // An integer carries the four bytes; some firmware sends them lowest first.
    if (reported.typeId() == QMetaType::LongLong || reported.typeId() == QMetaType::Int) {
        // The narrowing keeps the low 32 bits, so an address that arrives as a negative signed
        // integer still has its four bytes intact.
        const quint32 n = quint32(reported.toLongLong());
        const auto byte = [n](int i) { return QString::number((n >> (8 * i)) & 0xFF); };
        const QString forward = QStringList{byte(3), byte(2), byte(1), byte(0)}.join(u'.');
        const QString reversed = QStringList{byte(0), byte(1), byte(2), byte(3)}.join(u'.');
        return !dacSettingsPrivateIp(forward) && dacSettingsPrivateIp(reversed) ? reversed : forward;
    }
    return dacSettingsText(reported);
}

// Used for the live value and for the stored one, so both are shown in the same decoded form.
QString DacSettingsProvider::ssidText(const QString& reported) {
    const QString text = reported.trimmed();
    if (text.isEmpty()) return DacSettingsState::kUnknown;
    // Some firmware sends the name as hexadecimal bytes.
    return dacSettingsDecodeHex(text).value_or(text);
}

// The explicit states 0, 3 and 1 are decided first, so a leftover address or network name cannot
// make a disconnected DAC look connected. A missing status equals none of them; then a known name
// or address is enough to count as connected. Status 2 counts even when both are unknown.
QString DacSettingsProvider::networkText(std::optional<qint64> status, const QString& ipAddress, const QString& ssid) {
    if (status == 0 || status == 3) return QStringLiteral("未连接");
    if (status == 1) return QStringLiteral("连接中");
    if (ssid != DacSettingsState::kUnknown || ipAddress != DacSettingsState::kUnknown) return QStringLiteral("WiFi连接");
    return status == 2 ? QStringLiteral("WiFi连接") : DacSettingsState::kUnknown;
}

// Folding to lower-case letters and digits catches spelling variants: "Wi-Fi Setup" folds to
// "wifisetup" and is dropped. The name is returned unfolded when it passes.
std::optional<QString> DacSettingsProvider::bluetoothDisplayName(const std::optional<QString>& stored) {
    if (!stored) return std::nullopt;
    QString folded;
    for (const QChar c : stored->toLower())
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) folded.append(c);
    if (folded.contains(QLatin1String("wifi")) || folded.contains(QLatin1String("wlan"))) {
        qCDebug(lcUi).noquote() << kDacSettingsTag + QStringLiteral("DAC设置蓝牙名称已忽略 原因=配网广播名称不是蓝牙音频名称 原始名称=") + *stored;
        return std::nullopt;
    }
    return stored;
}

// Fills only the Bluetooth fields of the given state and sends no signal; load() publishes the
// result.
void DacSettingsProvider::applyBluetooth(DacSettingsState& state, const BluetoothReading& reading) {
    const auto orEmpty = [](const auto& v) {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::optional<QString>>) return v.value_or(QStringLiteral("<空>"));
        else return v ? QString::number(*v) : QStringLiteral("<空>");
    };
    const DacBluetoothReader::Devices walked = DacBluetoothReader::walk(reading.devices);
    const std::optional<QString>& phone = walked.connectedName;
    const bool connected = DacBluetoothReader::connected(walked, reading.receiver);
    state.bluetoothConnected = connected;
    // A connected device proves that Bluetooth is on whatever the service node says, and a missing
    // service reading counts as on. Only a reading other than 1 without a connection gives off.
    state.bluetoothEnabled = connected || !reading.service || *reading.service == 1;
    state.bluetoothName = bluetoothDisplayName(reading.storedName).value_or(DacSettingsState::kUnknown);
    // The order matters: connected hides the rest, and off is tested before discoverable, so a DAC
    // with its service off is not shown as discoverable. An absent reading compares unequal to 1
    // and falls through.
    state.bluetoothStatus = connected                            ? QStringLiteral("已连接")
                            : !state.bluetoothEnabled            ? QStringLiteral("未开启")
                            : reading.discoverable == 1          ? QStringLiteral("可发现")
                                                                 : QStringLiteral("已开启");
    state.bluetoothConnectionStatus = connected                  ? QStringLiteral("已连接")
                                      : reading.receiver == 1    ? QStringLiteral("连接中")
                                                                 : QStringLiteral("未连接");
    qCDebug(lcUi).noquote() << kDacSettingsTag + QStringLiteral("DAC设置蓝牙解析 可发现状态=") + orEmpty(reading.discoverable)
                                   + QStringLiteral(" 服务状态=") + orEmpty(reading.service) + QStringLiteral(" 接收连接状态=")
                                   + orEmpty(reading.receiver) + QStringLiteral(" 已连接=") + (connected ? QStringLiteral("true") : QStringLiteral("false"))
                                   + QStringLiteral(" DAC蓝牙名称=") + state.bluetoothName + QStringLiteral(" 已连接手机名称=")
                                   + orEmpty(phone) + QStringLiteral(" 设备列表=") + walked.entries.join(u';');
}

// The device is taken by value because the coroutine outlives the caller's argument. Calling this
// again while a load is running replaces it: the older one sees a changed generation and drops its
// result.
QCoro::Task<> DacSettingsProvider::load(ServiceInfo device) {
    const quint64 generation = ++m_generation;
    QPointer<DacSettingsProvider> self(this);
    m_device = device;
    m_lastFirmware.reset();
    // Firmware coroutines that belong to the previous generation return without clearing these
    // flags, so they are cleared here. Otherwise the next check or start would be refused for
    // good.
    m_checkingFirmware = false;
    m_startingFirmware = false;
    // The user's alias, if the service info carries one, is preferred to the announced name, so
    // the page has a title while the reads run.
    const QString storedName = device.attributes.value(QStringLiteral("dacDisplayAlias"), device.name);
    m_state = DacSettingsState::initial(storedName, device.model.value_or(QString()));
    m_state.isLoading = true;
    notify();

    // Only the loading flag and the error change, so the names set above stay visible. It writes
    // to members, so after an await it may run only once self and the generation have been
    // checked.
    const auto fail = [&](const QString& error) {
        m_state.isLoading = false;
        m_state.errorMessage = error;
        qCWarning(lcUi).noquote() << kDacSettingsTag + QStringLiteral("读取DAC设置失败: ") + error;
        notify();
    };
    const auto target = m_dacs.resolveNetRemoteTarget(device);
    if (!target) co_return fail(target.error().message);
    const auto foundRecord = m_dacs.stateStore().findConfiguredDeviceInfo(device);
    // A failed lookup and a record that was not found both end as an empty object; stored values
    // are a fallback here, not a condition for loading.
    const QJsonObject record = foundRecord && *foundRecord ? **foundRecord : QJsonObject();
    const auto stored = [&record](const char* key) { return DacDeviceStateStore::textValue(record, QString::fromLatin1(key)); };
    const auto attribute = [&device](const char* key) {
        const QString v = device.attributes.value(QString::fromLatin1(key)).trimmed();
        return v.isEmpty() ? std::nullopt : std::optional(v);
    };
    const DacNetRemoteClient& client = m_dacs.netRemoteClient();
    const DacNetRemoteTarget t = *target;
    // The order is a contract with the at() indexes below: 0 friendly name, 1 firmware, 2 network
    // name, 3 address, 4 signal, 5 connection status, 6 MAC. A new node belongs at the end, or the
    // indexes must move with it.
    const QStringList nodes{kFriendlyNameNode, kFirmwareNode, kSsidNode, kIpNode, kRssiNode, kConnectionStatusNode, kMacNode};
    const auto values = co_await client.getMultiple(t.fsapiPath, t.host, nodes, t.port, t.scheme, kSettingsReadTimeoutMs);
    // self is tested first because the provider may have been destroyed during the wait, and
    // current() is a member call.
    if (!self || !current(generation)) co_return;
    // This batch is required: its failure ends the load with an error, whereas a failed optional
    // read below costs only its own row.
    if (!values) co_return fail(values.error().message);

    // Started together, awaited together; a node the DAC does not answer stays unknown.
    const auto readOptional = [&client, t](QString node) -> QCoro::Task<QVariant> {
        const auto got = co_await client.get(t.fsapiPath, t.host, node, t.port, t.scheme, kOptionalReadTimeoutMs);
        if (got) co_return *got;
        qCDebug(lcUi).noquote() << kDacSettingsTag + QStringLiteral("DAC设置可选节点读取失败 节点=") + node
                                       + QStringLiteral(" 错误=") + got.error().message;
        co_return QVariant();
    };
    // QCoro tasks start running when they are created, so these reads overlap and the wait is
    // about that of the slowest, not the sum. The lambda must stay alive until they finish, since
    // their bodies reach client and t through it.
    auto modelRead = readOptional(kModelNode);
    auto discoverableRead = readOptional(kDiscoverableNode);
    auto serviceRead = readOptional(kBluetoothServiceNode);
    auto receiverRead = readOptional(DacBluetoothReader::kReceiverNode);
    auto listRead = DacBluetoothReader::readDevices(client, t, kOptionalReadTimeoutMs);
    const QVariant modelValue = co_await std::move(modelRead);
    const QVariant discoverableValue = co_await std::move(discoverableRead);
    const QVariant serviceValue = co_await std::move(serviceRead);
    const QVariant receiverValue = co_await std::move(receiverRead);
    const auto list = co_await std::move(listRead);
    // One check after the last await is enough, because between the awaits only locals of this
    // coroutine are touched.
    if (!self || !current(generation)) co_return;
    if (list)
        qCDebug(lcUi).noquote() << kDacSettingsTag + QStringLiteral("DAC设置列表节点读取成功 节点=%1 数量=%2").arg(DacBluetoothReader::kConnectedDevicesNode).arg(list->size());
    else
        qCDebug(lcUi).noquote() << kDacSettingsTag + QStringLiteral("DAC设置列表节点读取失败 节点=") + DacBluetoothReader::kConnectedDevicesNode
                                       + QStringLiteral(" 错误=") + list.error().message;

    const auto at = [&](int i) { return values->value(i); };
    // Takes the first candidate with visible text, trimmed, so the order of each list below is its
    // priority. A blank entry is passed over just like a missing one.
    const auto firstOf = [](std::initializer_list<std::optional<QString>> candidates, const QString& otherwise) {
        for (const auto& c : candidates)
            if (c && !c->trimmed().isEmpty()) return c->trimmed();
        return otherwise;
    };
    const std::optional<QString> versionText = dacSettingsOptionalText(at(1));
    const std::optional<QString> versionLabel = versionText ? std::optional(firmwareText(*versionText)) : std::nullopt;
    const std::optional<DacDeviceIdentity> identity =
        DacDeviceIdentity::parse(dacSettingsOptionalText(at(0)).value_or(QString()), versionLabel);
    // Built without the live readings, from the stored record, the attributes and the service
    // info. It is the last resort for modelName further down.
    const QString baseModel =
        firstOf({stored("modelName"), attribute("dacModelName"), device.model, stored("model")}, DacSettingsState::kDefaultModelName);

    // Filled aside and assigned in one step at the end, so views never see a half-read mixture.
    DacSettingsState next = DacSettingsState::initial(
        firstOf({stored("displayAlias"), stored("name"), std::optional(device.name)}, DacSettingsState::kDefaultModelName),
        baseModel);
    // An identity without a version says "未知"; the stored one then wins.
    const bool identityVersioned = identity && identity->firmwareVersion != DacSettingsState::kUnknown;
    next.firmwareVersion = firstOf({identityVersioned ? std::optional(identity->firmwareVersion) : std::nullopt, stored("firmwareVersion"),
                                    attribute("dacFirmwareVersion"), versionLabel},
                                   DacSettingsState::kUnknown);
    // The model parsed from the friendly name comes first. The stored name and the attribute both
    // rank above the live model node, which decides only when they are blank.
    next.modelName = firstOf({identity ? std::optional(identity->modelName) : std::nullopt, stored("modelName"),
                              attribute("dacModelName"), dacSettingsOptionalText(modelValue)},
                             baseModel);
    const auto ssidOf = [](const std::optional<QString>& v) { return v ? std::optional(ssidText(*v)) : std::nullopt; };
    next.wifiName = firstOf({ssidOf(dacSettingsOptionalText(at(2))), ssidOf(stored("ssid"))}, DacSettingsState::kUnknown);
    next.ipAddress = ipText(at(3));
    next.macAddress = dacSettingsText(at(6));
    // Must follow the address and network name, because networkText() reads both to judge a
    // missing or unfamiliar status.
    next.networkStatus = networkText(DacNotificationBatch::readInteger(at(5)), next.ipAddress, next.wifiName);
    next.signalStrength = signalText(DacNotificationBatch::readInteger(at(4)));
    BluetoothReading bluetooth;
    bluetooth.discoverable = DacNotificationBatch::readInteger(discoverableValue);
    bluetooth.service = DacNotificationBatch::readInteger(serviceValue);
    bluetooth.receiver = DacNotificationBatch::readInteger(receiverValue);
    // A failed list read leaves the device list at its default, and the receiver state can still
    // be weighed by DacBluetoothReader::connected().
    if (list) bluetooth.devices = *list;
    bluetooth.storedName = stored("bluetoothName");
    applyBluetooth(next, bluetooth);
    // Replacing the whole state also returns isLoading to its initial value, which is what ends
    // the loading display.
    m_state = next;
    notify();
}

// Refused without a loaded device, when nothing is left of the name after cleaning, or while a
// save is running. The last case can arise although nothing is awaited: notify() may call a slot
// that asks for a rename again.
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
    // Keeps the updated service info, so later target lookups and renames start from what was
    // saved. On failure both this and the shown name stay as they were.
    m_device = *saved;
    m_state.deviceName = alias;
    notify();
    co_return true;
}

// Asks the DAC to look for an update, then polls until it reports a final state or the time limit
// is reached. None means refused, failed or abandoned; only a failure sets errorMessage.
QCoro::Task<std::optional<DacFirmwareUpdateInfo>> DacSettingsProvider::checkFirmwareUpdate() {
    if (!m_device || m_checkingFirmware) co_return std::nullopt;
    const quint64 generation = m_generation;
    QPointer<DacSettingsProvider> self(this);
    m_checkingFirmware = true;
    m_state.errorMessage.reset();
    notify();
    // Clears the running flag on each ending except an abandoned one, where load() has already
    // reset it or the provider is gone. A failure leaves m_lastFirmware unchanged.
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
    const auto asked = co_await client.set(target->fsapiPath, target->host, kIsuControl, target->port, target->scheme, 2,
                                       kFirmwareReadTimeoutMs);
    if (!self || !current(generation)) co_return std::nullopt;
    if (!asked) co_return finish(std::nullopt, asked.error().message);
    // The request went through but the DAC answered no, which is reported apart from the transport
    // error above.
    if (!*asked) co_return finish(std::nullopt, QStringLiteral("设备固件更新接口不可用"));
    const QStringList nodes{kIsuState, kIsuVersion, kIsuSummary, kIsuProgress, kIsuMandatory};
    // waited adds up the pauses only, not the time spent in reads, so the real duration can exceed
    // the limit. With a poll of 1000 and a limit of 3000, for example, it reads at 0, 1000, 2000
    // and 3000, then gives up because 4000 is over.
    for (qint64 waited = 0;; waited += kFirmwarePollMs) {
        const auto values = co_await client.getMultiple(target->fsapiPath, target->host, nodes, target->port, target->scheme,
                                                   kFirmwareReadTimeoutMs);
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
        // Clamped while still 64 bits wide, so a huge value cannot wrap when narrowed to int: 130
        // becomes 100, and a missing value becomes 0.
        info.progress = int(std::clamp<qint64>(dacSettingsInteger(values->value(3)).value_or(0), 0, 100));
        info.mandatory = dacSettingsInteger(values->value(4)) == 1;
        // Idle, checking and unknown keep the loop going. A check that the DAC itself reports as
        // failed is a completed result: it is stored and returned without an errorMessage.
        if (info.state == DacFirmwareUpdateState::updateAvailable || info.state == DacFirmwareUpdateState::upToDate
            || info.state == DacFirmwareUpdateState::checkFailed)
            co_return finish(info, {});
        if (waited + kFirmwarePollMs > kFirmwareCheckLimitMs)
            co_return finish(std::nullopt, QStringLiteral("设备固件检查超时"));
        co_await m_clock.sleep(kFirmwarePollMs);
        // The pause is also a point where the device can change or the provider can go away, so
        // the check is repeated before the next read.
        if (!self || !current(generation)) co_return std::nullopt;
    }
}

// Needs a stored check result that says an update is available; load() clears that result, so one
// device's answer cannot start an update on another.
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
                                                                   target->scheme, 1, kFirmwareReadTimeoutMs);
        if (!self || !current(generation)) co_return false;
        // True only if the DAC accepted the command; the installation itself is not followed here.
        // A refusal gets a fixed text, a transport failure its own message.
        ok = started.ok() && *started;
        if (!ok) m_state.errorMessage = started ? QStringLiteral("启动设备固件升级失败") : started.error().message;
    }
    // Reached on success, on refusal and when no target was found, so a later attempt is possible
    // after each of them.
    m_startingFirmware = false;
    notify();
    co_return ok;
}
#include "moc_dac_settings_provider.cpp"
