#pragma once
#include "app_export.h"
#include <QString>

// Paths of the player's storage volumes as its listings write them.
class APP_EXPORT StorageVolumeRules {
public:
    // The path with backslashes turned into "/".
    static QString slashed(const QString& path);
    // A USB disk: under "/storage/" but not the internal "/storage/emulated/".
    static bool isRemovable(const QString& storagePath);
    static bool pathsMatch(const QString& a, const QString& b) { return slashed(a) == slashed(b); }
    // A file's own path, else its folder's path joined with its name.
    static QString resolvedFilePath(const QString& entryPath, const QString& folderPath, const QString& name);
};
