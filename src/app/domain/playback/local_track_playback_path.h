#pragma once
#include <QString>
#include <optional>

// The comparable identity of a local track: the lower-cased path without any
// play-all or track suffix, and the track number inside a container file.
struct LocalTrackPlaybackPath {
    QString comparablePath;
    std::optional<qint64> trackId;  // at least 1 when present

    bool operator==(const LocalTrackPlaybackPath&) const = default;
};
