/*
 * Runs the equalizer page: it keeps a working preset, lets the controls change it, and sends it to
 * the player after a short pause. Control changes, chosen presets and undo pass through edit(),
 * which raises m_editRevision; flushApply() sends the preset and notes in m_sentRevision what went
 * out, so the two differ while something is unsent. Player state comes back as a snapshot through
 * load(), onProviderChanged() or the answer to a write. Writes name the snapshot's revision, so
 * switching, saving and deleting flush pending edits first. start() needs a provider and fixes the
 * mode.
 */
#include "presentation/screens/sound/parametric_equalizer_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"
#include "core/async/async_latch.h"
#include "core/async/detached_task.h"
#include "data/models/sound/peq_codec.h"
#include "data/models/sound/peq_response.h"
#include "presentation/screens/sound/peq_graph_geometry.h"
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {
QVariantMap typeEntry(const char* type, const char* key) {
    return {{QStringLiteral("type"), QString::fromLatin1(type)}, {QStringLiteral("key"), QString::fromLatin1(key)}};
}
// Zero counts as positive: 0 with one decimal gives +0.0 and 3.25 with two gives +3.25; a minus
// sign comes from the number itself.
QString signedFixed(double v, int decimals) {
    return (v >= 0 ? QStringLiteral("+") : QString()) + QString::number(v, 'f', decimals);
}
}  // namespace

ParametricEqualizerController::ParametricEqualizerController(QObject* parent) : ParametricEqualizerController(AppClock::forPages(), parent) {}

ParametricEqualizerController::ParametricEqualizerController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_working(PeqCodec::flatPreset(EqEditorMode::Parametric)) {
    connect(this, &ParametricEqualizerController::viewChanged, this, [this] { ++m_version; });
}

ParametricEqualizerController::~ParametricEqualizerController() {
    ++m_loadGeneration;
    // Leaving by any way but back (a tab switch, the parent popped, the window
    // closed) must not lose the last edit: one final apply, fenced to the
    // device whose revision it names.
    if (m_sound && m_snapshot && m_editRevision != m_sentRevision) {
        // The coroutine owns the apply task as its parameter and captures nothing of this object,
        // which is gone before the answer comes.
        Async::startDetached(
            [](QCoro::Task<bool> apply) -> QCoro::Task<> { co_await std::move(apply); }(m_sound->applyEqEditorPreset(
                m_snapshot->revision, m_mode, m_working, m_snapshotEndpoint)),
            "EQ editor final apply");
    }
}

void ParametricEqualizerController::setSound(SoundProcessingProvider* sound) {
    if (m_sound == sound) return;
    if (m_sound) disconnect(m_sound, nullptr, this, nullptr);
    m_sound = sound;
    if (m_sound)
        connect(m_sound, &SoundProcessingProvider::changed, this, &ParametricEqualizerController::onProviderChanged);
    emit soundChanged();
}

void ParametricEqualizerController::setModeIndex(int mode) {
    const EqEditorMode next = mode == 1 ? EqEditorMode::Graphic : EqEditorMode::Parametric;
    if (m_started || next == m_mode) return;  // fixed for the page's life
    m_mode = next;
    m_working = PeqCodec::flatPreset(m_mode);
    // Gain and preamp are the only controls graphic mode can focus, so the focus starts on one of
    // them.
    if (m_mode == EqEditorMode::Graphic) m_focused = QStringLiteral("gain");
    emit viewChanged();
}

bool ParametricEqualizerController::canEdit() const {
    return m_snapshot && m_snapshot->enabled && m_snapshot->eligible && !m_snapshot->measurementActive;
}

QString ParametricEqualizerController::noticeKey() const {
    if (!m_snapshot) return {};
    // Ineligible playback is named first, whether or not the equalizer is on; one that is switched
    // off gets no other notice.
    if (!m_snapshot->eligible) return QStringLiteral("eqBypassedByPlayback");
    if (m_snapshot->enabled && !m_snapshot->active) return QStringLiteral("eqReadyWhenEnabled");
    return {};
}

double ParametricEqualizerController::fmax() const {
    return PeqGraphGeometry::maximumFrequencyFor(m_snapshot ? m_snapshot->sampleRateHz : 0);
}

