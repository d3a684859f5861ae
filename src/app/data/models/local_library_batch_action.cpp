/*
 * Translates batch actions to and from their wire words and prints their names.
 */
#include "local_library_batch_action.h"

namespace {
// Both tables are indexed by the enum's number, so their order must follow it: index 3 is "remove"
// here and "removeFromLibrary" below. The loop bound 5 must match their length.
const char* const kWire[] = {"favorite", "create_playlist", "assign_playlist", "remove", "delete_files"};
const char* const kBatchActionNames[] = {"favorite", "createPlaylist", "assignPlaylist", "removeFromLibrary", "deleteFiles"};
}  // namespace

QString wireValue(LocalLibraryBatchAction action) { return QLatin1String(kWire[int(action)]); }

std::optional<LocalLibraryBatchAction> localLibraryBatchActionFromWire(const QString& wire) {
    for (int i = 0; i < 5; ++i)
        if (wire == QLatin1String(kWire[i])) return LocalLibraryBatchAction(i);
    return std::nullopt;
}

QString textOf(LocalLibraryBatchAction action) {
    return QStringLiteral("LocalLibraryBatchAction.") + QLatin1String(kBatchActionNames[int(action)]);
}
