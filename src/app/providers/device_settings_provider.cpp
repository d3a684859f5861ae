#include "providers/device_settings_provider.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/models/device/audio_input_route_set_result.h"
#include "data/models/device/audio_output_route_set_result.h"
#include "data/services/commands/device_settings_command.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/device_settings_api.h"
#include "data/services/realtime/web_socket_service.h"
#include "data/services/session/current_device_source.h"
#include "domain/settings/audio_io_rules.h"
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

QString maskedSettingsKey(const std::optional<QString>& key) {
    return key ? AudioDeviceProfile::maskedDeviceKey(*key) : QStringLiteral("null");
}

QVariantList settingsPortsForQml(const QList<AudioPortCapability>& ports) {
    QVariantList list;
    for (const AudioPortCapability& p : ports)
        list.append(QVariantMap{{QStringLiteral("id"), p.id}, {QStringLiteral("uiType"), p.uiType},
                                {QStringLiteral("available"), p.available}});
    return list;
}

// Commands that write into the settings record need one; without it nothing is sent.
void warnNoSettingsRecord() { qCWarning(lcUi).noquote() << kSettingsProviderTag + kSettingsNoRecord; }

QString settingsOnOff(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
}  // namespace

QString DeviceSettingsProvider::QueuedVolumeCommand::volumeValue() const {
    return command.value(QStringLiteral("volume_value")).toString();
}

DeviceSettingsProvider::DeviceSettingsProvider(Services services, QObject* parent)
    : QObject(parent), m_services(services) {
    QPointer<DeviceSettingsProvider> self(this);
    m_volumeQueue = std::make_unique<LatestWinsAsyncScheduler<QueuedVolumeCommand>>(
        m_services.clock, 0,
        [self](QueuedVolumeCommand queued, std::shared_ptr<LatestWinsExecutionContext>) -> QCoro::Task<> {
            if (!self) co_return;
            co_await self->runVolumeCommand(std::move(queued));
        },
        [](const QueuedVolumeCommand& a, const QueuedVolumeCommand& b) {
            return a.deviceKey == b.deviceKey && a.volumeValue() == b.volumeValue();
        },
        [](std::exception_ptr) { qCWarning(lcUi).noquote() << kSettingsProviderTag + QStringLiteral("音量命令调度失败"); });
    m_statusConnection = connect(&m_services.webSocket, &WebSocketService::statusChanged, this,
                                 &DeviceSettingsProvider::onWebSocketStatus);
    m_messageConnection = connect(&m_services.webSocket, &WebSocketService::messageReceived, this,
                                  &DeviceSettingsProvider::handleWebSocketMessage);
    if (isWebSocketConnected()) Async::startDetached([](QPointer<DeviceSettingsProvider> p) -> QCoro::Task<> {
        if (p) co_await p->requestDeviceSettings();
    }(self), "settings read");
}

DeviceSettingsProvider::~DeviceSettingsProvider() { dispose(); }

DeviceSettingsProvider* DeviceSettingsProvider::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::deviceSettingsProvider);
}

bool DeviceSettingsProvider::hasUsableHttpMainConnection() const {
    if (m_httpMainConnectionChecker) return m_httpMainConnectionChecker();
    return m_services.transport.hasActiveDeviceEndpoint();
}

bool DeviceSettingsProvider::isWebSocketConnected() const {
    return m_services.webSocket.status() == WebSocketConnectionStatus::connected;
}

void DeviceSettingsProvider::notify() {
    if (!m_disposed) emit changed();
}

void DeviceSettingsProvider::setError(const QString& message) {
    m_errorMessage = message;
    notify();
}

void DeviceSettingsProvider::afterDelay(qint64 ms, std::function<void()> fn) {
    m_services.clock.singleShot(ms, this, std::move(fn));
}

// ---------------------------------------------------------------- binding

void DeviceSettingsProvider::bindAudioDevice(const QString& deviceKey) {
    const QString key = deviceKey.trimmed();
    if (m_disposed || key.isEmpty() || m_deviceKey == key) return;
    m_deviceKey = key;
    forgetBoundDevice();
    qCInfo(lcUi).noquote() << kSettingsProviderTag + QStringLiteral("音频缓存已切换设备: ") + maskedSettingsKey(m_deviceKey);
    notify();
}

