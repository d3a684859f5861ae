/*
 * Holds the audio state of the bound player and sends the user's changes to it. Settings reads and
 * WebSocket frames update m_audio, and further status reads are requested when a session is bound
 * or the socket drops while HTTP still works. The settings provider owns the connection, the
 * stored record and the device binding, so commands and record edits go through it. Volume
 * commands first pass through a latest-wins queue, each tagged with its device. Most changes are
 * shown before the device answers, and several schedule a delayed output request afterwards.
 */
#include "providers/device_audio_provider.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/log/peer_input_log.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/commands/device_settings_command.h"
#include "data/services/realtime/web_socket_service.h"
#include "domain/device/audio_device_profile.h"
#include "my_app.h"
#include "providers/device_settings_provider.h"
#include <QJsonDocument>
#include <QPointer>
#include <algorithm>

namespace {
const QString kAudioProviderTag = QStringLiteral("[DeviceAudioProvider] ");
const QString kAudioNoRecord = QStringLiteral("deviceSettingsInfo == null");

QString maskedAudioKey(const std::optional<QString>& key) {
    return key ? AudioDeviceProfile::maskedDeviceKey(*key) : QStringLiteral("null");
}

// QML cannot read the capability structs directly, so each port becomes a map whose keys are the
// names the pages use.
QVariantList audioPortsForQml(const QList<AudioPortCapability>& ports) {
    QVariantList list;
    for (const AudioPortCapability& p : ports)
        list.append(QVariantMap{{QStringLiteral("id"), p.id}, {QStringLiteral("uiType"), p.uiType},
                                {QStringLiteral("available"), p.available}});
    return list;
}

QString audioOnOff(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
}  // namespace

// Gives an empty string when the command has no volume_value; the queue compares commands by this
// text.
QString DeviceAudioProvider::QueuedVolumeCommand::volumeValue() const {
    return command.value(QStringLiteral("volume_value")).toString();
}

// The queue's callbacks hold a QPointer, since a queued command can come up after the provider is
// gone. Two commands count as equal only when both device and value match, so the same volume for
// another player is not taken for a repeat.
DeviceAudioProvider::DeviceAudioProvider(Services services, QObject* parent)
    : QObject(parent), m_services(services), m_settings(services.settings) {
    QPointer<DeviceAudioProvider> self(this);
    m_volumeQueue = std::make_unique<LatestWinsAsyncScheduler<QueuedVolumeCommand>>(
        m_services.clock, 0,
        [self](QueuedVolumeCommand queued, std::shared_ptr<LatestWinsExecutionContext>) -> QCoro::Task<> {
            if (!self) co_return;
            co_await self->runVolumeCommand(std::move(queued));
        },
        [](const QueuedVolumeCommand& a, const QueuedVolumeCommand& b) {
            return a.deviceKey == b.deviceKey && a.volumeValue() == b.volumeValue();
        },
        [](std::exception_ptr) { qCWarning(lcUi).noquote() << kAudioProviderTag + QStringLiteral("音量命令调度失败"); });
    // Taken before the connections below, so that the first change of the settings provider is
    // compared with real values and not with an empty view.
    m_recordView = recordView();
    connect(&m_settings, &DeviceSettingsProvider::boundDeviceChanged, this, &DeviceAudioProvider::forgetBoundDevice);
    connect(&m_settings, &DeviceSettingsProvider::linkReadingsForgotten, this, &DeviceAudioProvider::forgetLinkReadings);
    connect(&m_settings, &DeviceSettingsProvider::settingsRead, this, &DeviceAudioProvider::takeSettingsRead);
    // The settings provider changes for many reasons; this passes on only those that alter the two
    // record fields shown here.
    connect(&m_settings, &DeviceSettingsProvider::changed, this, [this] {
        const RecordView view = recordView();
        if (view == m_recordView) return;
        m_recordView = view;
        notify();
    });
    connect(&m_settings, &DeviceSettingsProvider::sessionDeviceBound, this, [this](const QString& address) {
        // The lambda captures nothing and takes its values as parameters, because parameters are
        // copied into the coroutine frame while captures would die with the temporary lambda at
        // the first suspension.
        Async::startDetached([](QPointer<DeviceAudioProvider> p, QString ip) -> QCoro::Task<> {
            if (p) co_await p->requestAudioStatus(ip);
        }(this, address), "audio status read");
    });
    connect(&m_services.webSocket, &WebSocketService::statusChanged, this, &DeviceAudioProvider::onWebSocketStatus);
    connect(&m_services.webSocket, &WebSocketService::messageReceived, this, &DeviceAudioProvider::handleWebSocketMessage);
}

// The queue is disposed here by hand: a QPointer to this object is cleared only in the QObject
// destructor, when the members its callback would use are already destroyed.
DeviceAudioProvider::~DeviceAudioProvider() {
    ++m_audioStatusGeneration;
    m_musicMuteWriteToken = 0;
    if (m_volumeQueue) m_volumeQueue->dispose();
}

DeviceAudioProvider* DeviceAudioProvider::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::deviceAudioProvider);
}

