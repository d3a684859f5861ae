/*
 * Derives a scan's phase from its state number, falling back on the terminal flag and progress
 * when the state is absent or outside 0 to 6.
 */
#include "scan_task_phase.h"

namespace ScanTaskPhases {
ScanTaskPhase fromSnapshot(std::optional<qint64> state, bool terminal, qint64 progress) {
    using P = ScanTaskPhase;
    // An absent state becomes -1, which matches no case and so reaches the fallback.
    switch (state.value_or(-1)) {
    case 0: return P::scanning;
    case 1: return P::completed;
    case 2: return P::failed;
    case 3: return P::invalid;
    case 4: return P::interrupted;
    case 5: return P::stopping;
    case 6: return P::preparing;
    default: break;
    }
    // Without a known state, terminal at 100 is completed and at 99 failed; not terminal, 40 is
    // scanning but 100 is idle.
    if (terminal) return progress >= 100 ? P::completed : P::failed;
    return progress >= 0 && progress <= 99 ? P::scanning : P::idle;
}

bool isInProgress(std::optional<qint64> state, bool terminal, qint64 progress) {
    if (state == 6 || state == 0) return true;
    if (!state || *state < 0 || *state > 6) return !terminal && progress >= 0 && progress <= 99;
    // Only states 1 to 5 get here, and of these only 5, stopping, is in progress.
    return fromSnapshot(state, terminal, progress) == ScanTaskPhase::stopping;
}
}  // namespace ScanTaskPhases

QString textOf(ScanTaskPhase phase) {
    static const char* names[] = {"idle", "preparing", "scanning", "stopping", "completed",
                                  "failed", "interrupted", "invalid", "deleted"};
    return QStringLiteral("ScanTaskPhase.") + QLatin1String(names[int(phase)]);
}
