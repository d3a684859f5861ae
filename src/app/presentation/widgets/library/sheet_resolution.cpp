/*
 * Keeps a chosen value from choose() until resolved() hands it out. closed() starts the delivery,
 * at once or through a single-shot timer, under a new generation; opened() and abandon() raise the
 * generation too, so deliver() ignores a delivery begun before them. choose() has to come before
 * closed(), which does nothing without a choice.
 */
#include "presentation/widgets/library/sheet_resolution.h"
#include "core/async/clock.h"
#include "presentation/widgets/app_clock.h"

SheetResolution::SheetResolution(QObject* parent) : SheetResolution(AppClock::forPages(), parent) {}

SheetResolution::SheetResolution(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {}

SheetResolution::~SheetResolution() = default;

void SheetResolution::opened() {
    ++m_generation;
    m_chosen = false;
    m_value.clear();
    dropTimer();
}

void SheetResolution::choose(const QVariant& value, int delayMs) {
    m_chosen = true;
    m_value = value;
    m_delayMs = qMax(0, delayMs);
}

void SheetResolution::closed() {
    if (!m_chosen) return;  // dismissed: the caller hears nothing
    // Cleared here so that a second closed() without a new choice delivers nothing.
    m_chosen = false;
    const quint64 generation = ++m_generation;
    if (m_delayMs <= 0) {
        deliver(generation);
        return;
    }
    dropTimer();
    m_timer = m_clock.createTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer.get(), &ClockTimer::timeout, this, [this, generation] { deliver(generation); });
    m_timer->start(m_delayMs);
    emit pendingChanged();
}

void SheetResolution::abandon() {
    ++m_generation;
    m_chosen = false;
    dropTimer();
}

void SheetResolution::deliver(quint64 generation) {
    if (generation != m_generation) return;
    // Taken out before the signal, because a listener may open the sheet and choose again from
    // inside resolved().
    const QVariant value = m_value;
    m_value.clear();
    dropTimer();
    emit resolved(value);
}

void SheetResolution::dropTimer() {
    if (!m_timer) return;
    m_timer->stop();
    // The timer may be the one firing right now: let it go after its signal.
    m_timer.release()->deleteLater();
    emit pendingChanged();
}
#include "moc_sheet_resolution.cpp"
