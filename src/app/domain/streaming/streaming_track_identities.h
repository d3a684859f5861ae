#pragma once
#include "app_export.h"
#include <QList>
#include <QString>
#include <optional>

// How a player's track names its song, per streaming service. Each service
// adds its own rule as the library loads, so the track record reads a song
// path without knowing the services.
namespace StreamingTrackIdentities {
using Text = std::optional<QString>;

struct Rule {
    // Services known by the track's key source alone are asked first; the
    // others by the key source, else the source.
    enum class Reads { keySource, keySourceOrSource };
    Reads reads = Reads::keySourceOrSource;
    // Among the rules that read the same, the lower asks first.
    int order = 0;
    bool (*owns)(const Text& source) = nullptr;
    // The song id a reference names: the song path is then the player's
    // "external_<package>:<id>"...
    const char* package = nullptr;
    Text (*extractSongId)(const Text& reference) = nullptr;
    // ...or, for a service with a form of its own, the song path from the
    // track's references (song id, song path, platform address, music path).
    Text (*songPath)(const QList<Text>& references) = nullptr;
};

// Always true, so a service can keep its rule in a static initializer.
APP_EXPORT bool add(const Rule& rule);

// The first rule that owns the track decides its song path: none when it
// reads none, and no later rule is asked.
APP_EXPORT Text songPath(const Text& keySource, const Text& source, const QList<Text>& references);
}  // namespace StreamingTrackIdentities
