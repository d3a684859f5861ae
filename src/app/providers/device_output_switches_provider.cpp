/*
 * Keeps the relay mute and MQA switches of the bound player as the device last reported them, and
 * turns a toggle into a write followed by a read-back. Each switch carries a generation: a read
 * notes it before waiting and drops its reply if the number has moved since, so the newest
 * operation owns the state. A write holds a token from start to end, which keeps out further
 * toggles and reads asked for from outside. MQA state also passes to and from the settings
 * provider's record. A change of the bound device resets both switches.
 */
#include "providers/device_output_switches_provider.h"
#include "core/log/log_categories.h"
#include "data/services/device_api/device_settings_api.h"
#include "my_app.h"
#include <QPointer>

namespace {
const QString kSwitchesTag = QStringLiteral("[DeviceOutputSwitchesProvider] ");

// The switch as the log lines name it.
QString outputSwitchName(DeviceOutputSwitchesProvider::OutputSwitchKind kind) {
    return kind == DeviceOutputSwitchesProvider::OutputSwitchKind::relayMute ? QStringLiteral("Relay mute")
                                                                             : QStringLiteral("MQA");
}
}  // namespace

DeviceOutputSwitchesProvider::DeviceOutputSwitchesProvider(DeviceSettingsProvider& settings, QObject* parent)
    : QObject(parent), m_settings(settings) {
    m_settings.setSettingsReadObserver(this);
    connect(&m_settings, &DeviceSettingsProvider::boundDeviceChanged, this, [this] {
        resetOutputSwitches();
        notify();
    });
}

// Takes the observer back, so that a settings read that finishes later finds none to call. The
// settings provider is held by reference and has to outlive this object.
DeviceOutputSwitchesProvider::~DeviceOutputSwitchesProvider() { m_settings.setSettingsReadObserver(nullptr); }

DeviceOutputSwitchesProvider* DeviceOutputSwitchesProvider::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::deviceOutputSwitchesProvider);
}

void DeviceOutputSwitchesProvider::notify() {
    if (!m_settings.isDisposed()) emit changed();
}

const DeviceOutputSwitchesProvider::OutputSwitch& DeviceOutputSwitchesProvider::outputSwitch(OutputSwitchKind kind) const {
    return kind == OutputSwitchKind::relayMute ? m_relayMute : m_mqaUnfold;
}

DeviceOutputSwitchesProvider::OutputSwitch& DeviceOutputSwitchesProvider::outputSwitchRef(OutputSwitchKind kind) {
    return kind == OutputSwitchKind::relayMute ? m_relayMute : m_mqaUnfold;
}

bool DeviceOutputSwitchesProvider::canToggleOutputSwitch(OutputSwitchKind kind) const {
    const OutputSwitch& s = outputSwitch(kind);
    // `s.enabled` tests that a value is present, not that it is true: a switch reported as off can
    // still be toggled.
    return !m_settings.isDisposed() && m_settings.hasUsableHttpMainConnection() && s.supported && s.enabled && s.loaded
           && !s.writing();
}

void DeviceOutputSwitchesProvider::applyOutputSwitch(OutputSwitchKind kind, const AudioSwitchState& state) {
    OutputSwitch& s = outputSwitchRef(kind);
    s.supported = state.supported;
    s.enabled = state.enabled;
    // A supported switch without a boolean stays not loaded, which blocks toggling: there is no
    // known state to compare a new value with.
    s.loaded = s.supported && s.enabled.has_value();
    // The settings record keeps its own copy of MQA, so a read made here is passed on. Relay mute
    // is not passed on.
    if (kind == OutputSwitchKind::mqaUnfold) m_settings.adoptMqaUnfold(s.supported, s.enabled);
}

// A full settings read carries MQA too; it must not undo what a running MQA
// write is about to read back, nor show an older state than the object.
void DeviceOutputSwitchesProvider::settingsReadTaken(const DeviceSettingsRead& read, quint64 startMark,
                                                     DeviceSettingsInfo& record) {
    OutputSwitch& s = m_mqaUnfold;
    // The mark is the MQA generation from when the settings read began. If an MQA read starts
    // meanwhile, say 4 becomes 5, a reply marked 4 no longer changes the switch.
    if (!m_settings.isDisposed() && s.generation == startMark && !s.writing()) {
        const bool loaded = read.mqaUnfold.supported && read.mqaUnfold.enabled.has_value();
        const bool differs = s.supported != read.mqaUnfold.supported || s.enabled != read.mqaUnfold.enabled || s.loaded != loaded;
        s.supported = read.mqaUnfold.supported;
        s.enabled = read.mqaUnfold.enabled;
        s.loaded = loaded;
        if (differs) notify();
    }
    // Runs whether or not the reply was taken, so the fresh record and the switch show the same
    // MQA state.
    record.data.audio.mqaUnfoldSupported = m_mqaUnfold.supported;
    record.data.audio.mqaUnfoldEnabled = m_mqaUnfold.enabled;
}

void DeviceOutputSwitchesProvider::resetOutputSwitches() {
    for (OutputSwitch* s : {&m_relayMute, &m_mqaUnfold}) {
        // The generation has to survive the reset and move on. A switch at 7 restarts empty at 8,
        // so a read that noted 7 is dropped; starting again from 0 could let an old reply match
        // later.
        const quint64 generation = s->generation + 1;
        *s = OutputSwitch{};
        s->generation = generation;
    }
}

QCoro::Task<bool> DeviceOutputSwitchesProvider::refreshOutputSwitch(OutputSwitchKind kind) {
    const OutputSwitch& s = outputSwitch(kind);
    // `setOutputSwitch` calls `readOutputSwitch` directly, because its token is still set during
    // the read-back and this test would refuse it.
    if (s.writing() || s.loading) co_return false;
    co_return co_await readOutputSwitch(kind);
}

