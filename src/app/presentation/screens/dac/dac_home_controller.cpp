/*
 * Feeds the DAC home page: provider state becomes display text, icons and sheet rows, and taps and
 * drags become writes to the DAC. The getters work out their value on each read, so emitting
 * `changed` is what refreshes the page. Volume, output and input writes run as detached
 * coroutines; while one runs, a member holding its target overlays the reported state. These
 * coroutines check a QPointer to the controller after their wait, since the page may be gone by
 * then.
 */
#include "presentation/screens/dac/dac_home_controller.h"
#include "core/async/detached_task.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/screens/dac/dac_home_rules.h"
#include <QPointer>
#include <algorithm>

namespace {
const DacPlaybackState& emptyDacPlayback() {
    // Static because state() hands out a reference, which has to stay valid while no DAC is set.
    static const DacPlaybackState empty;
    return empty;
}
// Screens show no format carried over from an earlier source.
std::optional<DacAudioFormatInfo> shownFormat(const DacPlaybackState& s) {
    if (!s.audioInfo || s.audioInfo->stale) return std::nullopt;
    return s.audioInfo;
}
}  // namespace

namespace {
// Takes QPointers by value and nothing of the controller, so it can go on after the page closes.
// The source list is fetched only when it is empty and no fetch is already running. `playback` is
// tested again after that wait, as it may have been destroyed meanwhile.
QCoro::Task<> dacHomeOpenRefresh(QPointer<DacInputsProvider> inputs, QPointer<DacPlaybackProvider> playback) {
    if (!inputs || !playback) co_return;
    if (inputs->sourceModes().isEmpty() && !inputs->sourceModesRefreshing()) co_await inputs->refreshSourceModes();
    if (playback) co_await playback->refreshPlayback();
}
}  // namespace

DacHomeController::DacHomeController(QObject* parent) : QObject(parent) {}

void DacHomeController::setDac(DacDeviceProvider* dac) {
    if (m_dac == dac) return;
    // Without this the old provider would go on triggering `changed` here after being replaced.
    if (m_dac) disconnect(m_dac, nullptr, this, nullptr);
    m_dac = dac;
    if (m_dac) connect(m_dac, &DacDeviceProvider::changed, this, &DacHomeController::changed);
    emit collaboratorsChanged();
    emit changed();
}

void DacHomeController::setDacInputs(DacInputsProvider* inputs) {
    if (m_inputs == inputs) return;
    m_inputs = inputs;
    refreshOnOpen();
    emit collaboratorsChanged();
    emit changed();
}

void DacHomeController::setDacPlayback(DacPlaybackProvider* playback) {
    if (m_playback == playback) return;
    m_playback = playback;
    refreshOnOpen();
    emit collaboratorsChanged();
}

void DacHomeController::setDacVolume(DacVolumeProvider* volume) {
    if (m_volume == volume) return;
    m_volume = volume;
    emit collaboratorsChanged();
    emit changed();
}

// Both setters call this because either property may be assigned first; nothing starts until the
// second one arrives.
void DacHomeController::refreshOnOpen() {
    // What the DAC plays now, not what the last poll saw.
    if (m_inputs && m_playback) Async::startDetached(dacHomeOpenRefresh(m_inputs, m_playback), "DAC screen open");
}

void DacHomeController::setLocaleName(const QString& name) {
    if (m_localeName == name) return;
    m_localeName = name;
    emit changed();
}

QString DacHomeController::gate(const QString& text) const {
    return localizeHardcodedUiText(UiTextContext::forLocale(QLocale(m_localeName)), text);
}

const DacPlaybackState& DacHomeController::state() const { return m_dac ? m_dac->playbackState() : emptyDacPlayback(); }

QList<DacSourceMode> DacHomeController::modes() const { return m_inputs ? m_inputs->sourceModes() : QList<DacSourceMode>(); }

QString DacHomeController::title() const {
    return DacHomeRules::title(state(), m_dac ? m_dac->connectedDevice() : std::nullopt);
}

QString DacHomeController::formatText() const {
    const auto f = shownFormat(state());
    return f ? f->format : QStringLiteral("--");
}

