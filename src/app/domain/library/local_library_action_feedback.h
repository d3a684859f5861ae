#pragma once
#include "app_export.h"
#include "data/models/library/local_library_action_result.h"
#include "data/models/library/music_model.h"
#include <QString>

// What a single-song library action tells the user, as catalogue keys, and
// the key under which one removal per player and song runs.
namespace LocalLibraryActionFeedback {
// The serial (empty without one), "|", and the song's comparable path.
APP_EXPORT QString deleteOperationKey(const QString& sn, const MusicModel& song);
APP_EXPORT QString playNextKey(const LocalLibraryActionResult& result);
APP_EXPORT QString removalFailureKey(const QString& reason, bool deleteFile);
}  // namespace LocalLibraryActionFeedback
