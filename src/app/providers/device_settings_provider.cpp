/*
 * Holds the settings record last read from the bound player and sends setting changes to it. A
 * read over HTTP replaces the whole record. Updaters for settings kept in the record mostly write
 * the new value there first, notify, and then send a command, which tries HTTP and falls back to
 * the WebSocket. Binding another player drops the record, and coroutines that change it remember
 * the device key across waits, so a late reply does not touch the next player's record. The
 * socket's status starts reads or forgets the readings; its messages bring only the rename result.
 */
#include "providers/device_settings_provider.h"
#include "data/services/session/current_device.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/async/timed_task.h"
#include "core/log/log_categories.h"
#include "data/services/commands/device_settings_command.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/device_settings_api.h"
#include "data/services/realtime/web_socket_service.h"
#include "data/services/session/current_device_source.h"
#include "domain/device/audio_device_profile.h"
#include "my_app.h"
#include <QJsonDocument>
#include <QPointer>
#include <array>

namespace {
const QString kSettingsProviderTag = QStringLiteral("[DeviceSettingsProvider] ");
const QString kSettingsNotConnected = QStringLiteral("设备未连接，无法发送设置指令");
const QString kSettingsWebSocketOnly = QStringLiteral("WebSocket未连接，无法发送设置查询指令");
const QString kSettingsNoRecord = QStringLiteral("deviceSettingsInfo == null");

// The form of the device key used in log lines; "null" stands for no bound device.
QString maskedSettingsKey(const std::optional<QString>& key) {
    return key ? AudioDeviceProfile::maskedDeviceKey(*key) : QStringLiteral("null");
}

// Commands that write into the settings record need one; without it nothing is sent.
void warnNoSettingsRecord() { qCWarning(lcUi).noquote() << kSettingsProviderTag + kSettingsNoRecord; }

QString settingsOnOff(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
}  // namespace

DeviceSettingsProvider::DeviceSettingsProvider(Services services, QObject* parent)
    : QObject(parent), m_services(services) {
    QPointer<DeviceSettingsProvider> self(this);
    // Both connections are kept so that `dispose` can cut them while the object still exists.
    m_statusConnection = connect(&m_services.webSocket, &WebSocketService::statusChanged, this,
                                 &DeviceSettingsProvider::onWebSocketStatus);
    m_messageConnection = connect(&m_services.webSocket, &WebSocketService::messageReceived, this,
                                  &DeviceSettingsProvider::handleWebSocketMessage);
    // The socket may already be connected, and then no status change would start the first read.
    // The pointer is passed as a parameter because a coroutine copies its parameters into its
    // frame, while the captures of a temporary lambda are gone once it first waits.
    if (isWebSocketConnected()) Async::startDetached([](QPointer<DeviceSettingsProvider> p) -> QCoro::Task<> {
        if (p) co_await p->requestDeviceSettings();
    }(self), "settings read");
}

DeviceSettingsProvider::~DeviceSettingsProvider() { dispose(); }

DeviceSettingsProvider* DeviceSettingsProvider::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::deviceSettingsProvider);
}

bool DeviceSettingsProvider::hasUsableHttpMainConnection() const {
    // When a checker is set, its answer replaces the transport's; the two are not combined.
    if (m_httpMainConnectionChecker) return m_httpMainConnectionChecker();
    return m_services.transport.hasActiveDeviceEndpoint();
}

bool DeviceSettingsProvider::isWebSocketConnected() const {
    return m_services.webSocket.status() == WebSocketConnectionStatus::connected;
}

void DeviceSettingsProvider::notify() {
    if (!m_disposed) emit changed();
}

void DeviceSettingsProvider::showError(const QString& message) {
    m_errorMessage = message;
    notify();
}

void DeviceSettingsProvider::clearError() {
    // Without an error there is nothing to change, so no signal goes out.
    if (!m_errorMessage) return;
    m_errorMessage.reset();
    notify();
}

bool DeviceSettingsProvider::editRecord(const std::function<void(DeviceInfoData&)>& write) {
    // Without a record `write` is not called, and the false result tells the caller so. With one,
    // a single `changed` follows however many fields `write` sets.
    if (!m_settings) return false;
    write(m_settings->data);
    notify();
    return true;
}

// ---------------------------------------------------------------- binding

