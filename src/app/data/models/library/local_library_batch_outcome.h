#pragma once
#include <QString>

// Result for one track of a batch request.
struct LocalLibraryBatchOutcome {
    qint64 index = 0;  // position in the request's track list
    bool success = false;
    QString reason;
    bool outcomeUnknown = false;
    bool operator==(const LocalLibraryBatchOutcome&) const = default;
};
