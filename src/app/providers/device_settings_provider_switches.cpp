// The output switches of the settings provider: relay mute and MQA unfold
// (written over HTTP, confirmed only by reading them back), PCM upsampling
// and the split-screen input method.
#include "core/log/log_categories.h"
#include <utility>
#include "data/services/device_api/device_settings_api.h"
#include "providers/device_settings_provider.h"
#include <QPointer>

namespace {
const QString kSwitchesTag = QStringLiteral("[DeviceSettingsProvider] ");

// The switch as the log lines name it.
QString outputSwitchName(DeviceSettingsProvider::OutputSwitchKind kind) {
    return kind == DeviceSettingsProvider::OutputSwitchKind::relayMute ? QStringLiteral("Relay mute") : QStringLiteral("MQA");
}
}  // namespace

// Anything other than relayMute selects the MQA switch, here and in outputSwitchRef.
const DeviceSettingsProvider::OutputSwitch& DeviceSettingsProvider::outputSwitch(OutputSwitchKind kind) const {
    return kind == OutputSwitchKind::relayMute ? m_relayMute : m_mqaUnfold;
}

DeviceSettingsProvider::OutputSwitch& DeviceSettingsProvider::outputSwitchRef(OutputSwitchKind kind) {
    return kind == OutputSwitchKind::relayMute ? m_relayMute : m_mqaUnfold;
}

// Needs a known value and no running write. A running read does not block, since setOutputSwitch
// makes that read stale.
bool DeviceSettingsProvider::canToggleOutputSwitch(OutputSwitchKind kind) const {
    const OutputSwitch& s = outputSwitch(kind);
    return !m_disposed && hasUsableHttpMainConnection() && s.supported && s.enabled && s.loaded && !s.writing();
}

void DeviceSettingsProvider::applyOutputSwitch(OutputSwitchKind kind, const AudioSwitchState& state) {
    OutputSwitch& s = outputSwitchRef(kind);
    s.supported = state.supported;
    s.enabled = state.enabled;
    // Supported without a value is still not loaded, so canToggleOutputSwitch refuses it.
    s.loaded = s.supported && s.enabled.has_value();
    // MQA is also held in the settings record, and both copies must agree. Relay mute has no such
    // copy here.
    if (kind == OutputSwitchKind::mqaUnfold && m_settings) {
        m_settings->data.audio.mqaUnfoldSupported = s.supported;
        m_settings->data.audio.mqaUnfoldEnabled = s.enabled;
    }
}

// A full settings read carries MQA too; it must not undo what a running MQA
// write is about to read back, nor show an older state than the object.
void DeviceSettingsProvider::applyMqaFromSettingsRead(const AudioSwitchState& mqa, quint64 mqaGenerationAtStart) {
    if (!m_settings) return;
    // An equal generation means no switch read or write has started since the settings read did.
    // If that began at 4 and a switch read has since made it 5, the values passed in are dropped.
    if (!m_disposed && m_mqaUnfold.generation == mqaGenerationAtStart && !m_mqaUnfold.writing()) {
        applyOutputSwitch(OutputSwitchKind::mqaUnfold, mqa);
        return;
    }
    // The object wins: its values overwrite those in the record.
    m_settings->data.audio.mqaUnfoldSupported = m_mqaUnfold.supported;
    m_settings->data.audio.mqaUnfoldEnabled = m_mqaUnfold.enabled;
}

void DeviceSettingsProvider::resetOutputSwitches() {
    for (OutputSwitch* s : {&m_relayMute, &m_mqaUnfold}) {
        // The count goes on instead of restarting. From 7 it becomes 8, so a reply waiting on 7 is
        // dropped; after a restart, later reads could reach 7 again and let the old reply in.
        const quint64 generation = s->generation + 1;
        *s = OutputSwitch{};
        s->generation = generation;
    }
}

void DeviceSettingsProvider::forgetPcmUpsampling() {
    // Replies still under way become stale and return before they clear their flags, which is why
    // both flags are cleared here.
    ++m_pcmUpsamplingGeneration;
    m_pcmUpsampling.reset();
    // Empty means not known, unlike the false that a refresh without a connection stores.
    m_pcmUpsamplingAvailable.reset();
    m_isLoadingPcmUpsampling = false;
    m_isSavingPcmUpsampling = false;
}