void DeviceSettingsProvider::bindAudioDevice(const QString& deviceKey) {
    const QString key = deviceKey.trimmed();
    // An empty key does not unbind; that is the work of `clearAudioDeviceBinding`. Binding the
    // same key again keeps the record already read.
    if (m_disposed || key.isEmpty() || m_deviceKey == key) return;
    // Set before `forgetBoundDevice`, which emits `boundDeviceChanged`: handlers that ask for the
    // key have to find the new one.
    m_deviceKey = key;
    forgetBoundDevice();
    qCInfo(lcUi).noquote() << kSettingsProviderTag + QStringLiteral("音频缓存已切换设备: ") + maskedSettingsKey(m_deviceKey);
    notify();
}

namespace {
// `followSession` binds with this key and `reportedNameOf` compares with it. Both have to build it
// the same way, or the record would not be recognised as the device's own.
QString settingsKeyOf(const CurrentDevice& device) {
    return AudioDeviceProfile::buildDeviceKey(device.address, {}, device.serial.value_or(QString()));
}
}  // namespace

std::optional<QString> DeviceSettingsProvider::reportedNameOf(const CurrentDevice& device) const {
    // The record describes the bound player only, so a session device with another key gets no
    // name from it.
    if (!device.isSet() || !m_settings || !keyIs(settingsKeyOf(device))) return std::nullopt;
    const QString name = m_settings->data.about.deviceName.trimmed();
    // A settings reply without a name reads as the placeholder "未知": that names nothing.
    if (name.isEmpty() || name == u"未知") return std::nullopt;
    return name;
}

void DeviceSettingsProvider::followSession(CurrentDeviceSource& session) {
    // The session is captured by pointer and has to live as long as this callback can be called.
    auto follow = [this, s = &session] {
        const CurrentDevice device = s->currentDeviceValue();
        if (!device.isSet()) {
            // Unbinds only when something is bound, so repeated empty values from the session send
            // no signals.
            if (m_deviceKey) clearAudioDeviceBinding();
            return;
        }
        const QString key = settingsKeyOf(device);
        if (key == m_deviceKey) return;
        bindAudioDevice(key);
        // Emitted after binding, so handlers already find the new key and an empty record.
        emit sessionDeviceBound(device.address);
    };
    session.observeCurrentDevice(this, follow);
    // Run once by hand to take up a device that the session already had before it was observed.
    follow();
}

void DeviceSettingsProvider::clearAudioDeviceBinding() {
    // Cleared before `boundDeviceChanged` goes out, so handlers see that no player is bound.
    m_deviceKey.reset();
    forgetBoundDevice();
    notify();
}

// What belonged to the player bound before.
void DeviceSettingsProvider::forgetBoundDevice() {
    m_settings.reset();
    m_deviceTimeZone.reset();
    m_deviceTimeZoneId.reset();
    emit boundDeviceChanged();
}

// Drops the same readings as `forgetBoundDevice` but keeps the key: the link is lost, the player
// is not replaced. The separate signal matters, because the output switches reset on
// `boundDeviceChanged` and keep their state here. The caller has to notify.
void DeviceSettingsProvider::forgetDeviceReadings() {
    m_settings.reset();
    m_deviceTimeZone.reset();
    m_deviceTimeZoneId.reset();
    emit linkReadingsForgotten();
}

void DeviceSettingsProvider::dispose() {
    if (m_disposed) return;
    // From here on `notify` stays silent, and coroutines that resume later test this flag before
    // they go on.
    m_disposed = true;
    disconnect(m_statusConnection);
    disconnect(m_messageConnection);
}

// ---------------------------------------------------------------- settings read

void DeviceSettingsProvider::refreshSettings(const QString& reason) {
    qCDebug(lcUi).noquote() << kSettingsProviderTag + QStringLiteral("刷新设备设置信息: ") + reason;
    QPointer<DeviceSettingsProvider> self(this);
    Async::startDetached([](QPointer<DeviceSettingsProvider> p) -> QCoro::Task<> {
        if (p) co_await p->requestDeviceSettings();
    }(self), "settings read");
}