bool DeviceAudioProvider::disposed() const { return m_settings.isDisposed(); }

bool DeviceAudioProvider::keyIs(const std::optional<QString>& key) const { return m_settings.isBoundTo(key); }

// Silent once the settings provider is disposed, so callers may change state and call this without
// testing first.
void DeviceAudioProvider::notify() {
    if (!disposed()) emit changed();
}

void DeviceAudioProvider::afterDelay(qint64 ms, std::function<void()> fn) {
    m_services.clock.singleShot(ms, this, std::move(fn));
}

QString DeviceAudioProvider::deviceKey() const { return m_settings.deviceKey(); }

// ---------------------------------------------------------------- binding

// What belonged to the player bound before.
void DeviceAudioProvider::forgetBoundDevice() {
    // The running read is let go and the generation moved together, so that nothing begun for the
    // former player still counts as current for the new one.
    m_audioStatusRead.reset();
    m_audioStatusReadKey.reset();
    ++m_audioStatusGeneration;
    m_audio = DeviceAudioState{};
    m_musicMuteWriteToken = 0;
    notify();
}

// The last sent volume is forgotten as well; otherwise the same value chosen right after a
// reconnect could fall into the repeat window and never be sent.
void DeviceAudioProvider::forgetLinkReadings() {
    m_audio.forgetLinkReadings();
    m_lastSentVolumeValue.reset();
    m_lastSentVolumeAt.reset();
    notify();
}

void DeviceAudioProvider::takeSettingsRead() {
    if (!m_settings.settings()) return;
    // The copy lets a read that brings nothing new pass without a signal.
    const DeviceAudioState before = m_audio;
    m_audio.syncFromSettings(*m_settings.settings());
    if (m_audio != before) notify();
}

// ---------------------------------------------------------------- values

QVariantList DeviceAudioProvider::audioInputPortsForQml() const { return audioPortsForQml(m_audio.audioInputPorts); }
QVariantList DeviceAudioProvider::audioOutputPortsForQml() const { return audioPortsForQml(m_audio.audioOutputPorts); }

// An empty limit text counts as no limit, and without a record both fields are empty, so the
// comparison in the constructor sees either case as one state.
DeviceAudioProvider::RecordView DeviceAudioProvider::recordView() const {
    const auto& settings = m_settings.settings();
    if (!settings) return {};
    const DeviceAudioSettings& audio = settings->data.audio;
    const bool limit = audio.maxVolumeLimit && !audio.maxVolumeLimit->isEmpty();
    return {limit ? audio.maxVolumeLimit : std::nullopt, audio.digitalSignalOutputVolumeControl};
}

// The live reading comes first and the record fills in, for instance after
// queryCurrentVolumeAboutInfo has cleared the reading.
std::optional<QString> DeviceAudioProvider::effectiveMaxVolumeLimit() const {
    if (m_audio.maxVolumeLimit && !m_audio.maxVolumeLimit->isEmpty()) return m_audio.maxVolumeLimit;
    return recordView().maxVolumeLimit;
}

// Here the order is reversed: the record wins, and the live flag counts only while the record has
// no value.
std::optional<bool> DeviceAudioProvider::digitalVolumeControl() const {
    const std::optional<bool> recorded = recordView().digitalVolumeControl;
    return recorded ? recorded : m_audio.digitalFixedVolumeEnabled;
}

// Returns -1 for a missing or non-numeric volume. Readings below zero are raised to 0, so -1
// cannot be mistaken for one; a text of 42.7 gives 42.
int DeviceAudioProvider::currentVolumeRaw() const {
    if (!m_audio.currentVolume) return -1;
    bool ok = false;
    const double v = m_audio.currentVolume->trimmed().toDouble(&ok);
    if (!ok) return -1;
    return std::clamp(static_cast<int>(v), 0, VolumeAdjustPolicy::kRawMax);
}

// ---------------------------------------------------------------- realtime