double ParametricEqualizerController::responseSampleRate() const {
    return PeqResponse::sampleRateFor(m_snapshot ? double(m_snapshot->sampleRateHz) : 0.0);
}

QVariant ParametricEqualizerController::graphContent() const {
    return QVariant::fromValue(PeqGraphContent{m_working, m_mode, m_selectedBand, responseSampleRate(), fmax()});
}

QString ParametricEqualizerController::formatFrequency(double hz) {
    // Examples: 440.4 gives 440 Hz, 1250 gives 1.25 kHz and 2000 gives 2 kHz, as whole kilohertz
    // drop the decimals.
    if (hz < 1000) return QString::number(std::round(hz)) + QStringLiteral(" Hz");
    const double k = hz / 1000;
    return (std::fmod(hz, 1000) == 0 ? QString::number(k, 'f', 0) : QString::number(k, 'f', 2)) +
           QStringLiteral(" kHz");
}

QString ParametricEqualizerController::tileFrequency(double hz) {
    if (hz < 1000) return formatFrequency(hz);
    const double k = hz / 1000;
    return (std::fmod(hz, 1000) == 0 ? QString::number(k, 'f', 0) : QString::number(k, 'f', 1)) +
           QStringLiteral(" kHz");
}

QString ParametricEqualizerController::shortestDecimal(double v) {
    QString text = QString::number(v, 'g', QLocale::FloatingPointShortest);
    // A whole number gets a decimal part, so 63 becomes 63.0 while 31.5 stays as it is; exponent
    // forms, infinity and NaN are left alone.
    if (std::isfinite(v) && !text.contains(u'.') && !text.contains(u'e')) text += QStringLiteral(".0");
    return text;
}

QVariantList ParametricEqualizerController::bands() const {
    QVariantList list;
    for (int i = 0; i < m_working.bands.size(); ++i) {
        const PeqBand& b = m_working.bands[i];
        list.append(QVariantMap{{QStringLiteral("index"), i},
                                {QStringLiteral("enabled"), b.enabled},
                                {QStringLiteral("dimmed"), !graphic() && !b.enabled},
                                {QStringLiteral("frequencyText"), tileFrequency(b.frequencyHz)},
                                {QStringLiteral("gainText"), signedFixed(b.gainDb, 1) + QStringLiteral(" dB")},
                                {QStringLiteral("colour"), PeqResponseGraph::bandColour(i)}});
    }
    return list;
}

QVariantList ParametricEqualizerController::filterTypes() const {
    QVariantList types{typeEntry("PK", "eqFilterPeak"), typeEntry("LS", "eqFilterLowShelf"),
                       typeEntry("HS", "eqFilterHighShelf")};
    // The extra types are appended, so the first three keep their positions, which selected()
    // reports as typeIndex.
    if (m_snapshot && m_snapshot->filterVersion > 1)
        types << typeEntry("HP", "eqFilterHighPass") << typeEntry("LP", "eqFilterLowPass")
              << typeEntry("NO", "eqFilterNotch");
    return types;
}

QVariantMap ParametricEqualizerController::selected() const {
    // m_selectedBand must index an existing band; takeSnapshot(), toggleAb() and flushApply() pull
    // it back when a new preset has fewer bands.
    const PeqBand& b = m_working.bands[m_selectedBand];
    int typeIndex = 0;  // a type the player does not offer shows as peak
    const QVariantList types = filterTypes();
    for (int i = 0; i < types.size(); ++i)
        if (types[i].toMap().value(QStringLiteral("type")).toString() == b.type) typeIndex = i;
    // In graphic mode the gain shows for every type; in parametric mode a type without gain hides
    // both gain and Q.
    const bool gainAllowed = graphic() || PeqBand::carriesGain(b.type);
    return {{QStringLiteral("index"), m_selectedBand},
            {QStringLiteral("enabled"), b.enabled},
            {QStringLiteral("type"), b.type},
            {QStringLiteral("typeIndex"), typeIndex},
            {QStringLiteral("colour"), PeqResponseGraph::bandColour(m_selectedBand)},
            {QStringLiteral("frequencyText"), formatFrequency(b.frequencyHz)},
            {QStringLiteral("fixedFrequency"), shortestDecimal(b.frequencyHz)},
            {QStringLiteral("gainText"), signedFixed(b.gainDb, 2) + QStringLiteral(" dB")},
            {QStringLiteral("qText"), QString::number(b.q, 'f', 2)},
            {QStringLiteral("showFrequency"), !graphic()},
            {QStringLiteral("showGain"), gainAllowed},
            {QStringLiteral("showQ"), !graphic() && PeqBand::carriesGain(b.type)}};
}