QCoro::Task<bool> DeviceSettingsProvider::requestDeviceSettings() {
    // Settings are read over HTTP only, so an open WebSocket alone is not enough.
    if (m_disposed || !hasUsableHttpMainConnection()) co_return false;
    QPointer<DeviceSettingsProvider> self(this);
    // Remembered before the wait. If another player is bound when the reply comes, the keys differ
    // and the reply is thrown away.
    const std::optional<QString> key = m_deviceKey;
    // Taken before the request, so the observer can tell from it whether its own state changed
    // while the read was under way.
    const quint64 readMark = m_readObserver ? m_readObserver->settingsReadStarting() : 0;
    m_isLoading = true;
    m_errorMessage.reset();
    notify();
    const ApiResult<DeviceSettingsRead> reply = co_await m_services.api.getDeviceSettings();
    // `self` is tested first: if the object is gone, even reading `m_disposed` would touch freed
    // memory.
    if (!self || m_disposed) co_return false;
    bool ok = false;
    if (!reply.ok()) {
        m_errorMessage = QStringLiteral("获取设置信息失败：响应为空");
    } else if (m_deviceKey != key) {
        // A reply for the earlier player sets no error message, but the steps below still end the
        // loading state.
        qCInfo(lcUi).noquote() << kSettingsProviderTag + QStringLiteral("丢弃旧设备的原始设置响应: ") + maskedSettingsKey(key) + QStringLiteral(" -> ")
                                      + maskedSettingsKey(m_deviceKey);
    } else {
        // The time zone fields are separate from the record, so they are taken even when the
        // record could not be parsed.
        m_deviceTimeZone = reply->timeZone;
        m_deviceTimeZoneId = reply->timeZoneId;
        const QString& error = reply->parseError;
        if (reply->info) {
            // Stored before the observer runs, because the observer gets a reference to this
            // record and writes its MQA fields. The `changed` signal at the end goes out after
            // that.
            m_settings = reply->info;
            emit settingsRead();
            if (m_readObserver) m_readObserver->settingsReadTaken(*reply, readMark, *m_settings);
            m_errorMessage.reset();
            ok = true;
        } else {
            m_errorMessage = QStringLiteral("获取设置信息失败: ") + error;
            qCWarning(lcUi).noquote() << kSettingsProviderTag + QStringLiteral("设备设置信息解析或请求失败: ") + error;
        }
    }
    m_isLoading = false;
    notify();
    co_return ok;
}

// ---------------------------------------------------------------- realtime

void DeviceSettingsProvider::onWebSocketStatus(WebSocketConnectionStatus status) {
    if (m_disposed) return;
    if (status == WebSocketConnectionStatus::connected) {
        // Connecting starts a read, which picks up what changed on the player while the link was
        // down.
        refreshSettings(QStringLiteral("websocket_connected"));
    } else if (status == WebSocketConnectionStatus::disconnected) {
        // With HTTP still usable the audio provider reads the status again instead.
        if (hasUsableHttpMainConnection()) return;
        forgetDeviceReadings();
        notify();
    }
}

// The audio frames are the audio provider's; the rename answer is ours.
void DeviceSettingsProvider::handleWebSocketMessage(const QString& text) {
    if (m_disposed || !text.startsWith(u"modifyDeviceName")) return;
    // The frame is searched as plain text, with "success" tried first. With neither word in it the
    // result stays as it was.
    if (text.contains(u"success")) m_modifyDeviceNameResult = QStringLiteral("success");
    else if (text.contains(u"fail")) m_modifyDeviceNameResult = QStringLiteral("fail");
    notify();
}

// ---------------------------------------------------------------- transport

bool DeviceSettingsProvider::checkConnection() {
    // One link is enough here, because `sendSettingsCommand` goes over HTTP or the socket,
    // whichever works.
    if (isWebSocketConnected() || hasUsableHttpMainConnection()) return true;
    showError(kSettingsNotConnected);
    return false;
}

bool DeviceSettingsProvider::checkWebSocketOnlyConnection() {
    // A link that can be opened on demand counts: the send opens it.
    if (isWebSocketConnected() || m_realtimeLink.available()) return true;
    showError(kSettingsWebSocketOnly);
    return false;
}

// True has two meanings. For a settings command, or a query that still has to open the link, it
// says only that the work has started; over an open socket it is the result of the send itself.
bool DeviceSettingsProvider::sendWebSocketMessage(const OrderedJson& message, const QString& description) {
    // Tested before the socket, so a settings command goes to HTTP first even while the socket is
    // connected.
    if (DeviceSettingsCommand::isSettingsCommand(message)) {
        Async::startDetached(runSettingsCommand(message, description), "settings command");
        return true;
    }
    if (isWebSocketConnected()) return m_services.webSocket.sendMessage(QString::fromUtf8(message.toJson()));
    if (m_realtimeLink.available()) {
        // A query with no HTTP form: sent once the link is up, answered by its frame.
        QPointer<DeviceSettingsProvider> self(this);
        Async::startDetached([](QPointer<DeviceSettingsProvider> p, QString frame) -> QCoro::Task<> {
            if (!p) co_return;
            const bool sent = co_await p->sendOnDemand(frame, QStringLiteral("settings_query"), kRealtimeLinkBudgetMs);
            // The caller has already been told true, so a failure can now show only as an error
            // message.
            if (p && !p->m_disposed && !sent) p->showError(kSettingsWebSocketOnly);
        }(self, QString::fromUtf8(message.toJson())), "settings query on demand");
        return true;
    }
    showError(kSettingsWebSocketOnly);
    return false;
}