void DeviceSettingsProvider::followSession(CurrentDeviceSource& session) {
    auto follow = [this, s = &session] {
        const CurrentDevice device = s->currentDeviceValue();
        if (!device.isSet()) {
            if (m_deviceKey) clearAudioDeviceBinding();
            return;
        }
        const QString key = AudioDeviceProfile::buildDeviceKey(device.address, {}, device.serial.value_or(QString()));
        if (key == m_deviceKey) return;
        bindAudioDevice(key);
        Async::startDetached([](QPointer<DeviceSettingsProvider> p, QString ip) -> QCoro::Task<> {
            if (p) co_await p->requestAudioStatus(ip);
        }(this, device.address), "audio status read");
    };
    session.observeCurrentDevice(this, follow);
    follow();
}

void DeviceSettingsProvider::clearAudioDeviceBinding() {
    m_deviceKey.reset();
    forgetBoundDevice();
    notify();
}

// What belonged to the player bound before.
void DeviceSettingsProvider::forgetBoundDevice() {
    m_audioStatusRead.reset();
    m_audioStatusReadKey.reset();
    m_settings.reset();
    m_deviceTimeZone.reset();
    m_deviceTimeZoneId.reset();
    resetAudioDeviceState();
    m_musicMuteWriteToken = 0;
    emit boundDeviceChanged();
}

void DeviceSettingsProvider::resetAudioDeviceState() {
    ++m_audioStatusGeneration;
    m_audio = DeviceAudioState{};
}

void DeviceSettingsProvider::forgetDeviceReadings() {
    m_settings.reset();
    m_deviceTimeZone.reset();
    m_deviceTimeZoneId.reset();
    m_audio.forgetLinkReadings();
    m_lastSentVolumeValue.reset();
    m_lastSentVolumeAt.reset();
    emit linkReadingsForgotten();
}

void DeviceSettingsProvider::dispose() {
    if (m_disposed) return;
    m_disposed = true;
    ++m_audioStatusGeneration;
    m_musicMuteWriteToken = 0;
    if (m_volumeQueue) m_volumeQueue->dispose();
    disconnect(m_statusConnection);
    disconnect(m_messageConnection);
}

// ---------------------------------------------------------------- values

QVariantList DeviceSettingsProvider::audioInputPortsForQml() const { return settingsPortsForQml(m_audio.audioInputPorts); }
QVariantList DeviceSettingsProvider::audioOutputPortsForQml() const { return settingsPortsForQml(m_audio.audioOutputPorts); }

std::optional<QString> DeviceSettingsProvider::effectiveMaxVolumeLimit() const {
    if (m_audio.maxVolumeLimit && !m_audio.maxVolumeLimit->isEmpty()) return m_audio.maxVolumeLimit;
    if (m_settings && m_settings->data.audio.maxVolumeLimit && !m_settings->data.audio.maxVolumeLimit->isEmpty())
        return m_settings->data.audio.maxVolumeLimit;
    return std::nullopt;
}