void DeviceAudioProvider::onWebSocketStatus(WebSocketConnectionStatus status) {
    // Without HTTP the settings provider forgets the link's readings, and so do we.
    if (disposed() || status != WebSocketConnectionStatus::disconnected || !m_settings.hasUsableHttpMainConnection()) return;
    // The socket has stopped delivering changes but HTTP still works, so the current values are
    // read that way.
    Async::startDetached(
        [](QPointer<DeviceAudioProvider> p) -> QCoro::Task<> {
            if (p) co_await p->requestAudioStatusViaHttp({}, std::nullopt, true);
        }(this),
        "audio status read");
}

// Plain text frames are matched by prefix first, each branch returning, and only what is left is
// parsed as JSON. The prefixes must be tested before that, as such frames are not valid JSON and
// would be skipped.
void DeviceAudioProvider::handleWebSocketMessage(const QString& text) {
    if (disposed()) return;
    // Cuts off the prefix and the surrounding blanks, so "currentAudioOutput: usb" gives "usb".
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
    // This frame reports only that a mode change succeeded, not the resulting state, so a success
    // leads to a delayed output request and any other answer is ignored.
    if (text.startsWith(u"successAudioDSDOutput:")) {
        if (rest(QStringLiteral("successAudioDSDOutput:")).toLower() == u"true")
            afterDelay(kDsdResultReadMs, [this] { requestAudioOutput(); });
        return;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        PeerInputLog::debug(lcUi, "[DeviceAudioProvider] frame not JSON", m_services.clock.nowMs(),
                            kAudioProviderTag + QStringLiteral("消息不是JSON格式，跳过: ") + error.errorString());
        return;
    }
    // A valid JSON array ends here, since applyRealtimeObject takes only an object.
    if (!doc.isObject()) return;
    if (m_audio.applyRealtimeObject(doc.object())) notify();
}

// ---------------------------------------------------------------- volume

void DeviceAudioProvider::updateDeviceVolume(bool send, double rawVolume) {
    // A running music-mute change owns the volume until it ends.
    if (disposed() || musicMutePending()) return;
    const QString limit = maxVolumeLimitText();
    // The policy yields two numbers: shown goes to the display and the record, deviceValue goes to
    // the device, and the repeat test below uses the second.
    const VolumeAdjustPolicy::Step step = VolumeAdjustPolicy::volumeStep(rawVolume, limit.isEmpty() ? QStringLiteral("0") : limit);
    const QString shown = QString::number(step.shown);
    m_settings.editRecord([&](DeviceInfoData& data) { data.audio.decoderVolume = shown; });
    m_audio.currentVolume = shown;
    notify();
    // With send false only the display and the record follow. Leaving before the bookkeeping below
    // also means that a volume not sent for want of a connection is not remembered as sent.
    if (!send || !m_settings.checkConnection()) return;
    const qint64 now = m_services.clock.nowMs();
    // Drops only an immediate repeat: 40, 40 within the window sends one command, while 40, 41, 40
    // sends three to the queue. A dropped repeat does not renew the time, so the window runs from
    // the last value queued.
    if (m_lastSentVolumeValue == step.deviceValue && m_lastSentVolumeAt && now - *m_lastSentVolumeAt <= kSameVolumeWindowMs)
        return;
    m_lastSentVolumeValue = step.deviceValue;
    m_lastSentVolumeAt = now;
    const QString value = QString::number(step.deviceValue);
    // The device key is fixed now, when the user acts, so that runVolumeCommand can notice a
    // switch of player in between.
    m_volumeQueue->add(QueuedVolumeCommand{DeviceSettingsCommand::make(QStringLiteral("changeVolume"),
                                                                       {{QStringLiteral("volume_value"), value},
                                                                        {QStringLiteral("direction"), QString()}}),
                                           QStringLiteral("更新设备音量: ") + value, m_settings.boundDeviceKey()});
}

// A command can wait in the queue while another player is bound. Sending it then would set the old
// player's volume on the new one, so differing keys discard it.
QCoro::Task<> DeviceAudioProvider::runVolumeCommand(QueuedVolumeCommand queued) {
    if (disposed()) co_return;
    if (queued.deviceKey != m_settings.boundDeviceKey()) {
        qCInfo(lcUi).noquote() << kAudioProviderTag + QStringLiteral("丢弃旧设备的待发送音量命令: ") + maskedAudioKey(queued.deviceKey)
                                      + QStringLiteral(" -> ") + maskedAudioKey(m_settings.boundDeviceKey());
        co_return;
    }
    co_await m_settings.sendSettingsCommand(queued.command, queued.description);
}

QCoro::Task<> DeviceAudioProvider::idleVolumeQueue() { co_await m_volumeQueue->idle(); }