QString DacHomeController::rateText() const {
    const auto f = shownFormat(state());
    return f ? f->rateLabel : QStringLiteral("--");
}

QString DacHomeController::unitText() const {
    const auto f = shownFormat(state());
    return f ? f->unit.trimmed() : QString();
}

// An unknown Bluetooth state (an empty optional) counts as not connected, as does a missing
// provider.
bool DacHomeController::bluetoothConnected() const { return m_inputs && m_inputs->isBluetoothConnected().value_or(false); }

QString DacHomeController::bluetoothText() const {
    return gate(bluetoothConnected() ? QStringLiteral("已连接") : QStringLiteral("未连接"));
}

QString DacHomeController::inputValue() const {
    // A label with a known kind is one of the app's own texts and goes through the language gate.
    // A name the DAC reported that matches no kind is shown as it came.
    const auto [label, kind] = DacHomeRules::currentInput(state(), modes());
    return kind || label == u"--" ? gate(label) : label;
}

QString DacHomeController::inputIcon() const {
    const auto kind = DacHomeRules::currentInput(state(), modes()).second;
    return kind ? DacHomeRules::inputIcon(*kind) : QString();
}

QString DacHomeController::outputValue() const {
    const auto kind = DacHomeRules::outputKindOf(state().outputPort);
    return kind ? gate(DacHomeRules::outputLabel(*kind)) : QStringLiteral("--");
}

QString DacHomeController::outputIcon() const {
    const auto kind = DacHomeRules::outputKindOf(state().outputPort);
    return kind ? DacHomeRules::outputIcon(*kind) : QString();
}

QVariantList DacHomeController::outputOptions() const {
    QVariantList rows;
    const auto current = DacHomeRules::outputKindOf(state().outputPort);
    for (DacHomeRules::OutputKind k : DacHomeRules::outputKinds()) {
        // An empty optional equals no value: with an unknown port no row is selected, and with no
        // switch running none is busy.
        rows << QVariantMap{{QStringLiteral("label"), gate(DacHomeRules::outputLabel(k))},
                            {QStringLiteral("icon"), DacHomeRules::outputIcon(k)},
                            {QStringLiteral("selected"), current == k},
                            {QStringLiteral("busy"), m_switchingOutput == DacHomeRules::portOf(k)}};
    }
    return rows;
}

// A dragged or just committed value wins over the reported one, so the bar does not jump back
// while the write is under way.
double DacHomeController::volume() const { return std::clamp(m_pendingVolume.value_or(state().volumePercent()), 0.0, 1.0); }

QString DacHomeController::dbLabel() const { return state().volumeDbLabel().remove(u' '); }

bool DacHomeController::muted() const { return m_volume && m_volume->muted(); }

void DacHomeController::dragVolume(double value) {
    m_pendingVolume = std::clamp(value, 0.0, 1.0);
    emit changed();
}

void DacHomeController::commitVolume(double value) {
    m_pendingVolume = std::clamp(value, 0.0, 1.0);
    emit changed();
    Async::startDetached(runVolume(*m_pendingVolume), "DAC home volume");
}

QCoro::Task<> DacHomeController::runVolume(double value) {
    if (!m_dac || !m_volume || !m_dac->connectedDevice()) co_return;
    // Numbers the writes so that a late finish can be told from the newest. If write 1 ends while
    // write 2 is running, 1 differs from the serial 2 and the pending value stays; when write 2
    // ends, it is cleared and the bar shows the provider's volume again.
    const quint64 serial = ++m_volumeSerial;
    QPointer<DacHomeController> self(this);
    // The bar works in 0 to 1 and the provider call in percent: 0.35 is sent as 35.
    co_await m_volume->setVolume(*m_dac->connectedDevice(), value * 100.0);
    // Only the newest write hands the bar back to the provider.
    if (!self || serial != m_volumeSerial) co_return;
    m_pendingVolume.reset();
    emit changed();
}