int DeviceSettingsProvider::currentVolumeRaw() const {
    if (!m_audio.currentVolume) return -1;
    bool ok = false;
    const double v = m_audio.currentVolume->trimmed().toDouble(&ok);
    if (!ok) return -1;
    return std::clamp(static_cast<int>(v), 0, VolumeAdjustPolicy::kRawMax);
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
    if (m_disposed || !hasUsableHttpMainConnection()) co_return false;
    QPointer<DeviceSettingsProvider> self(this);
    const std::optional<QString> key = m_deviceKey;
    const quint64 readMark = m_readObserver ? m_readObserver->settingsReadStarting() : 0;
    m_isLoading = true;
    m_errorMessage.reset();
    notify();
    const ApiResult<DeviceSettingsRead> reply = co_await m_services.api.getDeviceSettings();
    if (!self || m_disposed) co_return false;
    bool ok = false;
    if (!reply.ok()) {
        m_errorMessage = QStringLiteral("获取设置信息失败：响应为空");
    } else if (m_deviceKey != key) {
        qCInfo(lcUi).noquote() << kSettingsProviderTag + QStringLiteral("丢弃旧设备的原始设置响应: ") + maskedSettingsKey(key) + QStringLiteral(" -> ")
                                      + maskedSettingsKey(m_deviceKey);
    } else {
        m_deviceTimeZone = reply->timeZone;
        m_deviceTimeZoneId = reply->timeZoneId;
        const QString& error = reply->parseError;
        if (reply->info) {
            m_settings = reply->info;
            m_audio.syncFromSettings(*m_settings);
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
        refreshSettings(QStringLiteral("websocket_connected"));
    } else if (status == WebSocketConnectionStatus::disconnected) {
        if (hasUsableHttpMainConnection()) {
            Async::startDetached(
                [](QPointer<DeviceSettingsProvider> p) -> QCoro::Task<> {
                    if (p) co_await p->requestAudioStatusViaHttp({}, std::nullopt, true);
                }(this),
                "audio status read");
            return;
        }
        forgetDeviceReadings();
        notify();
    }
}

void DeviceSettingsProvider::handleWebSocketMessage(const QString& text) {
    if (m_disposed) return;
    const auto rest = [&text](const QString& prefix) { return text.mid(prefix.size()).trimmed(); };
    if (text.startsWith(u"currentAudioOutput:")) {
        m_audio.currentAudioOutput = rest(QStringLiteral("currentAudioOutput:"));
        notify();
        return;
    }
    if (text.startsWith(u"currentAudioInput:")) {
        m_audio.currentAudioInput = rest(QStringLiteral("currentAudioInput:"));
        notify();
        return;
    }
    if (text.startsWith(u"queryCanSettingsUsbDacAsOutput:")) {
        m_audio.canSettingsUsbDacAsOutput = DeviceAudioState::readBool(rest(QStringLiteral("queryCanSettingsUsbDacAsOutput:")));
        notify();
        return;
    }
    if (text.startsWith(u"modifyDeviceName")) {
        if (text.contains(u"success")) m_modifyDeviceNameResult = QStringLiteral("success");
        else if (text.contains(u"fail")) m_modifyDeviceNameResult = QStringLiteral("fail");
        notify();
        return;
    }
    if (text.startsWith(u"successAudioDSDOutput:")) {
        if (rest(QStringLiteral("successAudioDSDOutput:")).toLower() == u"true")
            afterDelay(kDsdResultReadMs, [this] { requestAudioOutput(); });
        return;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        qCDebug(lcUi).noquote() << kSettingsProviderTag + QStringLiteral("消息不是JSON格式，跳过: ") + error.errorString();
        return;
    }
    if (!doc.isObject()) return;
    if (m_audio.applyRealtimeObject(doc.object())) notify();
}

// ---------------------------------------------------------------- transport

bool DeviceSettingsProvider::checkConnection() {
    if (isWebSocketConnected() || hasUsableHttpMainConnection()) return true;
    setError(kSettingsNotConnected);
    return false;
}

bool DeviceSettingsProvider::checkWebSocketOnlyConnection() {
    if (isWebSocketConnected()) return true;
    setError(kSettingsWebSocketOnly);
    return false;
}

bool DeviceSettingsProvider::sendWebSocketMessage(const OrderedJson& message, const QString& description) {
    if (DeviceSettingsCommand::isSettingsCommand(message)) {
        if (DeviceSettingsCommand::operateOf(message) == u"changeVolume") {
            m_volumeQueue->add(QueuedVolumeCommand{message, description, m_deviceKey});
        } else {
            Async::startDetached(runSettingsCommand(message, description), "settings command");
        }
        return true;
    }
    if (isWebSocketConnected()) return m_services.webSocket.sendMessage(QString::fromUtf8(message.toJson()));
    setError(kSettingsWebSocketOnly);
    return false;
}

void DeviceSettingsProvider::sendPathA(const OrderedJson& command, const QString& description) {
    sendWebSocketMessage(command, description);
}

QCoro::Task<> DeviceSettingsProvider::runSettingsCommand(OrderedJson command, QString description) {
    co_await sendSettingsCommand(std::move(command), std::move(description));
}

QCoro::Task<bool> DeviceSettingsProvider::sendSettingsCommand(OrderedJson command, QString description) {
    QPointer<DeviceSettingsProvider> self(this);
    const std::optional<QString> key = m_deviceKey;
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
    if (isWebSocketConnected() && m_services.webSocket.sendMessage(QString::fromUtf8(command.toJson()))) {
        qCDebug(lcUi).noquote() << kSettingsProviderTag + QStringLiteral("WebSocket兜底设置命令已发送: ") + description;
        co_return true;
    }
    completeSettingsCommandResult(command, false);
    setError(QStringLiteral("设置命令发送失败: ") + description);
    // The value was shown before it was sent; a refusal must not leave it standing.
    if (refused && m_deviceKey == key) refreshSettings(QStringLiteral("command_refused"));
    co_return false;
}

void DeviceSettingsProvider::completeSettingsCommandResult(const OrderedJson& command, bool succeeded) {
    if (DeviceSettingsCommand::operateOf(command) != u"modifyDeviceName") return;
    m_modifyDeviceNameResult = succeeded ? QStringLiteral("success") : QStringLiteral("fail");
    notify();
}

// ---------------------------------------------------------------- commands

void DeviceSettingsProvider::updateDeviceName(const QString& name) {
    if (!checkConnection()) return;
    m_modifyDeviceNameResult.reset();
    notify();
    sendPathA(DeviceSettingsCommand::single(QStringLiteral("modifyDeviceName"), name), QStringLiteral("修改设备名称: ") + name);
}

void DeviceSettingsProvider::clearModifyDeviceNameResult() {
    m_modifyDeviceNameResult.reset();
    notify();
}

void DeviceSettingsProvider::adoptMqaUnfold(bool supported, std::optional<bool> enabled) {
    if (!m_settings) return;
    DeviceAudioSettings& audio = m_settings->data.audio;
    if (audio.mqaUnfoldSupported == supported && audio.mqaUnfoldEnabled == enabled) return;
    audio.mqaUnfoldSupported = supported;
    audio.mqaUnfoldEnabled = enabled;
    notify();
}

void DeviceSettingsProvider::adoptDeviceName(const QString& name) {
    if (m_settings) m_settings->data.about.deviceName = name;
}

void DeviceSettingsProvider::updateOtgMode(const QString& mode) {
    if (!checkConnection()) return;
    if (m_settings && m_settings->data.common.otgmode == mode) return;
    if (m_settings) {
        m_settings->data.common.otgmode = mode;
        notify();
    }
    const QString sent = mode == u"Device" ? QStringLiteral("USB") : mode;
    sendPathA(DeviceSettingsCommand::single(QStringLiteral("changeOtgMode"), sent),
              QStringLiteral("更新OTG模式: %1 (发送值: %2)").arg(mode, sent));
}

void DeviceSettingsProvider::updateSystemTime(int hour, int minute) {
    if (!checkConnection()) return;
    sendPathA(DeviceSettingsCommand::make(QStringLiteral("changeSystemTime"),
                                          {{QStringLiteral("changeHour"), hour}, {QStringLiteral("changeMinute"), minute}}),
              QStringLiteral("更新系统时间: %1:%2").arg(hour).arg(minute));
}

void DeviceSettingsProvider::updateSystemDate(int year, int month, int dayOfMonth) {
    if (!checkConnection()) return;
    sendPathA(DeviceSettingsCommand::make(QStringLiteral("changeSystemDate"),
                                          {{QStringLiteral("changeYear"), year},
                                           {QStringLiteral("changeMonth"), month},
                                           {QStringLiteral("changeDayOfMonth"), dayOfMonth}}),
              QStringLiteral("更新系统日期: %1-%2-%3").arg(year).arg(month).arg(dayOfMonth));
}

void DeviceSettingsProvider::updateAutoSetTime(bool enabled) {
    if (!checkConnection() || !m_settings) return;
    m_settings->data.common.autoTime = enabled ? 1 : 0;
    notify();
    sendPathA(DeviceSettingsCommand::single(QStringLiteral("changeAutoSettingTime"), enabled),
              QStringLiteral("更新自动设置时间: ") + (enabled ? QStringLiteral("开启") : QStringLiteral("关闭")));
}

void DeviceSettingsProvider::updateTimeZone(const QString& zone, const QString& zoneId) {
    if (!checkConnection()) return;
    const QString id = zoneId.trimmed();
    if (m_settings && m_settings->data.common.timeZone == zone
        && (id.isEmpty() || m_settings->data.common.timeZoneId == id))
        return;
    if (m_settings) {
        m_settings->data.common.timeZone = zone;
        if (!id.isEmpty()) m_settings->data.common.timeZoneId = id;
        notify();
    }
    OrderedJson command = DeviceSettingsCommand::single(QStringLiteral("changeTimeZone"), zone);
    if (!id.isEmpty()) command.set(QStringLiteral("changeTimeZoneId"), id);
    sendPathA(command, QStringLiteral("更新时区: ") + zone + (id.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(id)));
}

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
    const QString previous = m_settings->data.common.language;
    m_settings->data.common.language = name;
    notify();
    const bool ok = co_await sendSettingsCommand(
        DeviceSettingsCommand::single(QStringLiteral("changeLanguage"), QString::number(index)),
        QStringLiteral("更新语言索引: %1 (%2)").arg(index).arg(name));
    if (!self || !keyIs(key)) co_return false;
    if (ok) {
        co_await refreshSettingsAfterLanguageChange(key, name);
        co_return true;
    }
    if (m_settings && m_settings->data.common.language == name) {
        m_settings->data.common.language = previous;
        notify();
    }
    co_return false;
}