// The message is a null QVariant when adjusting is allowed, which QML can tell apart from an empty
// text.
QVariantMap DeviceAudioProvider::checkCanAdjustVolumeSync() const {
    const VolumeAdjustPolicy::Verdict v = VolumeAdjustPolicy::check(m_audio);
    return {{QStringLiteral("canAdjust"), v.canAdjust},
            {QStringLiteral("message"), v.canAdjust ? QVariant() : QVariant(v.message)}};
}

// An unknown lock reason refuses too, because an empty optional does not equal 0.
bool DeviceAudioProvider::canAdjustMaxVolume() const {
    return !disposed() && m_settings.hasUsableHttpMainConnection() && m_audio.volumeLockReason == 0;
}

void DeviceAudioProvider::updateMaxVolume(const QString& limit) {
    if (!canAdjustMaxVolume() || !m_settings.checkConnection()) return;
    // The limit is sent only if the record took it, unlike the digital volume control and filter
    // changes, which go on without a record.
    if (!m_settings.editRecord([&](DeviceInfoData& data) { data.audio.maxVolumeLimit = limit; })) {
        qCWarning(lcUi).noquote() << kAudioProviderTag + kAudioNoRecord;
        return;
    }
    m_settings.sendCommand(DeviceSettingsCommand::single(QStringLiteral("changeMaxVolume"), limit),
                           QStringLiteral("更新最大音量限制: ") + limit);
}

// Predicts the volume lock so that the page reacts at once, then sends the command and later
// requests the output state.
void DeviceAudioProvider::modifyDigitalSignalVolumeControlStatus(bool enabled) {
    if (!m_settings.checkConnection()) return;
    if (!m_settings.editRecord([&](DeviceInfoData& data) { data.audio.digitalSignalOutputVolumeControl = enabled; }))
        qCWarning(lcUi).noquote() << kAudioProviderTag + kAudioNoRecord + QStringLiteral(", continue sending digital volume control command");
    m_audio.digitalFixedVolumeEnabled = enabled;
    const std::optional<qint64> lock = m_audio.volumeLockReason;
    // Only an unknown reason, 0 or 1 may be replaced; a lock with another reason does not depend
    // on this switch and stays.
    if (!lock || *lock == 0 || *lock == 1) {
        if (currentOutputSupportsLocalVolume()) {
            m_audio.canAdjustVolume = true;
            m_audio.fixedVolume = false;
            m_audio.volumeLockReason = 0;
        } else {
            // Without local volume, enabled means a fixed volume: true gives not adjustable and
            // reason 1, and false turns reason 1 back to 0 but leaves an unknown reason unknown.
            m_audio.canAdjustVolume = !enabled;
            m_audio.fixedVolume = enabled;
            if (enabled) m_audio.volumeLockReason = 1;
            else if (lock == 1) m_audio.volumeLockReason = 0;
        }
    }
    notify();
    m_settings.sendCommand(DeviceSettingsCommand::single(QStringLiteral("modifyDigitalSignalVolumeControlStatus"), enabled),
                           QStringLiteral("设置纯数字信号输出音量控制: ") + audioOnOff(enabled));
    afterDelay(kAfterCommandReadMs, [this] { requestAudioOutput(); });
}

// Clears the old readings first, so currentVolumeRaw gives -1 until an answer comes. The WebSocket
// query is only a fallback for a failed HTTP read on a connection that has nothing but the socket.
void DeviceAudioProvider::queryCurrentVolumeAboutInfo() {
    m_audio.currentVolume.reset();
    m_audio.maxVolumeLimit.reset();
    Async::startDetached([](QPointer<DeviceAudioProvider> p) -> QCoro::Task<> {
        if (!p) co_return;
        const bool read = co_await p->requestAudioStatusViaHttp({}, std::nullopt, true);
        // The provider may have been destroyed during the read, so the pointer is tested again
        // before its members are used.
        if (!p || read) co_return;
        if (p->m_settings.checkWebSocketOnlyConnection())
            p->m_settings.sendCommand(DeviceSettingsCommand::message(QStringLiteral("queryCurrentVolumeAboutInfo")),
                                      QStringLiteral("查询当前音量相关信息"));
    }(this), "volume information");
}

