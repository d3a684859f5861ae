/*
 * Maps a report's state code, terminal flag and percentage to a phase, and tells whether the scan
 * still runs. A known code (0 to 6) decides alone; the flag and percentage count only when the
 * code is absent or unknown.
 */
#include "data/models/library/scan_task_phase.h"

namespace ScanTaskPhases {
ScanTaskPhase fromSnapshot(std::optional<qint64> state, bool terminal, qint64 progress) {
    using P = ScanTaskPhase;
    // -1 matches no case, so an absent code takes the same path as an unknown one such as 9.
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
    // Without a usable code, terminal at 100 is completed and at 60 failed; not terminal, 60 is
    // scanning and 100 is idle.
    if (terminal) return progress >= 100 ? P::completed : P::failed;
    return progress >= 0 && progress <= 99 ? P::scanning : P::idle;
}

bool isInProgress(std::optional<qint64> state, bool terminal, qint64 progress) {
    if (state == 6 || state == 0) return true;
    // Same range as the scanning fallback in fromSnapshot; the two must change together.
    if (!state || *state < 0 || *state > 6) return !terminal && progress >= 0 && progress <= 99;
    return fromSnapshot(state, terminal, progress) == ScanTaskPhase::stopping;
}
}  // namespace ScanTaskPhases

QString textOf(ScanTaskPhase phase) {
    const char* name = "idle";
    switch (phase) {
    case ScanTaskPhase::idle: name = "idle"; break;
    case ScanTaskPhase::preparing: name = "preparing"; break;
    case ScanTaskPhase::scanning: name = "scanning"; break;
    case ScanTaskPhase::stopping: name = "stopping"; break;
    case ScanTaskPhase::completed: name = "completed"; break;
    case ScanTaskPhase::failed: name = "failed"; break;
    case ScanTaskPhase::interrupted: name = "interrupted"; break;
    case ScanTaskPhase::invalid: name = "invalid"; break;
    case ScanTaskPhase::deleted: name = "deleted"; break;
    }
    return QStringLiteral("ScanTaskPhase.") + QLatin1String(name);
}
