/*
 * Maps an action to its texts through a name table indexed by the enum's integer value.
 */
#include "data/models/library/local_album_action.h"

namespace {
// The order must match the enum, and each new value needs a name here, or the index picks a wrong
// name or runs past the end.
const char* const kAlbumActionNames[] = {"append", "assign", "favorite", "remove"};
}

QString requestValue(LocalAlbumAction action) {
    // Only remove differs: "delete" here, but "LocalAlbumAction.remove" from textOf.
    return action == LocalAlbumAction::remove ? QStringLiteral("delete") : QLatin1String(kAlbumActionNames[int(action)]);
}

QString textOf(LocalAlbumAction action) { return QStringLiteral("LocalAlbumAction.") + QLatin1String(kAlbumActionNames[int(action)]); }