void ParametricEqualizerController::setFocusedControl(const QString& c) {
    if (graphic() && c != u"gain" && c != u"preamp") return;
    if (m_focused == c) return;
    m_focused = c;
    emit viewChanged();
}

QString ParametricEqualizerController::preampText() const {
    return QString::number(m_working.preampDb, 'f', 2) + QStringLiteral(" dB");
}

double ParametricEqualizerController::headroomDb() const {
    // The peak search designs ~2050 points: once per preset, not per read.
    if (!m_peakCache || m_peakCache->first != m_working || m_peakRate != responseSampleRate()) {
        // The key is the whole preset, so a preamp change also recomputes; the rate is kept beside
        // it because the peak is computed for one sample rate.
        m_peakCache = std::make_pair(m_working, PeqResponse::peakGainDb(m_working, responseSampleRate()));
        m_peakRate = responseSampleRate();
    }
    // A preamp of -6 dB with a peak of 4 dB leaves 2 dB; a negative result means the peak exceeds
    // what the preamp takes away.
    return -m_working.preampDb - m_peakCache->second;
}

QString ParametricEqualizerController::headroomText() const { return QString::number(headroomDb(), 'f', 2); }

void ParametricEqualizerController::ensureTimers() {
    // Both timers are made together, so one test covers them and repeated calls from start() and
    // scheduleApply() change nothing.
    if (m_applyTimer) return;
    m_applyTimer = m_clock.createTimer(this);
    m_applyTimer->setSingleShot(true);
    connect(m_applyTimer.get(), &ClockTimer::timeout, this,
            [this] { Async::startDetached(flushApply(), "EQ editor apply"); });
    m_pollTimer = m_clock.createTimer(this);
    m_pollTimer->setSingleShot(false);
    connect(m_pollTimer.get(), &ClockTimer::timeout, this, [this] {
        // A tick that finds the previous poll still waiting is skipped, so slow answers do not
        // pile up requests.
        if (!m_polling) Async::startDetached(poll(), "EQ editor poll");
    });
}

void ParametricEqualizerController::start() {
    // Without a provider m_started stays false, so start() can be called again later and the mode
    // can still be changed.
    if (m_started || !m_sound) return;
    m_started = true;
    ensureTimers();
    Async::startDetached(load(), "EQ editor load");
    m_pollTimer->start(kPollMs);
}

void ParametricEqualizerController::reload() {
    if (m_sound) Async::startDetached(load(), "EQ editor load");
}

void ParametricEqualizerController::takeSnapshot(const EqEditorSnapshot& s) {
    m_snapshot = s;
    m_working = s.preset;
    m_sentRevision = m_editRevision;  // nothing is pending any more
    m_snapshotEndpoint = m_sound ? m_sound->endpointGeneration() : 0;
    // Going from 10 bands to 5 moves a selection at 7 to 4, the new last index; a selection still
    // in range stays.
    m_selectedBand = std::min(m_selectedBand, int(m_working.bands.size()) - 1);
}

QCoro::Task<> ParametricEqualizerController::load() {
    QPointer<ParametricEqualizerController> self(this);
    // Only the newest load may write its result: if a second begins during the wait, the first
    // sees another number and leaves m_loading to the second.
    const quint64 generation = ++m_loadGeneration;
    m_loading = true;
    emit viewChanged();
    co_await m_sound->refreshEqEditor(m_mode);
    if (!self || generation != m_loadGeneration || !m_sound) co_return;
    if (const auto s = m_sound->eqEditor(m_mode)) {
        takeSnapshot(*s);
        // The first preset loaded becomes the other side of the A/B pair; reloads leave it alone.
        if (!m_abPreset) m_abPreset = s->preset;
    }
    m_loading = false;
    emit viewChanged();
}

