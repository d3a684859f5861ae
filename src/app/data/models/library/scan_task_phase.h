#pragma once
#include "app_export.h"
#include "data/models/library/scan_progress_snapshot.h"
#include <QString>
#include <optional>

// The phase of a scan progress report, from its state code (may be absent),
// terminal flag and percentage; and whether it counts as still running.
namespace ScanTaskPhases {
APP_EXPORT ScanTaskPhase fromSnapshot(std::optional<qint64> state, bool terminal, qint64 progress);
APP_EXPORT bool isInProgress(std::optional<qint64> state, bool terminal, qint64 progress);
}
APP_EXPORT QString textOf(ScanTaskPhase phase);
