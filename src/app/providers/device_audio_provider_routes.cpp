// The audio provider's routes: reading the audio status, switching the input
// and the output port (with their confirmation reads), the output gain and the
// music mute.
#include "providers/device_audio_provider.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/models/device/audio_input_route_set_result.h"
#include "data/models/device/audio_output_route_set_result.h"
#include "data/services/commands/device_settings_command.h"
#include "data/services/device_api/device_settings_api.h"
#include "domain/device/audio_device_profile.h"
#include "domain/settings/audio_io_rules.h"
#include "providers/device_settings_provider.h"
#include <QPointer>
#include <array>

namespace {
const QString kAudioRoutesTag = QStringLiteral("[DeviceAudioProvider] ");

// Log lines carry only the masked form of a device key; with no device bound they show the word
// null.
QString maskedRouteKey(const std::optional<QString>& key) {
    return key ? AudioDeviceProfile::maskedDeviceKey(*key) : QStringLiteral("null");
}
}  // namespace

// Joins the read in m_audioStatusRead if it was started for the device still bound, in which case
// this caller's deviceIp is not used. For another binding a new latch replaces the old one;
// callers waiting on the old latch are still released by the read that owns it.
QCoro::Task<bool> DeviceAudioProvider::requestAudioStatus(QString deviceIp) {
    std::shared_ptr<AsyncLatch> latch = m_audioStatusRead;
    if (!latch || m_audioStatusReadKey != m_settings.boundDeviceKey()) {
        latch = AsyncLatch::create();
        m_audioStatusRead = latch;
        m_audioStatusReadKey = m_settings.boundDeviceKey();
        // The latch and its key are stored before this call because a QCoro task starts running at
        // once and may finish without suspending, for example with no usable connection. It then
        // clears the two members only if they already hold its latch.
        Async::startDetached(runSharedAudioStatusRead(latch, deviceIp, m_settings.deviceKey()), "audio status read");
    }
    co_await AsyncLatch::wait(latch, m_services.clock, -1);
    // From the wait onward only the local latch is used, so the result can be returned even if the
    // provider was destroyed meanwhile.
    co_return latch->outcome() == 1;
}

QCoro::Task<> DeviceAudioProvider::runSharedAudioStatusRead(std::shared_ptr<AsyncLatch> latch, QString deviceIp,
                                                            QString key) {
    QPointer<DeviceAudioProvider> self(this);
    const bool ok = co_await requestAudioStatusViaHttp(deviceIp, key.isEmpty() ? std::nullopt : std::optional(key), true);
    // A read for a newly bound device may have taken the slot, and clearing it here would stop
    // later callers from sharing that newer read. The slot is emptied before the latch opens, so a
    // waiter that asks again starts a fresh read.
    if (self && m_audioStatusRead == latch) {
        m_audioStatusRead.reset();
        m_audioStatusReadKey.reset();
    }
    // Opened on failure and after the provider's destruction too, or the waiters would never
    // resume.
    latch->openWith(ok ? 1 : 0);
}

void DeviceAudioProvider::requestAudioOutput() {
    // The lambda captures nothing and takes the pointer as a parameter: a coroutine copies its
    // parameters into its frame, while captures would die with the temporary lambda.
    Async::startDetached([](QPointer<DeviceAudioProvider> p) -> QCoro::Task<> {
        if (p) co_await p->requestAudioStatus();
    }(this), "audio status read");
}

// Returns true only when a reply was applied to m_audio. With exposeError false a failed request
// stays silent, for callers that report the outcome themselves or can go on without it.
QCoro::Task<bool> DeviceAudioProvider::requestAudioStatusViaHttp(QString deviceIp, std::optional<QString> expectedKey,
                                                                 bool exposeError) {
    if (disposed() || !m_settings.hasUsableHttpMainConnection()) co_return false;
    QPointer<DeviceAudioProvider> self(this);
    const std::optional<QString> expected = expectedKey ? expectedKey : m_settings.boundDeviceKey();
    // Taken before the request goes out. setMusicMuted raises the counter, so a reply that was
    // asked for before a mute change fails the comparison below and cannot bring back the old
    // state.
    const quint64 generation = m_audioStatusGeneration;
    const ApiResult<AudioStatusReport> reply = co_await m_settings.api().getAudioStatus(deviceIp);
    if (!self || disposed() || generation != m_audioStatusGeneration) co_return false;
    // The binding is checked before the error branch, so a failure of the previous device is not
    // shown for the new one.
    if (m_settings.boundDeviceKey() != expected) {
        qCInfo(lcUi).noquote() << kAudioRoutesTag + QStringLiteral("丢弃旧设备的音频状态响应: ") + maskedRouteKey(expected) + QStringLiteral(" -> ")
                                      + maskedRouteKey(m_settings.boundDeviceKey());
        co_return false;
    }
    if (!reply.ok()) {
        if (exposeError) m_settings.showError(QStringLiteral("无法获取设备音频状态"));
        co_return false;
    }
    const bool applied = m_audio.applyAudioStatus(reply->fields);
    if (applied) {
        m_settings.clearError();
        notify();
    }
    co_return applied;
}