QCoro::Task<bool> DeviceSettingsProvider::refreshOutputSwitch(OutputSwitchKind kind) {
    const OutputSwitch& s = outputSwitch(kind);
    // Gate for outside callers. setOutputSwitch calls readOutputSwitch directly, as its own write
    // is still marked as running then.
    if (s.writing() || s.loading) co_return false;
    co_return co_await readOutputSwitch(kind);
}

QCoro::Task<bool> DeviceSettingsProvider::readOutputSwitch(OutputSwitchKind kind) {
    if (m_disposed || !hasUsableHttpMainConnection()) co_return false;
    QPointer<DeviceSettingsProvider> self(this);
    const std::optional<QString> key = m_deviceKey;
    // Each read takes a new generation, so of two overlapping reads only the later one is applied.
    const quint64 generation = ++outputSwitchRef(kind).generation;
    outputSwitchRef(kind).loading = true;
    ApiResult<AudioSwitchState> reply;
    if (kind == OutputSwitchKind::relayMute) reply = co_await m_services.api.getRelayMuteSettings();
    else reply = co_await m_services.api.getMqaUnfoldSettings();
    // A stale read leaves the loading flag alone: whatever raised the generation has already set
    // or cleared it.
    if (!self || !keyIs(key) || outputSwitch(kind).generation != generation) co_return false;
    OutputSwitch& s = outputSwitchRef(kind);
    bool result = false;
    if (reply.ok()) {
        applyOutputSwitch(kind, *reply);
        // A reply can arrive and still lack support or a value, and then the read counts as
        // failed.
        result = s.loaded;
    } else {
        // The last known value stays, but the switch can't be toggled until a read succeeds.
        s.loaded = false;
        qCWarning(lcUi).noquote() << kSwitchesTag + outputSwitchName(kind) + QStringLiteral(" read failed: ")
                                         + reply.error.toString();
    }
    s.loading = false;
    notify();
    co_return result;
}

// Posts the change, then reads the switch back whatever the post returned. What is shown
// afterwards is the player's answer, not the requested value.
QCoro::Task<bool> DeviceSettingsProvider::setOutputSwitch(OutputSwitchKind kind, bool enabled) {
    if (!canToggleOutputSwitch(kind)) co_return false;
    // The wanted value is already held, so this succeeds without a request.
    if (outputSwitch(kind).enabled == enabled) co_return true;
    QPointer<DeviceSettingsProvider> self(this);
    const std::optional<QString> key = m_deviceKey;
    // The counter is shared with the music mute, so each write gets a token of its own; setting
    // the token to 0 ends the write.
    const quint64 token = ++m_lastSwitchWriteToken;
    {
        OutputSwitch& s = outputSwitchRef(kind);
        s.writeToken = token;
        ++s.generation;  // reads that started before the write must not land after it
        s.loading = false;
    }
    notify();
    ApiDone write;
    if (kind == OutputSwitchKind::relayMute) write = co_await m_services.api.setRelayMute(enabled);
    else write = co_await m_services.api.setMqaUnfold(enabled);
    // Compares the token, not the generation, because the read-back below raises the generation
    // itself.
    const auto current = [&] { return self && keyIs(key) && outputSwitch(kind).writeToken == token; };
    if (!current()) co_return false;
    if (!write.ok())
        qCWarning(lcUi).noquote() << kSwitchesTag + outputSwitchName(kind) + QStringLiteral(" write failed: ")
                                         + write.error.toString();
    // Runs after a failed post too, so that the switch shows what the player really holds.
    const bool read = co_await readOutputSwitch(kind);
    if (!current()) co_return false;
    OutputSwitch& s = outputSwitchRef(kind);
    // If on was requested and posted but off is read back, the result is false and off stays
    // shown.
    const bool confirmed = write.ok() && read && s.enabled == enabled;
    // A settings read begun during the write may hold the current generation. With the write at 5
    // and the read-back at 6, a settings read started at 6 would match once the token is cleared;
    // 7 makes it stale.
    ++s.generation;
    s.writeToken = 0;
    notify();
    co_return confirmed;
}

// ---------------------------------------------------------------- music mute

