#pragma once
#include "data/models/library/music_model.h"
#include <QStringList>

// Whether a song's file may be offered for deletion: only a file the device
// itself scanned, on its own storage (internal or a card it mounts), never a
// network share, and only when the device declares file deletion.
struct LocalLibraryDeletePolicy {
    static bool canOfferPhysicalLocalLibraryDeletion(const MusicModel& song, bool deviceSupportsFileDelete) {
        if (!deviceSupportsFileDelete) return false;
        static const QStringList localPlatforms{"", "device", "disk", "file", "local", "scanner"};
        if (!localPlatforms.contains(song.sourcePlatform.trimmed().toLower())) return false;
        const QString path = song.path.trimmed();
        if (path.isEmpty() || path.contains(QLatin1String("..")) || path.contains(QLatin1String("://"))) return false;
        const QString file = MusicModel::stripTrackSuffix(path).toLower();
        for (const char* share : {"/nas/", "/nfs/", "/smb/"})
            if (file.contains(QLatin1String(share))) return false;
        return file.startsWith(QLatin1String("/storage/")) || file.startsWith(QLatin1String("/mnt/media_rw/"));
    }
};