void DeviceSettingsProvider::sendCommand(const OrderedJson& command, const QString& description) {
    sendWebSocketMessage(command, description);
}

// Gives `startDetached` a task without a result. The parameters are taken by value, as references
// to the caller's arguments could dangle once the coroutine waits. Nothing after the wait touches
// a member.
QCoro::Task<> DeviceSettingsProvider::runSettingsCommand(OrderedJson command, QString description) {
    co_await sendSettingsCommand(std::move(command), std::move(description));
}

// Tries HTTP, then an open socket, then a link opened on demand. True after HTTP means the device
// accepted the command; true after the other two means only that the frame was sent.
QCoro::Task<bool> DeviceSettingsProvider::sendSettingsCommand(OrderedJson command, QString description) {
    QPointer<DeviceSettingsProvider> self(this);
    const std::optional<QString> key = m_deviceKey;
    // Set only when HTTP was tried and failed. Without HTTP a new read could not run either, so
    // there would be no point in asking for one.
    bool refused = false;
    if (hasUsableHttpMainConnection()) {
        const ApiDone reply = co_await m_services.api.sendDeviceSettingsCommand(command);
        if (!self || m_disposed) co_return false;
        if (reply.ok()) {
            qCDebug(lcUi).noquote() << kSettingsProviderTag + QStringLiteral("HTTP设置命令成功: ") + description;
            completeSettingsCommandResult(command, true);
            co_return true;
        }
        refused = true;
    }
    const QString frame = QString::fromUtf8(command.toJson());
    bool viaWebSocket = isWebSocketConnected() && m_services.webSocket.sendMessage(frame);
    // The link is opened only while the socket is down. If a connected socket fails to send, the
    // command counts as failed.
    if (!viaWebSocket && !isWebSocketConnected() && m_realtimeLink.available()) {
        viaWebSocket = co_await sendOnDemand(frame, QStringLiteral("settings_command_fallback"), kRealtimeLinkBudgetMs);
        if (!self || m_disposed) co_return false;
    }
    // No rename result is set on this path, because it comes later in a "modifyDeviceName" frame
    // handled by `handleWebSocketMessage`.
    if (viaWebSocket) {
        qCDebug(lcUi).noquote() << kSettingsProviderTag + QStringLiteral("WebSocket兜底设置命令已发送: ") + description;
        co_return true;
    }
    completeSettingsCommandResult(command, false);
    showError(QStringLiteral("设置命令发送失败: ") + description);
    // The value was shown before it was sent; a refusal must not leave it standing.
    if (refused && m_deviceKey == key) refreshSettings(QStringLiteral("command_refused"));
    co_return false;
}

void DeviceSettingsProvider::completeSettingsCommandResult(const OrderedJson& command, bool succeeded) {
    // Only renaming has a result that is kept; other commands pass through without effect.
    if (DeviceSettingsCommand::operateOf(command) != u"modifyDeviceName") return;
    m_modifyDeviceNameResult = succeeded ? QStringLiteral("success") : QStringLiteral("fail");
    notify();
}

// ---------------------------------------------------------------- commands

void DeviceSettingsProvider::updateDeviceName(const QString& name) {
    if (!checkConnection()) return;
    // An earlier "success" has to go before the new command is sent, or it would look like the
    // answer to it. The record keeps the old name here; `adoptDeviceName` is what writes a new
    // one.
    m_modifyDeviceNameResult.reset();
    notify();
    sendCommand(DeviceSettingsCommand::single(QStringLiteral("modifyDeviceName"), name), QStringLiteral("修改设备名称: ") + name);
}

void DeviceSettingsProvider::clearModifyDeviceNameResult() {
    m_modifyDeviceNameResult.reset();
    notify();
}

void DeviceSettingsProvider::adoptMqaUnfold(bool supported, std::optional<bool> enabled) {
    // Without a record nothing is kept. The next full read gets the MQA state from the observer.
    if (!m_settings) return;
    DeviceAudioSettings& audio = m_settings->data.audio;
    // Returns on equal values, so reading the same state again does not send `changed`.
    if (audio.mqaUnfoldSupported == supported && audio.mqaUnfoldEnabled == enabled) return;
    audio.mqaUnfoldSupported = supported;
    audio.mqaUnfoldEnabled = enabled;
    notify();
}

