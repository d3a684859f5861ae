/*
 * Normalises separators for comparing volume paths and works out the path of a listed file.
 */
#include "domain/library/storage_volume_rules.h"

// Replaces in a copy, because QString::replace changes the string it is called on.
QString StorageVolumeRules::slashed(const QString& path) { return QString(path).replace(u'\\', u'/'); }

bool StorageVolumeRules::isRemovable(const QString& storagePath) {
    const QString p = slashed(storagePath);
    return p.startsWith(u"/storage/") && !p.startsWith(u"/storage/emulated/");
}

QString StorageVolumeRules::resolvedFilePath(const QString& entryPath, const QString& folderPath, const QString& name) {
    const QString own = entryPath.trimmed();
    if (!own.isEmpty()) return own;
    // "/storage/usb" and "a.mp3" give "/storage/usb/a.mp3"; without a folder the bare name is
    // returned.
    return folderPath.isEmpty() ? name : folderPath + u'/' + name;
}