QCoro::Task<> DeviceSettingsProvider::refreshSettingsAfterLanguageChange(std::optional<QString> key, QString name) {
    if (!hasUsableHttpMainConnection()) co_return;
    QPointer<DeviceSettingsProvider> self(this);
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
    writeAndSend([&](DeviceInfoData& data) { data.audio.volumeReset = enabled; },
                 DeviceSettingsCommand::single(QStringLiteral("changeOutputMute"), enabled),
              QStringLiteral("更新模拟输出静音: ") + settingsOnOff(enabled));
}

void DeviceSettingsProvider::updateVolumeDisplayMode(int mode) {
    const int value = mode == 1 ? 1 : 0;
    writeAndSend([&](DeviceInfoData& data) { data.audio.volumeShowMode = value; },
                 DeviceSettingsCommand::make(QStringLiteral("changeVolumeMode"), {{QStringLiteral("changeVolumeShowMode"), value}}),
              QStringLiteral("设置音量显示模式: %1").arg(mode));
}

void DeviceSettingsProvider::updatePlayListMaxNum(int count) {
    writeAndSend([&](DeviceInfoData& data) { data.audio.playListMaxNum = QString::number(count); },
                 DeviceSettingsCommand::single(QStringLiteral("playListMaxNum"), count),
              QStringLiteral("更新播放列表最大曲目: %1").arg(count));
}