// Changes the record only; unlike `adoptMqaUnfold` it sends no signal.
void DeviceSettingsProvider::adoptDeviceName(const QString& name) {
    if (m_settings) m_settings->data.about.deviceName = name;
}

void DeviceSettingsProvider::updateOtgMode(const QString& mode) {
    if (!checkConnection()) return;
    // Returns without sending when the record already shows this mode. Without a record the
    // command is always sent.
    if (m_settings && m_settings->data.common.otgmode == mode) return;
    if (m_settings) {
        m_settings->data.common.otgmode = mode;
        notify();
    }
    // The record keeps "Device" while the command carries "USB". The comparison above uses the
    // unconverted mode, so asking for "Device" twice sends it once.
    const QString sent = mode == u"Device" ? QStringLiteral("USB") : mode;
    sendCommand(DeviceSettingsCommand::single(QStringLiteral("changeOtgMode"), sent),
              QStringLiteral("更新OTG模式: %1 (发送值: %2)").arg(mode, sent));
}

void DeviceSettingsProvider::updateSystemTime(int hour, int minute) {
    if (!checkConnection()) return;
    // Hour and minute travel in one command. The record is not written, so this works before any
    // settings read.
    sendCommand(DeviceSettingsCommand::make(QStringLiteral("changeSystemTime"),
                                          {{QStringLiteral("changeHour"), hour}, {QStringLiteral("changeMinute"), minute}}),
              QStringLiteral("更新系统时间: %1:%2").arg(hour).arg(minute));
}

void DeviceSettingsProvider::updateSystemDate(int year, int month, int dayOfMonth) {
    if (!checkConnection()) return;
    sendCommand(DeviceSettingsCommand::make(QStringLiteral("changeSystemDate"),
                                          {{QStringLiteral("changeYear"), year},
                                           {QStringLiteral("changeMonth"), month},
                                           {QStringLiteral("changeDayOfMonth"), dayOfMonth}}),
              QStringLiteral("更新系统日期: %1-%2-%3").arg(year).arg(month).arg(dayOfMonth));
}

void DeviceSettingsProvider::updateAutoSetTime(bool enabled) {
    if (!checkConnection() || !m_settings) return;
    // The record holds the flag as 1 or 0, while the command carries a boolean.
    m_settings->data.common.autoTime = enabled ? 1 : 0;
    notify();
    sendCommand(DeviceSettingsCommand::single(QStringLiteral("changeAutoSettingTime"), enabled),
              QStringLiteral("更新自动设置时间: ") + (enabled ? QStringLiteral("开启") : QStringLiteral("关闭")));
}

void DeviceSettingsProvider::updateTimeZone(const QString& zone, const QString& zoneId) {
    if (!checkConnection()) return;
    const QString id = zoneId.trimmed();
    // Without an id the zone alone decides. With one both have to match, so the same zone under a
    // new id is still sent.
    if (m_settings && m_settings->data.common.timeZone == zone
        && (id.isEmpty() || m_settings->data.common.timeZoneId == id))
        return;
    if (m_settings) {
        m_settings->data.common.timeZone = zone;
        if (!id.isEmpty()) m_settings->data.common.timeZoneId = id;
        notify();
    }
    OrderedJson command = DeviceSettingsCommand::single(QStringLiteral("changeTimeZone"), zone);
    // The id is added only when there is one, so the command carries no empty field.
    if (!id.isEmpty()) command.set(QStringLiteral("changeTimeZoneId"), id);
    sendCommand(command, QStringLiteral("更新时区: ") + zone + (id.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(id)));
}

// Starts `changeLanguage` and drops its result; a failed send shows through the old language put
// back there.
void DeviceSettingsProvider::updateLanguage(int index, const QString& name) {
    Async::startDetached([](QPointer<DeviceSettingsProvider> p, int i, QString n) -> QCoro::Task<> {
        if (p) co_await p->changeLanguage(i, n);
    }(this, index, name), "language change");
}

