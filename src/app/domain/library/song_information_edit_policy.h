#pragma once
#include "app_export.h"

struct MusicModel;

// Only whole local files have tags to edit: not stream ids, not single
// tracks of a CUE sheet or disc image, not the CUE sheet itself.
class APP_EXPORT SongInformationEditPolicy {
public:
    static bool canEdit(const MusicModel& song);
};
