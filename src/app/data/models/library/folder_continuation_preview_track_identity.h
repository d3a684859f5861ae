#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

// The comparable identity of a local track: lower-cased physical path
// without a track suffix, and the track number inside a multi-track file.
struct APP_EXPORT FolderContinuationPreviewTrackIdentity {
    QString path;
    std::optional<qint64> trackId;

    // Percent-escapes decoded (kept as they are when malformed), a track
    // suffix resolved and removed, a file URI turned into its path.
    static FolderContinuationPreviewTrackIdentity fromRaw(const std::optional<QString>& rawPath,
                                                          std::optional<qint64> trackId);
    bool matches(const std::optional<QString>& rawPath, std::optional<qint64> trackId) const;
    // A real file path: "/", "smb://", "nfs://" or "cifs://", not an app source id.
    bool isConcrete() const;
    bool operator==(const FolderContinuationPreviewTrackIdentity&) const = default;
};