QCoro::Task<bool> DeviceSettingsProvider::changeLanguage(int index, QString name) {
    if (!checkConnection()) co_return false;
    if (!m_settings) {
        qCWarning(lcUi).noquote() << kSettingsProviderTag + kSettingsNoRecord;
        co_return false;
    }
    QPointer<DeviceSettingsProvider> self(this);
    const std::optional<QString> key = m_deviceKey;
    // Kept so that a failed send can put it back.
    const QString previous = m_settings->data.common.language;
    // The record holds the name, while the command below carries the index as text.
    m_settings->data.common.language = name;
    notify();
    const bool ok = co_await sendSettingsCommand(
        DeviceSettingsCommand::single(QStringLiteral("changeLanguage"), QString::number(index)),
        QStringLiteral("更新语言索引: %1 (%2)").arg(index).arg(name));
    // With another player bound, both the check and the restoring would work on the wrong record.
    if (!self || !keyIs(key)) co_return false;
    if (ok) {
        co_await refreshSettingsAfterLanguageChange(key, name);
        // True means the command went out, also when none of the reads showed the new language.
        co_return true;
    }
    // Puts the old name back only while the record still shows the one set here. If a change to a
    // third language came in between, that one stays.
    if (m_settings && m_settings->data.common.language == name) {
        m_settings->data.common.language = previous;
        notify();
    }
    co_return false;
}

// Reads the settings again until the player reports the new language. Each successful read
// replaces the record, so the old language can reappear between two tries.
QCoro::Task<> DeviceSettingsProvider::refreshSettingsAfterLanguageChange(std::optional<QString> key, QString name) {
    if (!hasUsableHttpMainConnection()) co_return;
    QPointer<DeviceSettingsProvider> self(this);
    // At most four reads, after waits of 250, 500, 1000 and 1500 ms: 3250 ms of waiting plus the
    // time of the reads. The first read that shows the new name ends the loop.
    static constexpr std::array<qint64, 4> kWaits{250, 500, 1000, 1500};
    for (const qint64 wait : kWaits) {
        co_await m_services.clock.sleep(wait);
        if (!self || !keyIs(key)) co_return;
        const bool read = co_await requestDeviceSettings();
        if (!self || !keyIs(key)) co_return;
        if (read && m_settings && m_settings->data.common.language == name) co_return;
    }
}

void DeviceSettingsProvider::updateHdmiResolution(int index, const QString& name) {
    // The record keeps the label and the command carries the index. Capturing by reference works
    // in these updaters because `writeAndSend` calls the function before it returns.
    writeAndSend([&](DeviceInfoData& data) { data.display.currentHdmiResolution = name; },
                 DeviceSettingsCommand::single(QStringLiteral("changeHdmiResolution"), index),
              QStringLiteral("更新HDMI分辨率索引: %1 (%2)").arg(index).arg(name));
}

void DeviceSettingsProvider::updateScreenTimeOut(qint64 milliseconds) {
    writeAndSend([&](DeviceInfoData& data) { data.display.standByTime = milliseconds; },
                 DeviceSettingsCommand::single(QStringLiteral("changeScreenTimeOutTime"), milliseconds),
              QStringLiteral("更新屏幕待机时间: %1 ms").arg(milliseconds));
}

void DeviceSettingsProvider::updateDeviceBrightness(int value) {
    writeAndSend([&](DeviceInfoData& data) { data.display.brightness = value; },
                 DeviceSettingsCommand::single(QStringLiteral("changeBrightness"), value),
              QStringLiteral("更新设备亮度: %1").arg(value));
}

void DeviceSettingsProvider::updateVuMeterAlgorithm(const QString& algorithm) {
    // Everything but "analog" becomes "realtime", so the record and the command hold one of two
    // values: " Analog " gives "analog", and an empty text gives "realtime".
    const QString value = algorithm.trimmed().toLower() == u"analog" ? QStringLiteral("analog") : QStringLiteral("realtime");
    writeAndSend([&](DeviceInfoData& data) { data.audio.vuMeterAlgorithm = value; },
                 DeviceSettingsCommand::single(QStringLiteral("changeVuMeterAlgorithm"), value),
              QStringLiteral("设置VU表算法: ") + value);
}

void DeviceSettingsProvider::updateAddSingleSongToList(bool enabled) {
    writeAndSend([&](DeviceInfoData& data) { data.audio.addSingleSongToList = enabled; },
                 DeviceSettingsCommand::single(QStringLiteral("changeAddSingleSongToList"), enabled),
              QStringLiteral("更新仅添加单曲到播放列表: ") + settingsOnOff(enabled));
}

void DeviceSettingsProvider::updateJumpWithPlay(bool enabled) {
    writeAndSend([&](DeviceInfoData& data) { data.audio.jumpWithPlay = enabled; },
                 DeviceSettingsCommand::single(QStringLiteral("changeJumpWithPlay"), enabled),
              QStringLiteral("更新播放时跳转播放页面: ") + settingsOnOff(enabled));
}