void DacHomeController::toggleMuted() {
    if (!m_dac || !m_volume || !m_dac->connectedDevice()) return;
    // The lambda captures nothing on purpose: its parameters are copied into the coroutine's frame
    // and outlive the wait, while captures would die with the temporary lambda.
    Async::startDetached(
        [](QPointer<DacVolumeProvider> volume, ServiceInfo device, bool muted) -> QCoro::Task<> {
            if (volume) co_await volume->setMuted(device, muted);
        }(m_volume, *m_dac->connectedDevice(), !m_volume->muted()),
        "DAC home mute");
}

void DacHomeController::chooseOutput(int index) {
    const auto kinds = DacHomeRules::outputKinds();
    // `index` counts in the order of outputKinds(), the same list outputOptions() builds its rows
    // from, so the two must stay in step. Row 2 is xlrRca and switches to the port xlrAux.
    if (m_switchingOutput || index < 0 || index >= kinds.size() || !m_inputs) return;
    Async::startDetached(runOutput(DacHomeRules::portOf(kinds[index])), "DAC home output");
}

QCoro::Task<> DacHomeController::runOutput(DacOutputPort port) {
    // A QCoro task runs at once up to its first wait, so this is set before chooseOutput() returns
    // and a second tap is already turned away.
    m_switchingOutput = port;
    emit changed();
    QPointer<DacHomeController> self(this);
    bool ok = false;
    if (m_inputs) ok = co_await m_inputs->setOutputPort(port);
    // No member may be touched before this check, as `this` may have been destroyed during the
    // wait.
    if (!self) co_return;
    m_switchingOutput.reset();
    emit changed();
    if (ok) emit outputChosen();
    else emit message(gate(QStringLiteral("输出端口切换失败")));
}

QVariantList DacHomeController::inputOptions() const {
    QVariantList rows;
    const auto currentKind = DacHomeRules::currentInput(state(), modes()).second;
    for (const DacHomeRules::InputOption& o : m_inputSheet) {
        // The kind is compared too because a row stands for all modes of its kind. If keys 3 and 4
        // are both USB, the row carries key 3, yet it is also selected when the DAC plays from 4.
        const bool selected = o.mode.key == state().sourceId || (currentKind && *currentKind == o.kind);
        rows << QVariantMap{{QStringLiteral("label"), gate(DacHomeRules::inputLabel(o.kind))},
                            {QStringLiteral("icon"), DacHomeRules::inputIcon(o.kind)},
                            {QStringLiteral("selected"), selected},
                            {QStringLiteral("busy"), m_switchingSource == o.mode.key}};
    }
    return rows;
}

void DacHomeController::openInputSources() { Async::startDetached(runOpenInputs(), "DAC home inputs"); }

QCoro::Task<> DacHomeController::runOpenInputs() {
    QPointer<DacHomeController> self(this);
    if (m_inputs && m_inputs->sourceModes().isEmpty() && !m_inputs->sourceModesRefreshing()) {
        co_await m_inputs->refreshSourceModes();
        if (!self) co_return;
    }
    const auto options = DacHomeRules::inputOptions(modes());
    if (options.isEmpty()) {
        emit message(gate(QStringLiteral("没有可切换的输入源")));
        co_return;
    }
    // The rows stay as they were when the sheet opened.
    m_inputSheet = options;
    // Comes before the request so that the sheet finds its new rows when it opens.
    emit changed();
    emit inputSheetRequested();
}

void DacHomeController::chooseInput(int index) {
    // Looks the row up in the list kept from the sheet's opening, not in the provider's current
    // modes, so a list refreshed meanwhile cannot make a tap pick another source.
    if (m_switchingSource || index < 0 || index >= m_inputSheet.size() || !m_inputs) return;
    Async::startDetached(runInput(m_inputSheet[index].mode.key), "DAC home input");
}

QCoro::Task<> DacHomeController::runInput(qint64 key) {
    m_switchingSource = key;
    emit changed();
    QPointer<DacHomeController> self(this);
    bool ok = false;
    if (m_inputs) ok = co_await m_inputs->setSource(key);
    if (!self) co_return;
    // Cleared before the result is announced, so handlers of either signal see no row busy and may
    // start another switch.
    m_switchingSource.reset();
    emit changed();
    if (ok) emit inputChosen();
    else emit message(gate(QStringLiteral("输入源切换失败")));
}
#include "moc_dac_home_controller.cpp"