void DeviceSettingsProvider::updateDecoderNumFilterMode(const QString& rate) {
    writeAndSend([&](DeviceInfoData& data) { data.dsd.fixSamplingOutput = rate; },
                 DeviceSettingsCommand::single(QStringLiteral("changeFixSamplingOutput"), rate),
              QStringLiteral("更新DSD固定采样率输出: ") + rate);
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
    if (style >= 5 && style <= 7) co_return co_await updateNewScreenSaverStyleViaHttp(style);
    if (!checkConnection()) co_return false;
    if (!m_settings) {
        warnNoSettingsRecord();
        co_return false;
    }
    m_settings->data.display.screenSaverStyle = style;
    notify();
    sendPathA(DeviceSettingsCommand::single(QStringLiteral("changeScreenSaverStyle"), style),
              QStringLiteral("更新屏保样式: %1").arg(style));
    co_return true;
}

QCoro::Task<bool> DeviceSettingsProvider::updateNewScreenSaverStyleViaHttp(int style) {
    QPointer<DeviceSettingsProvider> self(this);
    const std::optional<QString> key = m_deviceKey;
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
            m_services.api.notifyDeviceFirmwareTooOld();
            if (!m_settings->data.display.screenSaverStyle && previous) {
                m_settings->data.display.screenSaverStyle = previous;
                notify();
            }
            co_return false;
        }
    }
    if (m_settings && m_settings->data.display.screenSaverStyle == style) {
        m_settings->data.display.screenSaverStyle = previous;
        notify();
    }
    co_return false;
}

void DeviceSettingsProvider::sendCloseCommand() {
    if (!checkWebSocketOnlyConnection()) return;
    sendWebSocketMessage(DeviceSettingsCommand::message(QStringLiteral("close")), {});
}

bool DeviceSettingsProvider::restoreFactory() {
    if (!checkWebSocketOnlyConnection()) return false;
    return sendWebSocketMessage(DeviceSettingsCommand::message(QStringLiteral("restoreFactory")), {});
}

// ---------------------------------------------------------------- volume

