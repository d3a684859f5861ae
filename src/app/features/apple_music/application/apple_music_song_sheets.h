#pragma once
#include "app_export.h"
#include "features/apple_music/data/apple_music_queue_hand_over.h"
#include <QCoroTask>
#include <QString>
#include <QStringList>

// The window's one Apple Music song sheet and playlist picker, as the
// service's callers outside its own pages reach them.
class APP_EXPORT AppleMusicSongSheets {
public:
    virtual ~AppleMusicSongSheets() = default;
    // The sheet with the entries of `keys` for a caller that runs the chosen
    // one itself: the key, empty when the sheet closed without a choice.
    virtual QCoro::Task<QString> askEntry(AppleMusicQueueTrack track, QStringList keys) = 0;
    // The sheet whose entries run themselves; their outcome shows in its snack bar.
    virtual void openSheet(AppleMusicQueueTrack track) = 0;
    // The user's pick among their editable playlists, empty when they closed the picker.
    virtual QCoro::Task<QString> askPlaylist(QString artwork, QString subtitle, QString title) = 0;
};
