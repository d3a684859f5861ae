#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include <QList>
#include <QSet>
#include <QString>

// The song selection a batch works on, frozen when the batch starts: later
// changes on the library page never reach a running batch (the members are
// values, so every copy is independent).
struct APP_EXPORT LocalLibrarySelectionSnapshot {
    bool allExcept = false;     // every song of the source except excludedKeys; else exactly selectedKeys
    QSet<QString> selectedKeys;  // playback identities (explicit mode)
    QSet<QString> excludedKeys;  // playback identities left out (all-except mode)
    QList<MusicModel> songs;     // the songs loaded when the selection was made or restored
    bool libraryWide = false;    // all-except over the device's whole library, not only `songs`

    bool includes(const MusicModel& song) const;
    bool operator==(const LocalLibrarySelectionSnapshot&) const = default;
};