QCoro::Task<> ParametricEqualizerController::poll() {
    QPointer<ParametricEqualizerController> self(this);
    m_polling = true;
    co_await m_sound->refreshEqEditor(m_mode);
    if (self) m_polling = false;
}

void ParametricEqualizerController::onProviderChanged() {
    if (!m_sound) return;
    const auto s = m_sound->eqEditor(m_mode);
    // During an apply the provider's state is left to flushApply(), which reads it once the answer
    // is in.
    if (!s || m_applying) return;
    if (m_snapshot && m_snapshot->revision == s->revision) {
        if (*m_snapshot == *s) return;
        m_snapshot = s;  // flags only; the working preset stays
        emit viewChanged();
        return;
    }
    // An edit on its way meets the player's newer state when it is applied.
    if ((m_applyTimer && m_applyTimer->isActive()) || m_applyAgain) return;
    takeSnapshot(*s);
    emit viewChanged();
}

void ParametricEqualizerController::edit(const PeqPreset& preset) {
    // Pushes the state before the change, so every call is one undo step; the oldest steps go once
    // the limit is passed.
    m_history.append(m_working);
    while (m_history.size() > kHistoryLimit) m_history.removeFirst();
    m_working = preset;
    ++m_editRevision;
    emit viewChanged();
    scheduleApply();
}

void ParametricEqualizerController::changeBandAt(int index, const PeqBand& band) {
    if (index < 0 || index >= m_working.bands.size()) return;
    // Works on a copy because edit() still needs the old m_working for the undo history.
    QList<PeqBand> bands = m_working.bands;
    bands[index] = band;
    edit(m_working.copyWith({.bands = bands}));
}

void ParametricEqualizerController::scheduleApply() {
    ensureTimers();
    if (!m_applyTimer) return;
    // Each edit restarts the wait, so a drag sends its last position once it pauses rather than
    // every step.
    m_applyTimer->stop();
    m_applyTimer->start(kApplyDebounceMs);
}

QCoro::Task<> ParametricEqualizerController::flushApply() {
    QPointer<ParametricEqualizerController> self(this);
    if (!m_sound || !m_snapshot) co_return;
    // An apply in flight is waited for even with nothing new to send: a flush
    // that returned at once here would spin its caller's loop while the
    // event loop that ends the apply never runs.
    if (m_applying) {
        // Asks for another round only if an edit came after the preset now under way.
        if (m_editRevision != m_sentRevision) m_applyAgain = true;
        if (m_applyDone) co_await AsyncLatch::wait(m_applyDone, m_clock, -1);
        co_return;
    }
    if (m_editRevision == m_sentRevision && !m_applyAgain) co_return;
    m_applying = true;
    // The local copy keeps the latch alive when the controller is destroyed during the apply, so
    // waiters are still released.
    const std::shared_ptr<AsyncLatch> done = AsyncLatch::create();
    m_applyDone = done;
    const quint64 generation = m_loadGeneration;
    const quint64 revision = m_editRevision;
    // Marked as sent before the answer, so edits made during the wait stand out by a higher
    // m_editRevision, and a failed preset is not sent again by itself.
    m_sentRevision = revision;
    emit viewChanged();
    const bool ok = co_await m_sound->applyEqEditorPreset(m_snapshot->revision, m_mode, m_working);
    if (!self) {
        done->open();
        co_return;
    }
    // m_applying is cleared before the latch opens, as a woken waiter may test it at once in
    // flushPendingApply().
    auto finish = [&] {
        m_applying = false;
        m_applyDone.reset();
        done->open();
    };
    // A load begun during the apply decides the state, so this answer is dropped; finish() must
    // run all the same, or m_applying would block every later apply.
    if (generation != m_loadGeneration || !m_sound) {
        finish();
        emit viewChanged();
        co_return;
    }
    const auto s = m_sound->eqEditor(m_mode);
    if (ok && s) {
        m_snapshot = s;
        m_snapshotEndpoint = m_sound->endpointGeneration();
        // If edit 5 was sent and edit 6 came meanwhile, edit 6 stays in m_working and only the
        // snapshot, with its revision, is taken over.
        if (m_editRevision == revision) m_working = s->preset;
    } else if (s && m_editRevision == revision) {
        // Reached when the write was refused and no newer edit exists: the player's state replaces
        // the lost edit. With a newer edit the working preset is kept and only the failure is
        // reported.
        m_snapshot = s;
        m_working = s->preset;
        emit messageRequested(QStringLiteral("eqDeviceChangedReloaded"));
    } else if (!ok) {
        emit messageRequested(QStringLiteral("eqApplyFailed"));
    }
    m_selectedBand = std::min(m_selectedBand, int(m_working.bands.size()) - 1);
    finish();
    if (m_applyAgain || m_editRevision != revision) {
        m_applyAgain = false;
        scheduleApply();
    }
    emit viewChanged();
}

