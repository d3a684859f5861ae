#include "presentation/widgets/library/sheet_resolution.h"
#include "core/async/clock.h"
#include "presentation/widgets/app_clock.h"

SheetResolution::SheetResolution(QObject* parent) : QObject(parent) {}

SheetResolution::~SheetResolution() = default;

void SheetResolution::setClock(AppClock* clock) {
    if (m_clock == clock) return;
    m_clock = clock;
    emit clockChanged();
}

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
    m_chosen = false;
    const quint64 generation = ++m_generation;
    if (m_delayMs <= 0 || !m_clock) {
        if (m_delayMs > 0) return;  // no clock to wait on: better silent than early
        deliver(generation);
        return;
    }
    dropTimer();
    m_timer = m_clock->clock().createTimer(this);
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