// The wanted port must be the current one and also be marked confirmed. An unknown current output
// compares unequal to any string.
bool DeviceAudioProvider::isOutputConfirmed(const QString& output) const {
    return m_audio.audioOutputConfirmed && m_audio.currentAudioOutput == output;
}

QCoro::Task<bool> DeviceAudioProvider::updateAudioInputPort(QString input) {
    // One route switch at a time. The pending port is set before the first suspension, so a second
    // call made during the switch ends here without a request.
    if (m_audio.pendingAudioInputPort || m_audio.pendingAudioOutputPort) co_return false;
    QPointer<DeviceAudioProvider> self(this);
    const std::optional<QString> key = m_settings.boundDeviceKey();
    m_audio.pendingAudioInputPort = input;
    m_settings.clearError();
    notify();
    const bool ok = co_await runInputSwitchSteps(input, key);
    // Clearing the pending port here covers every early return of the switch steps, success or
    // failure. After a change of device the pending value is left alone.
    if (self && keyIs(key)) {
        m_audio.pendingAudioInputPort.reset();
        notify();
    }
    co_return ok;
}

// Sends the switch, waits, then reads the status back. A failed request does not end the attempt:
// if the read shows the input confirmed, the switch counts as done.
QCoro::Task<bool> DeviceAudioProvider::runInputSwitchSteps(QString input, std::optional<QString> key) {
    QPointer<DeviceAudioProvider> self(this);
    const ApiResult<AudioInputRouteSetResult> result = co_await m_settings.api().setAudioInputRoute(input);
    if (!self || !keyIs(key)) co_return false;
    bool confirmed = false;
    if (result.ok()) {
        if (result->statusData && m_audio.applyAudioStatus(*result->statusData)) notify();
        if (result->accepted) {
            // The player may name another input than the one asked for. That input is then shown
            // as current, but the switch is not confirmed. A reply without a target is taken to
            // mean the requested input.
            m_audio.currentAudioInput = result->target.value_or(input);
            m_audio.audioInputConfirmed = result->confirmed;
            confirmed = result->confirmed && m_audio.currentAudioInput == input;
            notify();
        }
    }
    co_await m_services.clock.sleep(kInputConfirmWaitMs);
    if (!self || !keyIs(key)) co_return false;
    const bool read = co_await requestAudioStatusViaHttp({}, key, false);
    if (!self || !keyIs(key)) co_return false;
    // A successful read overrules the reply in both directions; if the read fails, the verdict
    // from the reply stands.
    if (read) confirmed = m_audio.audioInputConfirmed && m_audio.currentAudioInput == input;
    if (!confirmed) {
        m_settings.showError(QStringLiteral("设备未确认输入通道切换"));
        co_return false;
    }
    m_settings.editRecord([&](DeviceInfoData& data) { data.inout.input = input; });
    if (input == u"usb_b") {
        co_await m_services.clock.sleep(kUsbInputOutputDelayMs);
        if (!self || !keyIs(key)) co_return false;
        // The input is still pending at this point, so without the true argument
        // updateAudioOutputPort would refuse. If the output switch fails, the whole call returns
        // false although the input is already confirmed and recorded.
        const bool switched = co_await updateAudioOutputPort(QStringLiteral("XLR_RCA"), true);
        if (!self || !keyIs(key)) co_return false;
        if (!switched) co_return false;
    }
    co_return true;
}

QCoro::Task<bool> DeviceAudioProvider::updateAudioOutputPort(QString output, bool allowDuringInputSwitch) {
    if (m_audio.pendingAudioOutputPort || (m_audio.pendingAudioInputPort && !allowDuringInputSwitch)) co_return false;
    QPointer<DeviceAudioProvider> self(this);
    const std::optional<QString> key = m_settings.boundDeviceKey();
    m_audio.pendingAudioOutputPort = output;
    m_settings.clearError();
    notify();
    const bool ok = co_await runOutputSwitch(output, key);
    if (self && keyIs(key)) {
        m_audio.pendingAudioOutputPort.reset();
        notify();
    }
    co_return ok;
}

bool DeviceAudioProvider::shouldUseLegacyOutputHttpFallback(const QString& output,
                                                            const AudioOutputRouteSetResult& result) const {
    // The second command is considered only for the XLR_RCA output, compared without regard to
    // case or outer spaces, with the decoder connected and the port listed as available.
    if (output.trimmed().toUpper() != u"XLR_RCA" || !result.requiresLegacyHttpFallback() || !m_audio.decoderConnected)
        return false;
    for (const AudioPortCapability& port : m_audio.audioOutputPorts)
        if (port.available && port.id.trimmed().toUpper() == u"XLR_RCA") return true;
    return false;
}