bool DeviceSettingsProvider::canToggleMusicMute() const {
    // Comparing the optionals with true makes an unknown value count as no. A pending input or
    // output change blocks the mute as well.
    return !m_disposed && hasUsableHttpMainConnection() && m_audio.musicMuteSupported == true
           && m_audio.musicMuted.has_value() && m_audio.canMuteMusic == true && !musicMutePending()
           && !m_audio.pendingAudioInputPort && !m_audio.pendingAudioOutputPort;
}

// Claims a token, waits for the volume queue, sends the mute for one output and then checks the
// resulting audio status. The token marks the write as running, so each exit that still owns it
// goes through finish.
QCoro::Task<bool> DeviceSettingsProvider::setMusicMuted(bool muted) {
    if (!canToggleMusicMute()) co_return false;
    if (m_audio.musicMuted == muted) co_return true;
    QPointer<DeviceSettingsProvider> self(this);
    const std::optional<QString> key = m_deviceKey;
    const quint64 token = ++m_lastSwitchWriteToken;
    const std::optional<QString> output = m_audio.currentAudioOutput;
    // The output named for muting comes first, then the current one, then an empty string.
    const QString target = m_audio.musicMuteOutput.value_or(output.value_or(QString()));
    m_musicMuteWriteToken = token;
    ++m_audioStatusGeneration;  // a status read already under way predates the change
    m_errorMessage.reset();
    notify();
    const auto current = [&] { return self && keyIs(key) && m_musicMuteWriteToken == token; };
    // Releases the token only while this write still owns it, so a later write or another player's
    // state is left alone.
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
    // The wait can outlast the connection or the chosen output. The token may still be held here,
    // hence finish and not a plain return.
    if (!current() || !hasUsableHttpMainConnection() || m_audio.currentAudioOutput != output) co_return finish(false);
    const ApiResult<MusicMuteReply> reply = co_await m_services.api.setMusicMuted(muted, target);
    if (!current()) co_return false;
    // Status reads begun while the request ran may predate its effect, so they are made stale too.
    ++m_audioStatusGeneration;
    // A status inside the reply spares a separate read; otherwise the status is requested over
    // HTTP before judging the result.
    if (reply.ok() && reply->status) {
        if (m_audio.applyAudioStatus(reply->status->fields)) notify();
    } else {
        co_await requestAudioStatusViaHttp({}, key, false);
        if (!current()) co_return false;
    }
    // Acceptance alone is not enough: if a mute is accepted but the status still says unmuted, the
    // result is false and the error message is set.
    const bool confirmed = reply.ok() && reply->accepted && m_audio.musicMuted == muted;
    if (!confirmed) {
        if (!reply.ok())
            qCWarning(lcUi).noquote() << kSwitchesTag + QStringLiteral("播放静音失败: ") + reply.error.toString();
        m_errorMessage = QStringLiteral("静音操作未完成");
    }
    co_return finish(confirmed);
}

// ---------------------------------------------------------------- PCM upsampling

QCoro::Task<bool> DeviceSettingsProvider::refreshPcmUpsamplingSettings() {
    if (m_disposed) co_return false;
    if (!hasUsableHttpMainConnection()) {
        m_pcmUpsampling.reset();
        // Without a connection the state is a definite false, not unknown, and any held settings
        // are dropped.
        m_pcmUpsamplingAvailable = false;
        m_isLoadingPcmUpsampling = false;
        notify();
        co_return false;
    }
    QPointer<DeviceSettingsProvider> self(this);
    const std::optional<QString> key = m_deviceKey;
    const quint64 generation = ++m_pcmUpsamplingGeneration;
    m_isLoadingPcmUpsampling = true;
    notify();
    const ApiResult<PcmUpsamplingSettings> reply = co_await m_services.api.getPcmUpsamplingSettings();
    // A newer request owns the loading flag.
    if (!self || !keyIs(key) || m_pcmUpsamplingGeneration != generation) co_return false;
    m_pcmUpsampling = reply.value;
    // Availability follows from the reply: without a value setPcmUpsamplingOption refuses to save
    // until a later refresh brings one.
    m_pcmUpsamplingAvailable = m_pcmUpsampling.has_value();
    m_isLoadingPcmUpsampling = false;
    notify();
    co_return std::as_const(*m_pcmUpsamplingAvailable);
}

