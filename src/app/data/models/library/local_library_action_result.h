#pragma once
#include <QString>

// Result of a single-song library action (remove, play next, delete file).
struct LocalLibraryActionResult {
    bool success = false;
    QString reason;
    QString clientCommandId;
    bool requiresContainerConfirmation = false;
    qint64 affectedTracks = 0;

    // Made without a usable reply.
    static LocalLibraryActionResult failure(const QString& reason, const QString& clientCommandId) {
        return {false, reason, clientCommandId, false, 0};
    }
    bool operator==(const LocalLibraryActionResult&) const = default;
};
