#pragma once
#include "app_export.h"
#include "data/services/device_api/api_result.h"
#include "data/models/library/playlist_response.h"
#include "data/models/library/local_album_action.h"
#include "data/models/library/local_album_action_result.h"
#include "data/models/library/local_collection_scope.h"
#include "data/services/device_api/library_actions_api.h"

class ApiService;
class CollectionsApi;
#include <QCoroTask>
#include <QJsonObject>
#include <optional>


// Album/artist collection actions for the device that was current when the
// gateway was made; once another device (or a new connection to the same
// address) is current every call fails with "DEVICE_CHANGED", so an action
// meant for one player never lands on another.
class APP_EXPORT ApiLocalAlbumActionGateway {
public:
    using Scope = LocalCollectionScope;
    using Action = LocalAlbumAction;
    // The device's view of one collection, as read and as returned by actions.
    using Receipt = LocalAlbumActionResult;

    ApiLocalAlbumActionGateway(ApiService& api, CollectionsApi& collections, LibraryActionsApi& actions,
                               Scope scope = Scope::album);

    bool isCurrentDevice() const;
    QCoro::Task<ApiResult<Receipt>> read(QString value);
    // The device's playlists with the catalogue revision an assignment must name.
    QCoro::Task<ApiResult<PlaylistResponse>> playlists();
    // With a playlist (for `assign`): its id, and its catalogue revision when it has one.
    QCoro::Task<ApiResult<Receipt>> apply(Action action, Receipt current, std::optional<PlaylistItem> playlist = {});

private:
    ApiError checkDevice() const;
    // A read without `action`; otherwise the action on `value`.
    QCoro::Task<ApiResult<Receipt>> exchange(std::optional<LibraryActionsApi::LocalAlbumActionRequest> action, QString value);

    ApiService& m_api;
    CollectionsApi& m_collections;
    LibraryActionsApi& m_actions;
    Scope m_scope;
    quint64 m_generation;
    QString m_sn;
};