QCoro::Task<bool> DeviceSettingsProvider::setPcmUpsamplingOption(QString key, QString value) {
    // An empty availability differs from true as well, so a refresh must have succeeded before the
    // first save.
    if (m_disposed || !hasUsableHttpMainConnection() || m_isSavingPcmUpsampling || m_pcmUpsamplingAvailable != true)
        co_return false;
    QPointer<DeviceSettingsProvider> self(this);
    const std::optional<QString> bound = m_deviceKey;
    const quint64 generation = ++m_pcmUpsamplingGeneration;
    m_isSavingPcmUpsampling = true;
    notify();
    const ApiResult<PcmUpsamplingSettings> reply = co_await m_services.api.setPcmUpsamplingOption(key, value);
    if (!self || !keyIs(bound) || m_pcmUpsamplingGeneration != generation) co_return false;
    const std::optional<PcmUpsamplingSettings> parsed = reply.value;
    m_isSavingPcmUpsampling = false;
    if (parsed) m_pcmUpsampling = parsed;
    notify();
    // Without settings in the reply the real state is unknown, so it is read again. The result
    // stays false even if that read succeeds.
    if (!parsed) co_await refreshPcmUpsamplingSettings();
    co_return parsed.has_value();
}

// ---------------------------------------------------------------- split-screen input method

QCoro::Task<std::optional<bool>> DeviceSettingsProvider::getSplitScreenInputMethodStatus() {
    // A known value is returned before any connection check, so it is available offline and causes
    // no request.
    if (m_splitScreenInputMethodEnabled) co_return std::as_const(m_splitScreenInputMethodEnabled);
    if (m_disposed || !checkConnection()) co_return std::nullopt;
    QPointer<DeviceSettingsProvider> self(this);
    const std::optional<QString> key = m_deviceKey;
    const ApiResult<SplitScreenInputReply> reply = co_await m_services.api.getSplitScreenInputMethod();
    if (!self || !keyIs(key)) co_return std::nullopt;
    if (!reply.ok()) {
        qCWarning(lcUi).noquote() << kSwitchesTag + QStringLiteral("获取同屏输入法状态异常: ") + reply.error.toString();
        co_return std::nullopt;
    }
    // The request got through but the player declined it. As with an error the value stays unset,
    // so the next call asks again.
    if (!reply->accepted) {
        qCWarning(lcUi).noquote() << kSwitchesTag + QStringLiteral("获取同屏输入法状态失败: ") + reply->message;
        co_return std::nullopt;
    }
    const bool enabled = reply->interceptInput;
    qCInfo(lcUi).noquote() << kSwitchesTag + QStringLiteral("获取同屏输入法状态成功: ") + (enabled ? QStringLiteral("true") : QStringLiteral("false"));
    m_splitScreenInputMethodEnabled = enabled;
    notify();
    co_return enabled;
}

QCoro::Task<> DeviceSettingsProvider::updateSplitScreenInputMethod(bool enabled) {
    if (m_disposed || !checkConnection()) co_return;
    QPointer<DeviceSettingsProvider> self(this);
    const std::optional<QString> key = m_deviceKey;
    // Shown before the request is sent; the reply decides below whether it stays.
    m_splitScreenInputMethodEnabled = enabled;
    notify();
    const ApiResult<SplitScreenInputReply> reply = co_await m_services.api.updateSplitScreenInputMethod(enabled);
    if (!self || !keyIs(key)) co_return;
    if (reply.ok() && reply->accepted) {
        qCInfo(lcUi).noquote() << kSwitchesTag + QStringLiteral("同屏输入法设置成功: ") + (enabled ? QStringLiteral("true") : QStringLiteral("false"));
        // Written again because a status read that finished during the request may have replaced
        // it.
        m_splitScreenInputMethodEnabled = enabled;
    } else {
        if (reply.ok())
            qCWarning(lcUi).noquote() << kSwitchesTag + QStringLiteral("同屏输入法设置失败: ") + reply->message;
        else
            qCWarning(lcUi).noquote() << kSwitchesTag + QStringLiteral("更新同屏输入法异常: ") + reply.error.toString();
        m_splitScreenInputMethodEnabled = !enabled;
    }
    notify();
}