// Confirmation comes from the reply if its data already shows the port, otherwise from later
// status reads. The settings record is changed only after that.
QCoro::Task<bool> DeviceAudioProvider::runOutputSwitch(QString output, std::optional<QString> key) {
    QPointer<DeviceAudioProvider> self(this);
    const ApiResult<AudioOutputRouteSetResult> result = co_await m_settings.api().setAudioOutputRoute(output);
    if (!self || !keyIs(key)) co_return false;
    bool legacyAccepted = false;
    if (result.ok() && shouldUseLegacyOutputHttpFallback(output, *result)) {
        const ApiDone legacy = co_await m_settings.api().sendDeviceSettingsCommand(
            DeviceSettingsCommand::single(QStringLiteral("changeAudioOutputPort"), output));
        if (!self || !keyIs(key)) co_return false;
        legacyAccepted = legacy.ok();
        if (legacyAccepted)
            qCWarning(lcUi).noquote() << kAudioRoutesTag + QStringLiteral("使用模拟输出双 HTTP 兼容方案: ") + output;
    }
    bool confirmed = false;
    if (result.ok() && result->data) {
        const bool applied = m_audio.applyAudioStatus(*result->data);
        if (applied) notify();
        // Requires that this reply was applied; otherwise the check would judge readings left from
        // before the switch.
        confirmed = applied && isOutputConfirmed(output);
    }
    if (!confirmed) {
        // After an accepted second command the status is polled several times; in the other case
        // one read decides.
        if (legacyAccepted) {
            confirmed = co_await pollAudioOutputConfirmation(output, key.value_or(QString()));
            if (!self || !keyIs(key)) co_return false;
        } else {
            co_await requestAudioStatusViaHttp({}, key, true);
            if (!self || !keyIs(key)) co_return false;
            confirmed = isOutputConfirmed(output);
        }
    }
    if (!confirmed) {
        m_settings.showError(QStringLiteral("设备未确认输出通道切换"));
        co_return false;
    }
    m_settings.editRecord([&](DeviceInfoData& data) { data.inout.output = output; });
    // The switch is already confirmed, so this last refresh is silent and its result does not
    // alter the outcome.
    co_await requestAudioStatusViaHttp({}, key, false);
    if (!self || !keyIs(key)) co_return false;
    co_return true;
}

QCoro::Task<bool> DeviceAudioProvider::pollAudioOutputConfirmation(QString output, QString key) {
    QPointer<DeviceAudioProvider> self(this);
    const std::optional<QString> bound = key.isEmpty() ? std::nullopt : std::optional(key);
    // Each wait follows the previous read, so reads start about 500, 1500, 3000 and 5000 ms after
    // the start, plus the time the requests take. A failed read just leads to the next wait.
    static constexpr std::array<qint64, 4> kWaits{500, 1000, 1500, 2000};
    for (const qint64 wait : kWaits) {
        co_await m_services.clock.sleep(wait);
        if (!self || !keyIs(bound)) co_return false;
        co_await requestAudioStatusViaHttp({}, bound, false);
        if (!self || !keyIs(bound)) co_return false;
        if (isOutputConfirmed(output)) co_return true;
    }
    co_return false;
}

QCoro::Task<bool> DeviceAudioProvider::updateAudioOutputGain(int gainDb) {
    const auto range = AudioIoRules::gainRange(m_audio.outputGainRangeReported, m_audio.outputGainMinDb, m_audio.outputGainMaxDb);
    // Without a known range no gain is sent. Both limits are allowed: in a range of -10 to 10, the
    // value 10 passes and 11 is refused without a message.
    if (m_audio.isUpdatingOutputGain || !range || gainDb < range->minDb || gainDb > range->maxDb) co_return false;
    QPointer<DeviceAudioProvider> self(this);
    const std::optional<QString> key = m_settings.boundDeviceKey();
    m_audio.isUpdatingOutputGain = true;
    m_settings.clearError();
    notify();
    const ApiResult<AudioStatusReport> data = co_await m_settings.api().setAudioOutputGain(gainDb);
    if (!self || !keyIs(key)) co_return false;
    // The order matters: the reply is applied first, so the comparison sees the gain it reported.
    // If that does not match, a status read gets a second chance.
    bool confirmed = data.ok() && m_audio.applyAudioStatus(data->fields) && m_audio.outputGainDb == gainDb;
    if (!confirmed) {
        co_await requestAudioStatusViaHttp({}, key, true);
        if (!self || !keyIs(key)) co_return false;
        confirmed = m_audio.outputGainDb == gainDb;
    }
    if (!confirmed) m_settings.showError(QStringLiteral("设备未确认输出增益设置"));
    m_audio.isUpdatingOutputGain = false;
    notify();
    co_return confirmed;
}