QCoro::Task<> ParametricEqualizerController::flushPendingApply() {
    QPointer<ParametricEqualizerController> self(this);
    if (m_applyTimer) m_applyTimer->stop();
    // One flush may not be enough: it may only wait for an apply in flight, or an edit may come
    // during its own. The loop ends once nothing is in flight or unsent.
    while (self && m_sound && m_snapshot && (m_applying || m_editRevision != m_sentRevision || m_applyAgain)) {
        if (m_applyTimer) m_applyTimer->stop();
        co_await flushApply();
    }
}

void ParametricEqualizerController::flushThenLeave() {
    Async::startDetached([](QPointer<ParametricEqualizerController> self) -> QCoro::Task<> {
        if (!self) co_return;
        co_await self->flushPendingApply();
        // Also emitted after a failed apply, since that one counts as sent and the flush loop
        // ends.
        if (self) emit self->leaveReady();
    }(this), "EQ editor leave");
}

void ParametricEqualizerController::setEqEnabled(bool enabled) {
    Async::startDetached(setEnabledTask(enabled), "EQ editor switch");
}

QCoro::Task<> ParametricEqualizerController::setEnabledTask(bool enabled) {
    QPointer<ParametricEqualizerController> self(this);
    // Applying edits may change the revision, so they go first and the switch names the snapshot
    // they leave behind. canEdit() is not asked, because it needs an equalizer that is already on.
    co_await flushPendingApply();
    if (!self || !m_snapshot || !m_sound) co_return;
    const bool ok = co_await m_sound->setEqEditorEnabled(enabled, m_snapshot->revision, m_mode);
    if (!self) co_return;
    const auto s = m_sound ? m_sound->eqEditor(m_mode) : std::nullopt;
    if (!ok || !s)
        emit messageRequested(QStringLiteral("eqEnableFailed"));
    else
        m_snapshot = s;
    emit viewChanged();
}

void ParametricEqualizerController::selectBand(int index) {
    if (index < 0 || index >= m_working.bands.size() || index == m_selectedBand) return;
    m_selectedBand = index;
    emit viewChanged();
}

void ParametricEqualizerController::setBandEnabled(int index, bool enabled) {
    if (!canEdit() || graphic() || index < 0 || index >= m_working.bands.size()) return;
    if (m_working.bands[index].enabled == enabled) return;
    changeBandAt(index, m_working.bands[index].copyWith({.enabled = enabled}));
}

void ParametricEqualizerController::setBandType(const QString& type) {
    if (!canEdit() || graphic()) return;
    const PeqBand& b = m_working.bands[m_selectedBand];
    if (b.type == PeqBand::normalizedType(type)) return;
    changeBandAt(m_selectedBand, b.copyWith({.type = type}));
}

void ParametricEqualizerController::dragBand(int index, double frequencyHz, double gainDb) {
    if (!canEdit() || index < 0 || index >= m_working.bands.size()) return;
    changeBandAt(index, m_working.bands[index].copyWith({.frequencyHz = frequencyHz, .gainDb = gainDb}));
}

