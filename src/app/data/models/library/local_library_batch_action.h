#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

// A batch action over library songs, in this order.
enum class LocalLibraryBatchAction { favorite, createPlaylist, assignPlaylist, removeFromLibrary, deleteFiles };

// Sent and stored as "favorite", "create_playlist", "assign_playlist", "remove", "delete_files".
APP_EXPORT QString wireValue(LocalLibraryBatchAction action);
APP_EXPORT std::optional<LocalLibraryBatchAction> localLibraryBatchActionFromWire(const QString& wire);
// The value's own name ("removeFromLibrary"), for log lines.
APP_EXPORT QString nameOf(LocalLibraryBatchAction action);
APP_EXPORT QString textOf(LocalLibraryBatchAction action);
