/*
 * Decides membership by playback identity alone; `songs` and `libraryWide` play no part in it.
 */
#include "data/models/library/local_library_selection_snapshot.h"

bool LocalLibrarySelectionSnapshot::includes(const MusicModel& song) const {
    const QString key = song.playbackIdentity();
    return allExcept ? !excludedKeys.contains(key) : selectedKeys.contains(key);
}
