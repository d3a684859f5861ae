/*
 * Translates batch actions to and from text through two tables indexed by the enum's integer
 * value.
 */
#include "data/models/library/local_library_batch_action.h"

namespace {
// Both tables must keep the enum's declaration order, because the cast value is the index:
// removeFromLibrary is 3 and picks "remove" here.
const char* const kBatchActionWire[] = {"favorite", "create_playlist", "assign_playlist", "remove", "delete_files"};
const char* const kBatchActionNames[] = {"favorite", "createPlaylist", "assignPlaylist", "removeFromLibrary", "deleteFiles"};
}  // namespace

QString wireValue(LocalLibraryBatchAction action) { return QLatin1String(kBatchActionWire[int(action)]); }

std::optional<LocalLibraryBatchAction> localLibraryBatchActionFromWire(const QString& wire) {
    // The bound repeats the tables' length and must grow with them.
    for (int i = 0; i < 5; ++i)
        if (wire == QLatin1String(kBatchActionWire[i])) return LocalLibraryBatchAction(i);
    return std::nullopt;
}

QString nameOf(LocalLibraryBatchAction action) { return QLatin1String(kBatchActionNames[int(action)]); }

QString textOf(LocalLibraryBatchAction action) { return QStringLiteral("LocalLibraryBatchAction.") + nameOf(action); }
