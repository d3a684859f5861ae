#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"
#include "features/qq_music/data/qq_music_item.h"
#include "features/qq_music/data/qq_music_queue_hand_over.h"
#include <QCoroTask>
#include <optional>

// A song sheet to open: the song, whether it may be named by identity alone,
// and its liked state when the opener knows it (then the player is not asked).
struct APP_EXPORT QqMusicSongSheetRequest {
    QqMusicItem song;
    bool allowIdentityFallback = false;
    std::optional<bool> initiallyFavorite;
};

// Where QQ Music's song sheet opens. It completes once the sheet and the
// action chosen in it are done: with "album" or "artist" and the resolved
// item when the user asked for that page, else with an empty entry.
class APP_EXPORT QqMusicSongSheets {
public:
    virtual ~QqMusicSongSheets() = default;
    virtual QCoro::Task<QqMusicSongSheetChoice> showSongSheet(QqMusicSongSheetRequest request) = 0;
    // A row's sheet through the shared sheet host, for a caller that runs the chosen entry itself:
    // no page opens from it, and the chosen entry's item comes back as the answer's `chosenRow`.
    virtual QCoro::Task<Outcome<StreamingSongSheetAnswer>> openRowSheet(StreamingRow row) = 0;
};