// Works like queryCurrentVolumeAboutInfo but keeps the present readings, so the shown volume does
// not disappear while the request runs.
void DeviceAudioProvider::refreshCurrentVolumeAboutInfo() {
    Async::startDetached([](QPointer<DeviceAudioProvider> p) -> QCoro::Task<> {
        if (!p) co_return;
        const bool read = co_await p->requestAudioStatus();
        if (!p || read) co_return;
        if (p->m_settings.checkWebSocketOnlyConnection())
            p->m_settings.sendCommand(DeviceSettingsCommand::message(QStringLiteral("queryCurrentVolumeAboutInfo")),
                                      QStringLiteral("刷新当前音量相关信息"));
    }(this), "volume information");
}

// ---------------------------------------------------------------- output modes

void DeviceAudioProvider::updateDsdOutputMode(const QString& outputType, int modeIndex) {
    if (!m_settings.checkConnection()) return;
    // An unknown setting counts as on. When it is off, a choice other than 1 sends nothing and
    // puts the display back to D2P.
    if (!digitalVolumeControl().value_or(true) && modeIndex != 1) {
        qCWarning(lcUi).noquote() << kAudioProviderTag + QStringLiteral("digital volume control is off, DSD output is locked to D2P");
        m_audio.dsdOutputMode = QStringLiteral("1");
        notify();
        return;
    }
    // The order is the meaning of modeIndex: 2 stores "2" in the state but sends "DOP", so
    // reordering the list would change what the device receives.
    static const QStringList kModes = {QStringLiteral("DSD"), QStringLiteral("D2P"), QStringLiteral("DOP")};
    if (modeIndex < 0 || modeIndex >= kModes.size()) {
        qCWarning(lcUi).noquote() << kAudioProviderTag + QStringLiteral("Invalid DSD mode index: %1").arg(modeIndex);
        return;
    }
    m_audio.dsdOutputMode = QString::number(modeIndex);
    notify();
    m_settings.sendCommand(DeviceSettingsCommand::make(QStringLiteral("setAudioDSDOutput"),
                                                       {{QStringLiteral("output_type"), outputType},
                                                        {QStringLiteral("dsd_output"), kModes.at(modeIndex)}}),
                           QStringLiteral("更新DSD输出模式: %1 -> %2 (索引: %3)").arg(outputType, kModes.at(modeIndex)).arg(modeIndex));
    afterDelay(kAfterCommandReadMs, [this] { requestAudioOutput(); });
}

// A missing record is only logged here, because the device can still take the filter index.
void DeviceAudioProvider::updateDigitalFilterMode(int index) {
    if (!m_settings.checkConnection()) return;
    m_audio.numFilter = QString::number(index);
    if (!m_settings.editRecord([&](DeviceInfoData& data) { data.audio.decoderNumFilterMode = QString::number(index); }))
        qCWarning(lcUi).noquote() << kAudioProviderTag + kAudioNoRecord + QStringLiteral(", continue sending digital filter command");
    notify();
    m_settings.sendCommand(DeviceSettingsCommand::single(QStringLiteral("changeNumFilterMode"), index),
                           QStringLiteral("更新数字滤波器模式索引: %1").arg(index));
    afterDelay(kAfterCommandReadMs, [this] { requestAudioOutput(); });
}

// Despite its name this changes the fixed sampling rate for DSD output, not the filter. Without a
// record nothing is sent.
void DeviceAudioProvider::updateDecoderNumFilterMode(const QString& rate) {
    if (!m_settings.checkConnection()) return;
    if (!m_settings.editRecord([&](DeviceInfoData& data) { data.dsd.fixSamplingOutput = rate; })) {
        qCWarning(lcUi).noquote() << kAudioProviderTag + kAudioNoRecord;
        return;
    }
    m_settings.sendCommand(DeviceSettingsCommand::single(QStringLiteral("changeFixSamplingOutput"), rate),
                           QStringLiteral("更新DSD固定采样率输出: ") + rate);
}

// The former answer and its error are cleared together, so an old result cannot pass for the new
// one. HTTP is tried first, and the socket is asked only if that read fails and no other
// connection exists.
void DeviceAudioProvider::queryCanSettingsFixSamplingOutput() {
    m_audio.canSettingsFixSamplingOutput.reset();
    m_audio.maxFixSampling.reset();
    m_audio.fixSamplingQueryError.reset();
    Async::startDetached([](QPointer<DeviceAudioProvider> p) -> QCoro::Task<> {
        if (!p) co_return;
        const bool read = co_await p->requestAudioStatusViaHttp({}, std::nullopt, true);
        if (!p || read || !p->m_settings.checkWebSocketOnlyConnection()) co_return;
        p->m_settings.sendCommand(DeviceSettingsCommand::message(QStringLiteral("queryCanSettingsFixSamplingOutput")), {});
    }(this), "fixed sampling query");
}
#include "moc_device_audio_provider.cpp"