void DeviceSettingsProvider::updateOutputMute(bool enabled) {
    // In the record the mute flag is the field `volumeReset`; the command names it differently.
    writeAndSend([&](DeviceInfoData& data) { data.audio.volumeReset = enabled; },
                 DeviceSettingsCommand::single(QStringLiteral("changeOutputMute"), enabled),
              QStringLiteral("更新模拟输出静音: ") + settingsOnOff(enabled));
}

void DeviceSettingsProvider::updateVolumeDisplayMode(int mode) {
    // Any mode other than 1 counts as 0, so 2 is stored and sent as 0.
    const int value = mode == 1 ? 1 : 0;
    writeAndSend([&](DeviceInfoData& data) { data.audio.volumeShowMode = value; },
                 DeviceSettingsCommand::make(QStringLiteral("changeVolumeMode"), {{QStringLiteral("changeVolumeShowMode"), value}}),
              QStringLiteral("设置音量显示模式: %1").arg(mode));
}

void DeviceSettingsProvider::updatePlayListMaxNum(int count) {
    // The record holds the count as text, the command as a number: 500 is stored as "500" and sent
    // as 500.
    writeAndSend([&](DeviceInfoData& data) { data.audio.playListMaxNum = QString::number(count); },
                 DeviceSettingsCommand::single(QStringLiteral("playListMaxNum"), count),
              QStringLiteral("更新播放列表最大曲目: %1").arg(count));
}

void DeviceSettingsProvider::updateRememberPlay(bool enabled) {
    writeAndSend([&](DeviceInfoData& data) { data.audio.remember = enabled; },
                 DeviceSettingsCommand::single(QStringLiteral("changeRememberPlay"), enabled),
                 QStringLiteral("更新记忆播放: ") + settingsOnOff(enabled), RecordNeed::optional);
}

void DeviceSettingsProvider::updateFileJumpSong(bool enabled) {
    writeAndSend([&](DeviceInfoData& data) { data.audio.jump = enabled; },
                 DeviceSettingsCommand::single(QStringLiteral("changeFileJumpSong"), enabled),
                 QStringLiteral("更新文件夹跳曲: ") + settingsOnOff(enabled), RecordNeed::optional);
}

void DeviceSettingsProvider::updateScreenSaverStyle(int style) {
    Async::startDetached([](QPointer<DeviceSettingsProvider> p, int s) -> QCoro::Task<> {
        if (p) co_await p->applyScreenSaverStyle(s);
    }(this, style), "screen saver style");
}

QCoro::Task<bool> DeviceSettingsProvider::applyScreenSaverStyle(int style) {
    // Styles 5 to 7 go over HTTP only and are confirmed by a read-back. Others, such as 4, take
    // the usual path, where true means handed over for sending and not yet accepted.
    if (style >= 5 && style <= 7) co_return co_await updateNewScreenSaverStyleViaHttp(style);
    if (!checkConnection()) co_return false;
    if (!m_settings) {
        warnNoSettingsRecord();
        co_return false;
    }
    m_settings->data.display.screenSaverStyle = style;
    notify();
    sendCommand(DeviceSettingsCommand::single(QStringLiteral("changeScreenSaverStyle"), style),
              QStringLiteral("更新屏保样式: %1").arg(style));
    co_return true;
}

// Shows the style at once, sends it, and returns true only when a new settings read reports the
// same style. On the other ways out the record does not keep a style the player did not confirm.
QCoro::Task<bool> DeviceSettingsProvider::updateNewScreenSaverStyleViaHttp(int style) {
    QPointer<DeviceSettingsProvider> self(this);
    const std::optional<QString> key = m_deviceKey;
    // Empty when there is no record or when the record has no style, so restoring it can also mean
    // no style.
    const std::optional<qint64> previous = m_settings ? m_settings->data.display.screenSaverStyle : std::nullopt;
    if (m_settings) {
        m_settings->data.display.screenSaverStyle = style;
        notify();
    }
    const ApiDone reply =
        co_await m_services.api.sendSettingsCommand(DeviceSettingsCommand::single(QStringLiteral("changeScreenSaverStyle"), style));
    if (!self || !keyIs(key)) co_return false;
    if (reply.ok()) {
        const bool read = co_await requestDeviceSettings();
        if (!self || !keyIs(key)) co_return false;
        if (read && m_settings) {
            if (m_settings->data.display.screenSaverStyle == style) co_return true;
            // The command was accepted but the read-back does not show the style, which is
            // reported as firmware that is too old.
            m_services.api.notifyDeviceFirmwareTooOld();
            // A read-back with no style at all gets the earlier one back. If the player reports a
            // different style, that report stands.
            if (!m_settings->data.display.screenSaverStyle && previous) {
                m_settings->data.display.screenSaverStyle = previous;
                notify();
            }
            co_return false;
        }
    }
    // Reached when the command was refused or the read-back gave no record. With 2 before and 6
    // asked for, the record returns to 2, unless something else has replaced the 6 meanwhile.
    if (m_settings && m_settings->data.display.screenSaverStyle == style) {
        m_settings->data.display.screenSaverStyle = previous;
        notify();
    }
    co_return false;
}

