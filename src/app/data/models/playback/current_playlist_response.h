#pragma once
#include "app_export.h"
#include "data/models/playback/current_playlist_item.h"
#include <QList>
#include <optional>

// One page of the device's play queue, from "/music/current_playlist" or
// "/music/current_playlist/current_playing".
struct APP_EXPORT CurrentPlaylistResponse {
    qint64 code = 0;  // 1 or 200: success
    QList<CurrentPlaylistItem> data;
    std::optional<QString> message;
    qint64 total = 0;
    std::optional<qint64> currentIndex;
    std::optional<qint64> currentPage;
    std::optional<CurrentPlaylistItem> currentItem;

    // Accepts every envelope the firmware versions send; never fails.
    static CurrentPlaylistResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    // Stands in for a failed request.
    static CurrentPlaylistResponse defaultValue();
    // Drops repeated CUE/disc-image entries, preferring per-track entries over
    // a whole-file one; `total` is kept as the device said.
    CurrentPlaylistResponse deduplicate() const;
    // The page `page` of `pageSize` entries: a reply longer than a page holds
    // the whole queue (firmware that ignores the page size, or a hostile
    // one), and the page is cut out of it. As it is when `pageSize` is not positive.
    CurrentPlaylistResponse pageOf(int page, int pageSize) &&;

    bool operator==(const CurrentPlaylistResponse&) const = default;
};