void DeviceAudioProvider::changeAudioInputPort(const QString& input) {
    // The port name is taken by value because the caller's reference may be gone when the
    // coroutine resumes.
    Async::startDetached([](QPointer<DeviceAudioProvider> p, QString id) -> QCoro::Task<> {
        if (p) co_await p->updateAudioInputPort(id);
    }(this, input), "audio input switch");
}

void DeviceAudioProvider::changeAudioOutputPort(const QString& output) {
    Async::startDetached([](QPointer<DeviceAudioProvider> p, QString id) -> QCoro::Task<> {
        // Called without the exception for input switches, so a request from QML does nothing
        // while an input switch is pending.
        if (p) co_await p->updateAudioOutputPort(id);
    }(this, output), "audio output switch");
}

void DeviceAudioProvider::changeAudioOutputGain(int gainDb) {
    Async::startDetached([](QPointer<DeviceAudioProvider> p, int gain) -> QCoro::Task<> {
        if (p) co_await p->updateAudioOutputGain(gain);
    }(this, gainDb), "output gain");
}

// ---------------------------------------------------------------- music mute

bool DeviceAudioProvider::canToggleMusicMute() const {
    // Also false while a route switch is pending, since the output to be muted could change, and
    // while the mute state is still unknown.
    return !disposed() && m_settings.hasUsableHttpMainConnection() && m_audio.musicMuteSupported == true
           && m_audio.musicMuted.has_value() && m_audio.canMuteMusic == true && !musicMutePending()
           && !m_audio.pendingAudioInputPort && !m_audio.pendingAudioOutputPort;
}

QCoro::Task<bool> DeviceAudioProvider::setMusicMuted(bool muted) {
    if (!canToggleMusicMute()) co_return false;
    // Asking for the state already shown succeeds without a request.
    if (m_audio.musicMuted == muted) co_return true;
    QPointer<DeviceAudioProvider> self(this);
    const std::optional<QString> key = m_settings.boundDeviceKey();
    // Incremented before use, so a token is at least 1 and cannot be mistaken for the 0 that means
    // no change is running.
    const quint64 token = ++m_lastMusicMuteWriteToken;
    const std::optional<QString> output = m_audio.currentAudioOutput;
    const QString target = m_audio.musicMuteOutput.value_or(output.value_or(QString()));
    m_musicMuteWriteToken = token;
    ++m_audioStatusGeneration;  // a status read already under way predates the change
    m_settings.clearError();
    notify();
    // Checked after each suspension; self comes first because the other two tests read members.
    // The locals captured by reference live in the coroutine frame and stay valid across
    // suspensions.
    const auto current = [&] { return self && keyIs(key) && m_musicMuteWriteToken == token; };
    // Releases the mute only if this change still owns it, and drops status reads started while it
    // ran.
    const auto finish = [&](bool result) {
        if (current()) {
            ++m_audioStatusGeneration;
            m_musicMuteWriteToken = 0;
            notify();
        }
        return result;
    };
    // A mute must not overtake the volume the user set just before it.
    co_await idleVolumeQueue();
    // If the output changed during the wait for the volume queue, the target chosen above may no
    // longer fit, so the change is given up without an error message.
    if (!current() || !m_settings.hasUsableHttpMainConnection() || m_audio.currentAudioOutput != output) co_return finish(false);
    const ApiResult<MusicMuteReply> reply = co_await m_settings.api().setMusicMuted(muted, target);
    if (!current()) co_return false;
    // Must come before the read below, which then takes the new number and is accepted, while
    // reads begun during the request are dropped. Starting from 5, the counter goes to 6 at the
    // start, 7 here and 8 in finish.
    ++m_audioStatusGeneration;
    if (reply.ok() && reply->status) {
        if (m_audio.applyAudioStatus(reply->status->fields)) notify();
    } else {
        co_await requestAudioStatusViaHttp({}, key, false);
        if (!current()) co_return false;
    }
    // All three are needed: an accepted change whose status still shows the old state fails, and
    // so does a failed request even if the read shows the wanted state.
    const bool confirmed = reply.ok() && reply->accepted && m_audio.musicMuted == muted;
    if (!confirmed) {
        // A request that failed is a failure; one the player answered without
        // the change is an unfinished one.
        if (!reply.ok())
            qCWarning(lcUi).noquote() << kAudioRoutesTag + QStringLiteral("播放静音失败: ") + reply.error.toString();
        m_settings.showError(reply.ok() ? QStringLiteral("静音操作未完成") : QStringLiteral("静音操作失败"));
    }
    co_return finish(confirmed);
}
