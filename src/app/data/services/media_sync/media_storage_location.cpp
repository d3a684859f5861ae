/*
 * Picks the base folder for media files in a fixed order: the override, external storage, then the
 * documents folder, where an empty path means not available.
 */
#include "data/services/media_sync/media_storage_location.h"
#include "platform/path_provider_plugin.h"

std::optional<MediaStorageLocation> MediaStorageLocation::resolve(const PathProviderPlugin* paths,
                                                                  const QString& overrideBase) {
    // An override is marked as not external, so resolveFolder() logs it as internal storage.
    if (!overrideBase.isEmpty()) return MediaStorageLocation{overrideBase, false};
    if (!paths) return std::nullopt;
    const QString external = paths->externalStorageDirectory();
    if (!external.isEmpty()) return MediaStorageLocation{external, true};
    const QString documents = paths->applicationDocumentsDirectory();
    if (documents.isEmpty()) return std::nullopt;
    return MediaStorageLocation{documents, false};
}