void DeviceSettingsProvider::updateDeviceVolume(bool send, double rawVolume) {
    // A running music-mute change owns the volume until it ends.
    if (m_disposed || musicMutePending()) return;
    const QString limit = maxVolumeLimitText();
    const VolumeAdjustPolicy::Step step = VolumeAdjustPolicy::volumeStep(rawVolume, limit.isEmpty() ? QStringLiteral("0") : limit);
    const QString shown = QString::number(step.shown);
    if (m_settings) m_settings->data.audio.decoderVolume = shown;
    m_audio.currentVolume = shown;
    notify();
    if (!send || !checkConnection()) return;
    const qint64 now = m_services.clock.nowMs();
    if (m_lastSentVolumeValue == step.deviceValue && m_lastSentVolumeAt && now - *m_lastSentVolumeAt <= kSameVolumeWindowMs)
        return;
    m_lastSentVolumeValue = step.deviceValue;
    m_lastSentVolumeAt = now;
    const QString value = QString::number(step.deviceValue);
    sendWebSocketMessage(DeviceSettingsCommand::make(QStringLiteral("changeVolume"),
                                                     {{QStringLiteral("volume_value"), value},
                                                      {QStringLiteral("direction"), QString()}}),
                         QStringLiteral("更新设备音量: ") + value);
}

QCoro::Task<> DeviceSettingsProvider::runVolumeCommand(QueuedVolumeCommand queued) {
    if (m_disposed) co_return;
    if (queued.deviceKey != m_deviceKey) {
        qCInfo(lcUi).noquote() << kSettingsProviderTag + QStringLiteral("丢弃旧设备的待发送音量命令: ") + maskedSettingsKey(queued.deviceKey)
                                      + QStringLiteral(" -> ") + maskedSettingsKey(m_deviceKey);
        co_return;
    }
    co_await sendSettingsCommand(queued.command, queued.description);
}

QCoro::Task<> DeviceSettingsProvider::idleVolumeQueue() { co_await m_volumeQueue->idle(); }

QVariantMap DeviceSettingsProvider::checkCanAdjustVolumeSync() const {
    const VolumeAdjustPolicy::Verdict v = VolumeAdjustPolicy::check(m_audio);
    return {{QStringLiteral("canAdjust"), v.canAdjust},
            {QStringLiteral("message"), v.canAdjust ? QVariant() : QVariant(v.message)}};
}

bool DeviceSettingsProvider::canAdjustMaxVolume() const {
    return !m_disposed && hasUsableHttpMainConnection() && m_audio.volumeLockReason == 0;
}

void DeviceSettingsProvider::writeAndSend(const std::function<void(DeviceInfoData&)>& write,
                                          const OrderedJson& command, const QString& description, RecordNeed need) {
    if (!checkConnection()) return;
    if (m_settings) {
        write(m_settings->data);
        notify();
    } else if (need == RecordNeed::required) {
        return warnNoSettingsRecord();
    }
    sendPathA(command, description);
}

void DeviceSettingsProvider::updateMaxVolume(const QString& limit) {
    if (!canAdjustMaxVolume() || !checkConnection()) return;
    if (!m_settings) return warnNoSettingsRecord();
    m_settings->data.audio.maxVolumeLimit = limit;
    notify();
    sendPathA(DeviceSettingsCommand::single(QStringLiteral("changeMaxVolume"), limit),
              QStringLiteral("更新最大音量限制: ") + limit);
}

void DeviceSettingsProvider::modifyDigitalSignalVolumeControlStatus(bool enabled) {
    if (!checkConnection()) return;
    if (m_settings) m_settings->data.audio.digitalSignalOutputVolumeControl = enabled;
    else qCWarning(lcUi).noquote() << kSettingsProviderTag + kSettingsNoRecord + QStringLiteral(", continue sending digital volume control command");
    m_audio.digitalFixedVolumeEnabled = enabled;
    const std::optional<qint64> lock = m_audio.volumeLockReason;
    if (!lock || *lock == 0 || *lock == 1) {
        if (currentOutputSupportsLocalVolume()) {
            m_audio.canAdjustVolume = true;
            m_audio.fixedVolume = false;
            m_audio.volumeLockReason = 0;
        } else {
            m_audio.canAdjustVolume = !enabled;
            m_audio.fixedVolume = enabled;
            if (enabled) m_audio.volumeLockReason = 1;
            else if (lock == 1) m_audio.volumeLockReason = 0;
        }
    }
    notify();
    sendPathA(DeviceSettingsCommand::single(QStringLiteral("modifyDigitalSignalVolumeControlStatus"), enabled),
              QStringLiteral("设置纯数字信号输出音量控制: ") + settingsOnOff(enabled));
    afterDelay(kAfterCommandReadMs, [this] { requestAudioOutput(); });
}

