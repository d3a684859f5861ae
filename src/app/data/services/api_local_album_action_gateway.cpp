#include "api_local_album_action_gateway.h"
#include "api_service.h"
#include "local_library_batch_gateway.h"
#include "ordered_json.h"
#include <QJsonDocument>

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

QString ApiLocalAlbumActionGateway::collectionPath() const {
    return m_scope == Scope::album ? QStringLiteral("/music/library/collection")
                                   : QStringLiteral("/music/library/artist/collection");
}

QCoro::Task<ApiResult<ApiLocalAlbumActionGateway::Receipt>> ApiLocalAlbumActionGateway::read(QString value) {
    return exchange("GET", collectionPath(), {}, value, false);
}

QCoro::Task<ApiResult<PlaylistResponse>> ApiLocalAlbumActionGateway::playlists() {
    using Result = ApiResult<PlaylistResponse>;
    if (const ApiError changed = checkDevice(); changed.isError()) co_return Result::failure(changed);
    PlaylistResponse response = co_await m_api.getPlaylistList(true);
    if (const ApiError changed = checkDevice(); changed.isError()) co_return Result::failure(changed);
    co_return Result::success(std::move(response));
}

QCoro::Task<ApiResult<ApiLocalAlbumActionGateway::Receipt>> ApiLocalAlbumActionGateway::apply(
    Action action, Receipt current, std::optional<PlaylistItem> playlist) {
    OrderedJson body;
    body.set("value", current.groupIdentity)
        .set("action", ::requestValue(action))
        .set("clientCommandId", LocalLibraryBatchActions::newCommandId());
    if (action == Action::favorite) {
        if (current.selected) body.set("expected", *current.selected);
        body.set("desired", !current.selected.value_or(false));
    }
    if (action == Action::remove) body.set("sourceRevision", current.revision);
    if (playlist) {
        body.set("playlistId", playlist->playListId);
        if (playlist->catalogRevision) body.set("expectedRevision", *playlist->catalogRevision);
    }
    if (action == Action::remove) body.set("confirmed", true);
    return exchange("POST", collectionPath() + QStringLiteral("/action"), body.toJson(), {}, true);
}

QCoro::Task<ApiResult<ApiLocalAlbumActionGateway::Receipt>> ApiLocalAlbumActionGateway::exchange(
    QByteArray method, QString path, QByteArray body, QString value, bool isAction) {
    using Result = ApiResult<Receipt>;
    if (const ApiError changed = checkDevice(); changed.isError()) co_return Result::failure(changed);
    const auto snapshot = m_api.captureDeviceEndpoint(path);
    if (!snapshot.ok()) co_return Result::failure(snapshot.error);
    ApiRequest request;
    request.method = method;
    request.path = snapshot->uri.toString();
    if (!isAction) request.query.add(QStringLiteral("value"), value);
    request.body = body;
    request.sendTimeoutMs = request.receiveTimeoutMs = request.overallTimeoutMs = 40'000;
    request.suppressApiCompatibilityNotification = true;
    request.deviceEndpointGeneration = snapshot->deviceEndpointGeneration;
    const ApiReply reply = co_await m_api.send(request);
    if (const ApiError stale = m_api.ensureDeviceEndpointCurrent(*snapshot); stale.isError())
        co_return Result::failure(stale);
    if (const ApiError changed = checkDevice(); changed.isError()) co_return Result::failure(changed);
    if (!reply.ok()) {
        Receipt failed;
        const int status = reply.error.status;
        const bool known = status == 400 || status == 401 || status == 403 || status == 404 || status == 405 ||
                           status == 413;
        failed.status = status == 400 || status == 413   ? QStringLiteral("INVALID_ARGUMENT")
                        : status == 401 || status == 403 ? QStringLiteral("PERMISSION_DENIED")
                        : status == 404 || status == 405 ? QStringLiteral("UNSUPPORTED_VERSION")
                        : isAction                       ? QStringLiteral("PENDING")
                                                         : QStringLiteral("UNAVAILABLE");
        failed.outcomeUnknown = isAction && !known;
        co_return Result::success(failed);
    }
    const QJsonValue json = reply.json();
    if (!json.isObject())
        co_return Result::failure(ApiError::make(ApiError::Kind::Format, QStringLiteral("Invalid album receipt")));
    co_return Result::success(Receipt::fromJson(json.toObject()));
}
