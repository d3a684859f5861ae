#pragma once
#include "app_export.h"
#include <QString>

struct FileItem;

// What a file of a storage or server listing is, by its name: audio or not,
// playable from its row, and which icon its row shows.
class APP_EXPORT ServerFileMenuPolicy {
public:
    enum class IconKind { Folder, Music, Photo, Text, Unknown };

    // The text after the last "." of the trimmed, lower-cased name; empty
    // without a "." or when the "." ends the name.
    static QString extensionOf(const QString& name);
    static bool isAudioFileName(const QString& name);
    // An audio name with a device path: only then does a row offer play actions.
    static bool isPlayableAudioFile(const FileItem& file);
    static IconKind iconKindOf(const QString& name, bool isFolder);
};
