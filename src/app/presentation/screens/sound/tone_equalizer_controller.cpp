/*
 * Keeps a local copy of the bands and switch so that the page reacts at once, then writes it to
 * the player. Edits change the copy, emit viewChanged and end in commit(); dragging does so only
 * when endDrag() is called. Provider changes enter through syncFromPlayer(), which stands back
 * during a drag or an unanswered write. adoptState() is the one place where player state replaces
 * the copy.
 */
#include "presentation/screens/sound/tone_equalizer_controller.h"
#include "core/async/detached_task.h"
#include "data/models/sound/tone_equalizer_preset.h"
#include "presentation/screens/sound/sound_texts.h"
#include <cmath>

namespace {
QString matchingPresetId(const QList<int>& bands) {
    const auto preset = ToneEqualizerPreset::matchBuiltIn(bands);
    // An empty id means that the bands equal no built-in preset, so none is selected.
    return preset ? preset->id : QString();
}
}  // namespace

ToneEqualizerController::ToneEqualizerController(QObject* parent) : QObject(parent) {}

void ToneEqualizerController::setSound(SoundProcessingProvider* sound) {
    if (m_sound == sound) return;
    if (m_sound) disconnect(m_sound, nullptr, this, nullptr);
    m_sound = sound;
    if (m_sound) {
        connect(m_sound, &SoundProcessingProvider::changed, this, &ToneEqualizerController::syncFromPlayer);
        // Fills the copy before soundChanged goes out; with a null provider the previous values
        // stay.
        adoptState(true);
    }
    emit soundChanged();
}

void ToneEqualizerController::setLocaleName(const QString& name) {
    if (m_localeName == name) return;
    m_localeName = name;
    emit localeNameChanged();
}

QVariantList ToneEqualizerController::bands() const {
    QVariantList out;
    for (int b : m_bands) out << b;
    return out;
}

// Level 12 reads "5.0", 5 reads "2.1" and -12 reads "-5.0".
QString ToneEqualizerController::valueLabel(int level) { return QString::number(level * 5.0 / 12.0, 'f', 1); }

QStringList ToneEqualizerController::valueLabels() const {
    QStringList out;
    for (int b : m_bands) out << valueLabel(b);
    return out;
}

// Covers the sliders and presets but not setSwitch(), which must work while the equalizer is off
// or nothing could turn it on.
bool ToneEqualizerController::adjustmentsEnabled() const {
    return m_enabled && !m_measurementActive && m_bypassReason != SoundProcessingState::kBypassFormat &&
           m_bypassReason != SoundProcessingState::kBypassHighSampleRate;
}

QVariantList ToneEqualizerController::presets() const {
    const MessageCatalogue s = SoundTexts::catalogueFor(m_localeName);
    QVariantList out;
    for (const ToneEqualizerPreset& p : ToneEqualizerPreset::builtIn())
        out << QVariantMap{{QStringLiteral("id"), p.id}, {QStringLiteral("label"), SoundTexts::tonePresetLabel(s, p.id, p.label)}};
    return out;
}

QStringList ToneEqualizerController::bandLabels() const {
    return {QStringLiteral("31"), QStringLiteral("62"), QStringLiteral("125"), QStringLiteral("250"), QStringLiteral("500"),
            QStringLiteral("1k"), QStringLiteral("2k"), QStringLiteral("4k"), QStringLiteral("8k"), QStringLiteral("16k")};
}

double ToneEqualizerController::initialPresetScroll() const {
    const int index = ToneEqualizerPreset::indexOf(m_selectedPresetId);
    // Both an unknown or empty id and the first preset need no scrolling. From index 1 on there
    // are at least two presets, so the divisor below is not zero.
    if (index < 1) return -1;
    return index / double(ToneEqualizerPreset::builtIn().size() - 1);
}

