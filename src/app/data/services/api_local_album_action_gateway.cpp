#include "api_local_album_action_gateway.h"
#include "api_service.h"
#include "local_album_action_result.h"

ApiLocalAlbumActionGateway::ApiLocalAlbumActionGateway(ApiService& api, Scope scope)
    : m_api(api),
      m_scope(scope),
      m_generation(api.deviceEndpointGeneration()),
      m_sn(api.currentDeviceSn().trimmed().toUpper()) {}

bool ApiLocalAlbumActionGateway::isCurrentDevice() const {
    return m_api.deviceEndpointGeneration() == m_generation && m_api.currentDeviceSn().trimmed().toUpper() == m_sn;
}

ApiError ApiLocalAlbumActionGateway::checkDevice() const {
    if (isCurrentDevice()) return {};
    return ApiError::make(ApiError::Kind::StaleEndpoint, QStringLiteral("DEVICE_CHANGED"));
}

QString ApiLocalAlbumActionGateway::requestValue(Action action) {
    switch (action) {
    case Action::append: return QStringLiteral("append");
    case Action::assign: return QStringLiteral("assign");
    case Action::favorite: return QStringLiteral("favorite");
    case Action::remove: return QStringLiteral("delete");
    }
    return {};
}

QCoro::Task<ApiResult<ApiLocalAlbumActionGateway::Receipt>> ApiLocalAlbumActionGateway::read(QString value) {
    return exchange(std::nullopt, value);
}

QCoro::Task<ApiResult<ApiLocalAlbumActionGateway::Receipt>> ApiLocalAlbumActionGateway::apply(
    Action action, Receipt current, std::optional<Playlist> playlist) {
    static constexpr LocalAlbumAction kActions[] = {LocalAlbumAction::append, LocalAlbumAction::assign,
                                                    LocalAlbumAction::favorite, LocalAlbumAction::remove};
    ApiService::LocalAlbumActionRequest request;
    request.value = current.groupIdentity;
    request.action = kActions[int(action)];
    if (action == Action::favorite) {
        request.expected = current.selected;
        request.desired = !current.selected.value_or(false);
    }
    if (action == Action::remove) request.sourceRevision = current.revision;
    if (playlist) {
        request.playlistId = playlist->id;
        request.expectedRevision = playlist->catalogRevision;
    }
    return exchange(request, current.groupIdentity);
}

QCoro::Task<ApiResult<ApiLocalAlbumActionGateway::Receipt>> ApiLocalAlbumActionGateway::exchange(
    std::optional<ApiService::LocalAlbumActionRequest> action, QString value) {
    using Result = ApiResult<Receipt>;
    if (const ApiError changed = checkDevice(); changed.isError()) co_return Result::failure(changed);
    const LocalCollectionScope scope = m_scope == Scope::album ? LocalCollectionScope::album : LocalCollectionScope::artist;
    ApiResult<LocalAlbumActionResult> reply;
    if (action) {
        action->scope = scope;
        reply = co_await m_api.applyLocalAlbum(*action);
    } else {
        reply = co_await m_api.localAlbumRequest(scope, value);
    }
    if (const ApiError changed = checkDevice(); changed.isError()) co_return Result::failure(changed);
    if (!reply.ok()) co_return Result::failure(reply.error);
    co_return Result::success(Receipt{reply->status, reply->groupIdentity, reply->selected, reply->revision,
                                      reply->outcomeUnknown});
}