QCoro::Task<bool> DeviceOutputSwitchesProvider::refreshOutputSwitches() {
    if (m_settings.isDisposed() || !m_settings.hasUsableHttpMainConnection()) co_return false;
    struct Read {
        OutputSwitchKind kind;
        quint64 generation;
    };
    QList<Read> reads;
    for (const OutputSwitchKind kind : {OutputSwitchKind::mqaUnfold, OutputSwitchKind::relayMute}) {
        OutputSwitch& s = outputSwitchRef(kind);
        // A busy switch is left out with its generation untouched, so the operation running on it
        // can still finish.
        if (s.writing() || s.loading) continue;
        s.loading = true;
        reads.append({kind, ++s.generation});
    }
    if (reads.isEmpty()) co_return false;
    QPointer<DeviceOutputSwitchesProvider> self(this);
    const std::optional<QString> key = m_settings.boundDeviceKey();
    const ApiResult<OutputSwitchStates> reply = co_await m_settings.api().getOutputSwitchSettings();
    // After a change of player nothing is left to clean up: the reset has already cleared the
    // loading flags set above.
    if (!self || !m_settings.isBoundTo(key)) co_return false;
    if (!reply.ok())
        qCWarning(lcUi).noquote() << kSwitchesTag + QStringLiteral("Output switches read failed: ") + reply.error.toString();
    bool loaded = true;
    for (const Read& read : std::as_const(reads)) {
        OutputSwitch& s = outputSwitchRef(read.kind);
        // A write or a reset since then owns the switch now.
        if (s.generation != read.generation) {
            loaded = false;
            continue;
        }
        // A failed read clears only `loaded`. The last reported value stays visible, but toggling
        // is blocked until a read succeeds.
        if (reply.ok()) applyOutputSwitch(read.kind, reply->of(read.kind == OutputSwitchKind::relayMute
                                                                  ? AudioSwitchState::Kind::relayMute
                                                                  : AudioSwitchState::Kind::mqaUnfold));
        else s.loaded = false;
        loaded = loaded && s.loaded;
        s.loading = false;
    }
    notify();
    co_return loaded;
}

QCoro::Task<bool> DeviceOutputSwitchesProvider::readOutputSwitch(OutputSwitchKind kind) {
    if (m_settings.isDisposed() || !m_settings.hasUsableHttpMainConnection()) co_return false;
    QPointer<DeviceOutputSwitchesProvider> self(this);
    const std::optional<QString> key = m_settings.boundDeviceKey();
    // Moving the generation before the request makes any earlier read of this switch stale, also
    // one still waiting in `refreshOutputSwitches`.
    const quint64 generation = ++outputSwitchRef(kind).generation;
    outputSwitchRef(kind).loading = true;
    ApiResult<AudioSwitchState> reply;
    if (kind == OutputSwitchKind::relayMute) reply = co_await m_settings.api().getRelayMuteSettings();
    else reply = co_await m_settings.api().getMqaUnfoldSettings();
    // When the generation has moved, a later operation or a reset owns the loading flag, so it is
    // left alone here.
    if (!self || !m_settings.isBoundTo(key) || outputSwitch(kind).generation != generation) co_return false;
    OutputSwitch& s = outputSwitchRef(kind);
    bool result = false;
    if (reply.ok()) {
        applyOutputSwitch(kind, *reply);
        result = s.loaded;
    } else {
        s.loaded = false;
        qCWarning(lcUi).noquote() << kSwitchesTag + outputSwitchName(kind) + QStringLiteral(" read failed: ")
                                         + reply.error.toString();
    }
    s.loading = false;
    notify();
    co_return result;
}

QCoro::Task<bool> DeviceOutputSwitchesProvider::setOutputSwitch(OutputSwitchKind kind, bool enabled) {
    if (!canToggleOutputSwitch(kind)) co_return false;
    if (outputSwitch(kind).enabled == enabled) co_return true;
    QPointer<DeviceOutputSwitchesProvider> self(this);
    const std::optional<QString> key = m_settings.boundDeviceKey();
    // One counter serves both switches. It is raised before use, so the first token is 1 and 0
    // stays free to mean no write.
    const quint64 token = ++m_lastWriteToken;
    {
        OutputSwitch& s = outputSwitchRef(kind);
        s.writeToken = token;
        ++s.generation;  // reads that started before the write must not land after it
        s.loading = false;
    }
    notify();
    ApiDone write;
    if (kind == OutputSwitchKind::relayMute) write = co_await m_settings.api().setRelayMute(enabled);
    else write = co_await m_settings.api().setMqaUnfold(enabled);
    // Tested after each wait. `self` comes first because the other tests read members, and a reset
    // sets the token to 0, which ends this write too.
    const auto current = [&] { return self && m_settings.isBoundTo(key) && outputSwitch(kind).writeToken == token; };
    if (!current()) co_return false;
    if (!write.ok())
        qCWarning(lcUi).noquote() << kSwitchesTag + outputSwitchName(kind) + QStringLiteral(" write failed: ")
                                         + write.error.toString();
    // Reads back after a failed write as well, so the switch shows what the device holds and not
    // what was asked for.
    const bool read = co_await readOutputSwitch(kind);
    if (!current()) co_return false;
    OutputSwitch& s = outputSwitchRef(kind);
    const bool confirmed = write.ok() && read && s.enabled == enabled;
    // A full settings read begun during the write carries the current generation. Moving it before
    // the token is cleared keeps that reply from being taken afterwards.
    ++s.generation;
    s.writeToken = 0;
    notify();
    co_return confirmed;
}
#include "moc_device_output_switches_provider.cpp"