void ToneEqualizerController::adoptState(bool matchPreset) {
    if (!m_sound) return;
    const SoundProcessingState& state = m_sound->state();
    m_bands = state.toneEqBands;
    m_enabled = state.toneEqEnabled;
    m_bypassReason = state.bypassReason;
    m_measurementActive = state.roomMeasurementActive;
    if (matchPreset) m_selectedPresetId = matchingPresetId(m_bands);
    emit viewChanged();
}

void ToneEqualizerController::syncFromPlayer() {
    // The player's echo of an older state never moves a slider under the user.
    if (!m_sound || m_dragging || m_pendingCommits > 0) return;
    const SoundProcessingState& state = m_sound->state();
    // Preset matching is repeated only when the bands differ; a change of switch, bypass or
    // measurement alone keeps the selected preset.
    const bool bandsChanged = m_bands != state.toneEqBands;
    if (!bandsChanged && m_enabled == state.toneEqEnabled && m_bypassReason == state.bypassReason &&
        m_measurementActive == state.roomMeasurementActive)
        return;
    adoptState(bandsChanged);
}

void ToneEqualizerController::setSwitch(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    emit viewChanged();
    commit();
}

void ToneEqualizerController::beginDrag() {
    if (adjustmentsEnabled()) m_dragging = true;
}

void ToneEqualizerController::dragBand(int index, double value) {
    if (!adjustmentsEnabled() || index < 0 || index >= m_bands.size()) return;
    // Rounds to the nearest whole level, halves away from zero, then limits it: 3.4 becomes 3 and
    // -3.5 becomes -4.
    const int level = std::clamp(int(std::lround(value)), -SoundProcessingState::kToneLevelLimit,
                                 SoundProcessingState::kToneLevelLimit);
    // Any accepted drag deselects the preset, even when the level stays the same; the adopted
    // answer after the commit may select a match again.
    m_selectedPresetId.clear();
    if (m_bands.at(index) != level) m_bands[index] = level;
    emit viewChanged();
}

void ToneEqualizerController::endDrag() {
    // Without a drag accepted by beginDrag() nothing is sent, so a stray release causes no write.
    if (!m_dragging) return;
    m_dragging = false;
    commit();
}

void ToneEqualizerController::applyPreset(const QString& id) {
    if (!adjustmentsEnabled()) return;
    const int index = ToneEqualizerPreset::indexOf(id);
    if (index < 0) return;
    m_selectedPresetId = id;
    m_bands = ToneEqualizerPreset::builtIn().at(index).levels;
    emit viewChanged();
    commit();
}

void ToneEqualizerController::commit() {
    if (!m_sound) return;
    // Numbers this write so that its answer can be recognised as the newest. If writes 5 and 6
    // overlap, the answer to 5 only lowers the pending count and the answer to 6 updates the page.
    const quint64 generation = ++m_commitGeneration;
    ++m_pendingCommits;
    // Read before the write, since the player's state may differ once it has answered.
    const bool switchesMode = m_enabled && m_sound->state().roomCorrectionEnabled;
    Async::startDetached([](QPointer<ToneEqualizerController> self, QPointer<SoundProcessingProvider> sound,
                            QList<int> bands, bool enabled, quint64 generation, bool switchesMode) -> QCoro::Task<> {
        const bool ok = sound ? co_await sound->setToneEq(bands, enabled) : false;
        if (!self) co_return;
        // Must come before the generation check: a superseded write that returned without lowering
        // the count would block syncFromPlayer() for good.
        --self->m_pendingCommits;
        // Only the newest commit adopts the player's answer and speaks.
        if (self->m_commitGeneration != generation) co_return;
        // Runs after a failed write too, so the page falls back to the state the provider holds
        // instead of keeping the unsaved edit.
        self->adoptState(true);
        if (!ok) emit self->messageRequested(QStringLiteral("soundProcessingSaveFailed"));
        else if (switchesMode) emit self->messageRequested(QStringLiteral("toneEqModeSwitched"));
    }(this, m_sound, m_bands, m_enabled, generation, switchesMode), "tone EQ commit");
}
#include "moc_tone_equalizer_controller.cpp"
