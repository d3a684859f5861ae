#include "api_local_album_action_gateway.h"
#include "api_service.h"
#include "json_reader.h"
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

QString ApiLocalAlbumActionGateway::requestValue(Action action) {
    switch (action) {
    case Action::append: return QStringLiteral("append");
    case Action::assign: return QStringLiteral("assign");
    case Action::favorite: return QStringLiteral("favorite");
    case Action::remove: return QStringLiteral("delete");
    }
    return {};
}

QString ApiLocalAlbumActionGateway::collectionPath() const {
    return m_scope == Scope::album ? QStringLiteral("/music/library/collection")
                                   : QStringLiteral("/music/library/artist/collection");
}

ApiLocalAlbumActionGateway::Receipt ApiLocalAlbumActionGateway::Receipt::fromJson(const QJsonObject& json) {
    using namespace JsonReader;
    Receipt r;
    r.status = text(json, {"status"});
    if (r.status.isEmpty()) r.status = text(json, {"reason"});
    if (r.status.isEmpty())
        r.status = integer(json, {"code"}) == 0 && json.value("message").toString() == u"Unknown request path"
                       ? QStringLiteral("UNSUPPORTED_VERSION")
                       : QStringLiteral("UNAVAILABLE");
    r.groupIdentity = text(json, {"groupIdentity"});
    if (json.value("selected").isBool()) r.selected = json.value("selected").toBool();
    r.revision = integer(json, {"revision"}).value_or(0);
    r.outcomeUnknown = json.value("outcomeUnknown") == QJsonValue(true) || r.status == u"PENDING";
    return r;
}

QCoro::Task<ApiResult<ApiLocalAlbumActionGateway::Receipt>> ApiLocalAlbumActionGateway::read(QString value) {
    return exchange("GET", collectionPath(), {}, value, false);
}

QCoro::Task<ApiResult<ApiLocalAlbumActionGateway::Receipt>> ApiLocalAlbumActionGateway::apply(
    Action action, Receipt current, std::optional<Playlist> playlist) {
    OrderedJson members{{"value", current.groupIdentity},
                        {"action", requestValue(action)},
                        {"clientCommandId", LocalLibraryBatchActions::newCommandId()}};
    if (action == Action::favorite) {
        if (current.selected) members.set("expected", *current.selected);
        members.set("desired", !current.selected.value_or(false));
    }
    if (action == Action::remove) members.set("sourceRevision", current.revision);
    if (playlist) {
        members.set("playlistId", playlist->id);
        members.set("expectedRevision", playlist->catalogRevision);
    }
    if (action == Action::remove) members.set("confirmed", true);
    return exchange("POST", collectionPath() + QStringLiteral("/action"), members.toJson(),
                    {}, true);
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