// Range, step and current value of a control, shared by the step buttons, typed values and the
// slider; an unknown name gives none, which the callers refuse.
std::optional<ParametricEqualizerController::Control> ParametricEqualizerController::control(
    const QString& name) const {
    const PeqBand& b = m_working.bands[m_selectedBand];
    if (name == u"frequency") return Control{20, fmax(), frequencyStep(b.frequencyHz), b.frequencyHz};
    if (name == u"gain") return Control{-12, 12, 0.25, b.gainDb};
    if (name == u"q") return Control{0.1, 10, 0.1, b.q};
    if (name == u"preamp") return Control{-24, 12, 0, m_working.preampDb};
    return std::nullopt;
}

void ParametricEqualizerController::applyControl(const QString& name, double value) {
    // Callers have already clamped the value; frequency is also rounded to whole hertz, so 440.6
    // becomes 441.
    const PeqBand& b = m_working.bands[m_selectedBand];
    if (name == u"frequency")
        changeBandAt(m_selectedBand, b.copyWith({.frequencyHz = std::round(value)}));
    else if (name == u"gain")
        changeBandAt(m_selectedBand, b.copyWith({.gainDb = value}));
    else if (name == u"q")
        changeBandAt(m_selectedBand, b.copyWith({.q = value}));
    else if (name == u"preamp")
        edit(m_working.copyWith({.preampDb = value}));
}

bool ParametricEqualizerController::canStep(const QString& name, bool up) const {
    const auto c = control(name);
    return canEdit() && c && (up ? c->value < c->maximum : c->value > c->minimum);
}

void ParametricEqualizerController::step(const QString& name, bool up) {
    if (!canStep(name, up)) return;
    setFocusedControl(name);
    const auto c = control(name);
    // The last step may be shorter: a gain of 11.9 dB raised by 0.25 stops at 12.
    const double next = std::clamp(up ? c->value + c->step : c->value - c->step, c->minimum, c->maximum);
    if (next != c->value) applyControl(name, next);
}

void ParametricEqualizerController::enterValue(const QString& name, const QString& text) {
    const auto c = control(name);
    if (!canEdit() || !c) return;
    setFocusedControl(name);
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return;
    const double clamped = std::clamp(v, c->minimum, c->maximum);
    if (clamped != c->value) applyControl(name, clamped);
}

bool ParametricEqualizerController::sliderShown() const {
    if (m_focused == u"preamp") return true;
    const PeqBand& b = m_working.bands[m_selectedBand];
    // A parametric type without gain leaves only its frequency to the slider; the preamp, which
    // belongs to the whole preset, was answered above.
    if (!graphic() && !PeqBand::carriesGain(b.type)) return m_focused == u"frequency";
    return true;
}

double ParametricEqualizerController::sliderPosition() const {
    const auto c = control(m_focused);
    if (!c) return 0;
    double t;
    // Frequency moves on a logarithmic scale: with fmax() at 20000, 200 Hz lies at one third. The
    // others are linear, so 0 dB gain lies at 0.5.
    if (m_focused == u"frequency")
        t = (std::log(c->value) - std::log(20.0)) / (std::log(fmax()) - std::log(20.0));
    else
        t = (c->value - c->minimum) / (c->maximum - c->minimum);
    return std::clamp(t, 0.0, 1.0);
}

void ParametricEqualizerController::moveSlider(double position) {
    const auto c = control(m_focused);
    if (!canEdit() || !c || !sliderShown()) return;
    const double t = std::clamp(position, 0.0, 1.0);
    double v;
    // The inverse of sliderPosition(); the clamp catches rounding in exp and log that could pass
    // 20 or fmax().
    if (m_focused == u"frequency")
        v = std::clamp(std::exp(std::log(20.0) + t * (std::log(fmax()) - std::log(20.0))), 20.0, fmax());
    else
        v = c->minimum + t * (c->maximum - c->minimum);
    applyControl(m_focused, v);
}

void ParametricEqualizerController::autoPreamp() {
    if (!canEdit()) return;
    const double suggested = PeqResponse::suggestedPreampDb(m_working, responseSampleRate());
    if (suggested != m_working.preampDb) edit(m_working.copyWith({.preampDb = suggested}));
}

