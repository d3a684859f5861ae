#pragma once
#include <QString>
#include <optional>

// The tags the song-information dialog hands back to its caller.
struct SongInformationEdit {
    QString title;
    QString artist;
    QString album;
    std::optional<QString> genre;

    bool operator==(const SongInformationEdit&) const = default;
};