void DeviceSettingsProvider::queryCurrentVolumeAboutInfo() {
    m_audio.currentVolume.reset();
    m_audio.maxVolumeLimit.reset();
    Async::startDetached([](QPointer<DeviceSettingsProvider> p) -> QCoro::Task<> {
        if (!p) co_return;
        const bool read = co_await p->requestAudioStatusViaHttp({}, std::nullopt, true);
        if (!p || read) co_return;
        if (p->checkWebSocketOnlyConnection())
            p->sendWebSocketMessage(DeviceSettingsCommand::message(QStringLiteral("queryCurrentVolumeAboutInfo")),
                                    QStringLiteral("查询当前音量相关信息"));
    }(this), "volume information");
}

void DeviceSettingsProvider::refreshCurrentVolumeAboutInfo() {
    Async::startDetached([](QPointer<DeviceSettingsProvider> p) -> QCoro::Task<> {
        if (!p) co_return;
        const bool read = co_await p->requestAudioStatus();
        if (!p || read) co_return;
        if (p->checkWebSocketOnlyConnection())
            p->sendWebSocketMessage(DeviceSettingsCommand::message(QStringLiteral("queryCurrentVolumeAboutInfo")),
                                    QStringLiteral("刷新当前音量相关信息"));
    }(this), "volume information");
}

void DeviceSettingsProvider::updateDsdOutputMode(const QString& outputType, int modeIndex) {
    if (!checkConnection()) return;
    const std::optional<bool> control =
        m_settings && m_settings->data.audio.digitalSignalOutputVolumeControl ? m_settings->data.audio.digitalSignalOutputVolumeControl
                                                                               : m_audio.digitalFixedVolumeEnabled;
    if (!control.value_or(true) && modeIndex != 1) {
        qCWarning(lcUi).noquote() << kSettingsProviderTag + QStringLiteral("digital volume control is off, DSD output is locked to D2P");
        m_audio.dsdOutputMode = QStringLiteral("1");
        notify();
        return;
    }
    static const QStringList kModes = {QStringLiteral("DSD"), QStringLiteral("D2P"), QStringLiteral("DOP")};
    if (modeIndex < 0 || modeIndex >= kModes.size()) {
        qCWarning(lcUi).noquote() << kSettingsProviderTag + QStringLiteral("Invalid DSD mode index: %1").arg(modeIndex);
        return;
    }
    m_audio.dsdOutputMode = QString::number(modeIndex);
    notify();
    sendPathA(DeviceSettingsCommand::make(QStringLiteral("setAudioDSDOutput"),
                                          {{QStringLiteral("output_type"), outputType},
                                           {QStringLiteral("dsd_output"), kModes.at(modeIndex)}}),
              QStringLiteral("更新DSD输出模式: %1 -> %2 (索引: %3)").arg(outputType, kModes.at(modeIndex)).arg(modeIndex));
    afterDelay(kAfterCommandReadMs, [this] { requestAudioOutput(); });
}

void DeviceSettingsProvider::updateDigitalFilterMode(int index) {
    if (!checkConnection()) return;
    m_audio.numFilter = QString::number(index);
    if (m_settings) m_settings->data.audio.decoderNumFilterMode = QString::number(index);
    else qCWarning(lcUi).noquote() << kSettingsProviderTag + kSettingsNoRecord + QStringLiteral(", continue sending digital filter command");
    notify();
    sendPathA(DeviceSettingsCommand::single(QStringLiteral("changeNumFilterMode"), index),
              QStringLiteral("更新数字滤波器模式索引: %1").arg(index));
    afterDelay(kAfterCommandReadMs, [this] { requestAudioOutput(); });
}

void DeviceSettingsProvider::queryCanSettingsFixSamplingOutput() {
    m_audio.canSettingsFixSamplingOutput.reset();
    m_audio.maxFixSampling.reset();
    m_audio.fixSamplingQueryError.reset();
    Async::startDetached([](QPointer<DeviceSettingsProvider> p) -> QCoro::Task<> {
        if (!p) co_return;
        const bool read = co_await p->requestAudioStatusViaHttp({}, std::nullopt, true);
        if (!p || read || !p->checkWebSocketOnlyConnection()) co_return;
        p->sendWebSocketMessage(DeviceSettingsCommand::message(QStringLiteral("queryCanSettingsFixSamplingOutput")), {});
    }(this), "fixed sampling query");
}
