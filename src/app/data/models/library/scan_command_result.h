#pragma once
#include "core/result/outcome.h"
#include "data/models/library/scan_folder_list_response.h"
#include <QString>

// Outcome of a scan-folder command.
struct ScanCommandResult {
    bool success = false;
    qint64 code = 0;
    QString message;
    // How a failed command failed: the player said no, or the request never got its answer.
    OutcomeKind failure = OutcomeKind::Refused;

    static ScanCommandResult fromResponse(const ScanFolderListResponse& r) {
        return ScanCommandResult{r.success, r.code.value_or(0), r.message};
    }
    bool operator==(const ScanCommandResult&) const = default;
};