void DeviceSettingsProvider::sendCloseCommand() {
    Async::startDetached([](QPointer<DeviceSettingsProvider> p) -> QCoro::Task<> {
        if (p) co_await p->sendRealtimeOnlyMessage(QStringLiteral("close"));
    }(QPointer<DeviceSettingsProvider>(this)), "close message");
}

void DeviceSettingsProvider::restoreFactory() {
    Async::startDetached([](QPointer<DeviceSettingsProvider> p) -> QCoro::Task<> {
        if (!p) co_return;
        const bool sent = co_await p->sendRealtimeOnlyMessage(QStringLiteral("restoreFactory"));
        // Reports whether the message was sent, not that the player has finished resetting. After
        // `dispose` nothing is emitted.
        if (p && !p->m_disposed) emit p->restoreFactoryFinished(sent);
    }(QPointer<DeviceSettingsProvider>(this)), "factory reset");
}

QCoro::Task<bool> DeviceSettingsProvider::sendRealtimeOnlyMessage(QString type) {
    const OrderedJson message = DeviceSettingsCommand::message(type);
    // The ordinary path serves an open socket, and also the case with no way to open one: the
    // check below then shows the error. Otherwise the link is opened first and the result awaited.
    if (isWebSocketConnected() || !m_realtimeLink.available()) {
        if (!checkWebSocketOnlyConnection()) co_return false;
        co_return sendWebSocketMessage(message, {});
    }
    QPointer<DeviceSettingsProvider> self(this);
    qCInfo(lcUi).noquote() << kSettingsProviderTag + QStringLiteral("按需建立实时会话以发送: ") + type;
    const bool sent = co_await sendOnDemand(QString::fromUtf8(message.toJson()), QStringLiteral("settings_") + type);
    if (!self || m_disposed) co_return false;
    if (!sent) {
        qCWarning(lcUi).noquote() << kSettingsProviderTag + QStringLiteral("实时会话未建立，未发送: ") + type;
        showError(kSettingsWebSocketOnly);
    }
    co_return sent;
}

// Lets the caller wait until the message has been sent or has failed before it ends the
// connection. Unlike `sendRealtimeOnlyMessage` it shows no error when there is no link.
QCoro::Task<bool> DeviceSettingsProvider::sendCloseBeforeDisconnect() {
    const QString frame = QString::fromUtf8(DeviceSettingsCommand::message(QStringLiteral("close")).toJson());
    if (isWebSocketConnected()) co_return m_services.webSocket.sendMessage(frame);
    if (!m_realtimeLink.available()) co_return false;
    co_return co_await sendOnDemand(frame, QStringLiteral("settings_close"));
}

QCoro::Task<bool> DeviceSettingsProvider::sendOnDemand(QString frame, QString reason, qint64 lingerMs) {
    QPointer<DeviceSettingsProvider> self(this);
    const std::optional<QString> key = m_deviceKey;
    // The first function tells whether the link is ready, the second sends the frame. Both hold a
    // guarded pointer, since the provider may go away during the wait, and the first turns false
    // when another player is bound.
    co_return co_await RealtimeLinkOnDemand::sendOver(
        m_realtimeLink, m_services.clock, std::move(reason),
        [self, key] { return self && !self->m_disposed && self->keyIs(key) && self->isWebSocketConnected(); },
        [self, frame] { return self && self->m_services.webSocket.sendMessage(frame); }, lingerMs);
}

void DeviceSettingsProvider::writeAndSend(const std::function<void(DeviceInfoData&)>& write,
                                          const OrderedJson& command, const QString& description, RecordNeed need) {
    // Checked before the record is written, so a value that cannot be sent is not shown.
    if (!checkConnection()) return;
    if (m_settings) {
        // The value shows before the player has answered. If the command is refused and no other
        // route works, `sendSettingsCommand` reads the settings again to replace it. Equal values
        // are not filtered out here, so setting the same value twice sends it twice.
        write(m_settings->data);
        notify();
    } else if (need == RecordNeed::required) {
        return warnNoSettingsRecord();
    }
    sendCommand(command, description);
}
#include "moc_device_settings_provider.cpp"
