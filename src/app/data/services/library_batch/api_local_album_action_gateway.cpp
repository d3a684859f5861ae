/*
 * Ties collection requests to the device that was current at construction. Reads and actions both
 * pass through exchange, while playlists follows the same steps by itself: check the device, send,
 * then check again before handing out the reply. The connection counter and serial taken in the
 * constructor are what both checks compare against.
 */
#include "data/services/library_batch/api_local_album_action_gateway.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/collections_api.h"
#include "data/models/library/local_album_action_result.h"
#include <QPointer>

namespace {
// The app is ending: the service a reply would be checked against is gone.
ApiError endedError() { return ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("请求被取消")); }
}  // namespace

// The counter and serial are captured here and never refreshed, so a gateway that has gone stale
// is replaced by a new one.
ApiLocalAlbumActionGateway::ApiLocalAlbumActionGateway(ApiService& api, CollectionsApi& collections,
                                                       LibraryActionsApi& actions, Scope scope)
    : m_api(api),
      m_collections(collections),
      m_actions(actions),
      m_scope(scope),
      m_generation(api.deviceEndpointGeneration()),
      m_sn(api.currentDeviceSn().trimmed().toUpper()) {}

bool ApiLocalAlbumActionGateway::isCurrentDevice() const {
    // The counter catches a reconnection that leaves the serial unchanged. The serial is
    // normalised as in the constructor, so " ab12" and "AB12" count as the same device.
    return m_api.deviceEndpointGeneration() == m_generation && m_api.currentDeviceSn().trimmed().toUpper() == m_sn;
}

ApiError ApiLocalAlbumActionGateway::checkDevice() const {
    // A default ApiError stands for "no error"; callers test isError().
    if (isCurrentDevice()) return {};
    return ApiError::make(ApiError::Kind::StaleEndpoint, QStringLiteral("DEVICE_CHANGED"));
}

QCoro::Task<ApiResult<ApiLocalAlbumActionGateway::Receipt>> ApiLocalAlbumActionGateway::read(QString value) {
    return exchange(std::nullopt, value);
}

QCoro::Task<ApiResult<PlaylistResponse>> ApiLocalAlbumActionGateway::playlists() {
    using Result = ApiResult<PlaylistResponse>;
    if (const ApiError changed = checkDevice(); changed.isError()) co_return Result::failure(changed);
    const QPointer<ApiService> api(&m_api);
    Result response = co_await m_collections.getPlaylistList(true);
    // Must come before checkDevice, which uses m_api and would reach a destroyed service.
    if (!api) co_return Result::failure(endedError());
    if (const ApiError changed = checkDevice(); changed.isError()) co_return Result::failure(changed);
    co_return response;
}

QCoro::Task<ApiResult<ApiLocalAlbumActionGateway::Receipt>> ApiLocalAlbumActionGateway::apply(
    Action action, Receipt current, std::optional<PlaylistItem> playlist) {
    LibraryActionsApi::LocalAlbumActionRequest request;
    request.value = current.groupIdentity;
    request.action = action;
    if (action == Action::favorite) {
        // Sends the state last seen together with its opposite. A selected collection gives
        // expected true and desired false; an unknown state leaves expected empty and asks for
        // true.
        request.expected = current.selected;
        request.desired = !current.selected.value_or(false);
    }
    // Only a removal names the revision it was based on, taken from the receipt the caller passes
    // in.
    if (action == Action::remove) request.sourceRevision = current.revision;
    if (playlist) {
        request.playlistId = playlist->playListId;
        request.expectedRevision = playlist->catalogRevision;
    }
    // exchange uses its second argument for reads only; an action travels with the value already
    // set in the request.
    return exchange(request, current.groupIdentity);
}

QCoro::Task<ApiResult<ApiLocalAlbumActionGateway::Receipt>> ApiLocalAlbumActionGateway::exchange(
    std::optional<LibraryActionsApi::LocalAlbumActionRequest> action, QString value) {
    using Result = ApiResult<Receipt>;
    if (const ApiError changed = checkDevice(); changed.isError()) co_return Result::failure(changed);
    const QPointer<ApiService> api(&m_api);
    ApiResult<LocalAlbumActionResult> reply;
    if (action) {
        // The gateway's own scope is applied here, so apply does not set one. The request is a
        // by-value parameter and therefore stays alive in the coroutine frame during the wait.
        action->scope = m_scope;
        reply = co_await m_actions.applyLocalAlbum(*action);
    } else {
        reply = co_await m_actions.localAlbumRequest(m_scope, value);
    }
    if (!api) co_return Result::failure(endedError());
    // Checked before the reply's own error, so a device change takes precedence over whatever the
    // old device answered. For an action this failure does not mean that nothing happened: the
    // request was already sent and may have taken effect.
    if (const ApiError changed = checkDevice(); changed.isError()) co_return Result::failure(changed);
    if (!reply.ok()) co_return Result::failure(reply.error);
    co_return Result::success(*reply);
}
