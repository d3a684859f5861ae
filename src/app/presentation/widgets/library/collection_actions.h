#pragma once
#include "data/models/library/local_album_action.h"
#include "data/models/library/local_album_action_result.h"
#include "data/models/library/playlist_item.h"
#include "data/models/library/playlist_response.h"
#include "data/services/device_api/api_result.h"
#include <QCoroTask>
#include <optional>

// The actions on one album or artist collection of the library, bound to the
// player that was current when they were made: once another one is current,
// every call fails and isCurrentDevice() says so.
class CollectionActions {
public:
    virtual ~CollectionActions() = default;
    virtual bool isCurrentDevice() const = 0;
    virtual QCoro::Task<ApiResult<LocalAlbumActionResult>> read(QString value) = 0;
    // The player's playlists with the catalogue revision an assignment must name.
    virtual QCoro::Task<ApiResult<PlaylistResponse>> playlists() = 0;
    virtual QCoro::Task<ApiResult<LocalAlbumActionResult>> apply(LocalAlbumAction action, LocalAlbumActionResult current,
                                                                 std::optional<PlaylistItem> playlist) = 0;
};
