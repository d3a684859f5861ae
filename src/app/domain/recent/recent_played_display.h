#pragma once
#include "app_export.h"
#include "data/models/library/recent_played_record.h"
#include <QList>
#include <optional>

class StreamingPlaybackHookSet;

// Which recent plays the home screen shows, and in what order.
class APP_EXPORT RecentPlayedDisplay {
public:
    static constexpr int kShown = 6;

    // Outside Greater China, the plays of services offered only there are left out.
    static QList<RecentPlayedRecord> filterByRegion(const QList<RecentPlayedRecord>& records, bool chinaRegion,
                                                    const StreamingPlaybackHookSet& hooks);
    // Region filter, then the first record of the playing song moved to the
    // front (a song without a title never counts as playing), then the first six.
    static QList<RecentPlayedRecord> forDisplay(const QList<RecentPlayedRecord>& records, bool chinaRegion,
                                                const std::optional<MusicModel>& currentTrack,
                                                const StreamingPlaybackHookSet& hooks);
};