// Finds the working preset by name, not by content. The pointer leads into m_snapshot and is valid
// only until the snapshot is replaced.
const PeqPreset* ParametricEqualizerController::selectedPreset() const {
    if (!m_snapshot) return nullptr;
    for (const PeqPreset& p : m_snapshot->presets)
        if (p.name == m_working.name) return &p;
    return nullptr;
}

QVariantList ParametricEqualizerController::presets() const {
    QVariantList list;
    if (!m_snapshot) return list;
    for (const PeqPreset& p : m_snapshot->presets)
        list.append(QVariantMap{{QStringLiteral("name"), p.name}, {QStringLiteral("label"), p.shownName()}});
    return list;
}

int ParametricEqualizerController::selectedPresetIndex() const {
    const PeqPreset* p = selectedPreset();
    // The distance from the first element is the index: the third preset gives 2, and none gives
    // -1.
    return p ? int(p - m_snapshot->presets.constData()) : -1;
}

QString ParametricEqualizerController::selectedPresetLabel() const {
    const PeqPreset* p = selectedPreset();
    return p ? p->shownName() : QString();
}

bool ParametricEqualizerController::canDeletePreset() const {
    const PeqPreset* p = selectedPreset();
    return canEdit() && p && !p->builtIn;
}

void ParametricEqualizerController::choosePreset(const QString& name) {
    if (!canEdit()) return;
    for (const PeqPreset& p : m_snapshot->presets) {
        if (p.name != name) continue;
        edit(p);
        return;
    }
}

void ParametricEqualizerController::undo() {
    if (!canUndo()) return;
    edit(m_history.takeLast());
}

void ParametricEqualizerController::reset() {
    if (canEdit()) edit(PeqCodec::flatPreset(m_mode, m_working));
}

void ParametricEqualizerController::toggleAb() {
    if (!canEdit()) return;
    // Not an undo step: A/B flips between two working presets without growing the history.
    PeqPreset a = m_working;
    // With A loaded and edited to B, the first flip shows A and keeps B, the next brings B back. A
    // flat preset stands in while no load has filled the slot.
    m_working = m_abPreset.value_or(PeqCodec::flatPreset(m_mode, a));
    m_abPreset = std::move(a);
    m_selectedBand = std::min(m_selectedBand, int(m_working.bands.size()) - 1);
    // edit() is bypassed, so the revision must be raised here for the apply to see something new.
    ++m_editRevision;
    emit viewChanged();
    scheduleApply();
}

void ParametricEqualizerController::savePreset(const QString& answer) {
    const QString name = answer.trimmed();
    if (name.isEmpty() || !m_snapshot) return;
    Async::startDetached(presetWriteTask(true, name.left(kPresetNameLimit)), "EQ editor save preset");
}

// Save and delete first flush, so they never overtake an apply and name the newest revision.
QCoro::Task<> ParametricEqualizerController::presetWriteTask(bool save, QString name) {
    QPointer<ParametricEqualizerController> self(this);
    co_await flushPendingApply();
    if (!self || !m_snapshot || !m_sound) co_return;
    // The name goes into a copy; m_working keeps its own until a successful write lets
    // takeSnapshot() replace it.
    const bool ok = co_await (
        save ? m_sound->saveEqEditorPreset(m_snapshot->revision, m_mode, m_working.copyWith({.name = name}))
             : m_sound->deleteEqEditorPreset(m_snapshot->revision, m_mode, name));
    if (!self) co_return;
    const auto s = m_sound ? m_sound->eqEditor(m_mode) : std::nullopt;
    if (!ok || !s) {
        emit messageRequested(save ? QStringLiteral("eqPresetSaveFailed") : QStringLiteral("eqPresetDeleteFailed"));
        co_return;
    }
    takeSnapshot(*s);
    emit viewChanged();
}

void ParametricEqualizerController::deleteSelectedPreset() {
    // p may be null here; canDeletePreset() searches again and refuses that case. The task takes
    // the name by value, as the flush may replace the snapshot p points into.
    const PeqPreset* p = selectedPreset();
    if (!canDeletePreset()) return;
    Async::startDetached(presetWriteTask(false, p->name), "EQ editor delete preset");
}
#include "moc_parametric_equalizer_controller.cpp"
