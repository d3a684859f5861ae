// Favourites, recent plays and playlists.
#include "data/services/device_api/collections_api.h"
#include "data/services/device_api/api_service.h"
#include "core/json/ordered_json.h"
#include "core/json/json_reader.h"
#include <QJsonDocument>
#include "core/log/log_categories.h"

namespace {
constexpr auto kApiServiceCollectionsTag = "[ApiService] ";
const QString kNoLanAddress = QStringLiteral("无法获取本地局域网IP地址");

// The strict readers of the list records, in one shape: the error text, empty
// when `out` was filled.
QString readCollectRecord(CollectListResponse& out, const QJsonObject& reply) {
    QString error;
    auto read = CollectListResponse::tryFromJson(reply, &error);
    if (!read) return error.isEmpty() ? QStringLiteral("收藏列表响应格式错误") : error;
    out = std::move(*read);
    return {};
}
template <typename Record>
QString readStrictCollectRecord(Record& out, const QJsonObject& reply) {
    QString error;
    auto read = Record::tryFromJson(reply, &error);
    if (!read) return error.isEmpty() ? QStringLiteral("响应格式错误") : error;
    out = std::move(*read);
    return {};
}
QString readCollectRecord(CollectAlbumsResponse& out, const QJsonObject& reply) {
    return readStrictCollectRecord(out, reply);
}
QString readCollectRecord(PlaylistResponse& out, const QJsonObject& reply) {
    return readStrictCollectRecord(out, reply);
}
}  // namespace

CollectionsApi::CollectionsApi(ApiService& api, std::function<QString(const QString& fresh)> scanSyncClientId)
    : m_api(api), m_scanSyncClientId(std::move(scanSyncClientId)) {}

QString CollectionsApi::scanSyncClientId() const {
    const QString fresh = m_api.newScanCommandId();
    return m_scanSyncClientId ? m_scanSyncClientId(fresh) : fresh;
}


QCoro::Task<ApiError> CollectionsApi::plainListRead(QString path, QueryForAddress buildQuery, LineForAddress startLine,
                                                    QString replyLine, QString failureLine, RecordReader read) {
    const auto failed = [&](ApiError::Kind kind, const QString& error) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceCollectionsTag + failureLine + error;
        return ApiError::make(kind, failureLine + error);
    };
    const auto local = m_api.localIp();
    if (!local) co_return failed(ApiError::Kind::EndpointUnavailable, kNoLanAddress);
    ApiRequest request;
    request.path = path;
    request.query = buildQuery(*local);
    if (startLine) qCDebug(lcDeviceApi).noquote() << kApiServiceCollectionsTag + startLine(*local);
    const ApiReply reply = co_await m_api.send(request);
    const auto body = m_api.handleResponse(request, reply);
    if (!body.ok()) {
        ApiError error = failed(body.error.kind, ApiService::errorText(body.error));
        error.status = body.error.status;
        co_return error;
    }
    if (!body->isObject()) co_return failed(ApiError::Kind::Format, QStringLiteral("响应不是JSON对象"));
    if (!replyLine.isEmpty()) qCDebug(lcDeviceApi).noquote() << kApiServiceCollectionsTag + replyLine + ApiService::compactPreview(QString::fromUtf8(reply.body));
    const QString error = read(body->toObject());
    if (!error.isEmpty()) co_return failed(ApiError::Kind::Format, error);
    co_return ApiError{};
}

QCoro::Task<ApiResult<CollectListResponse>> CollectionsApi::getCollectList(QString detailInfo, int page, int type, int pageSize) {
    CollectListResponse songs = CollectListResponse::defaultValue();
    const ApiError failure = co_await plainListRead(
        QStringLiteral("/music/collect_list"),
        [=](const QString& ip) {
            StrictUrlQuery q;
            q.set(QStringLiteral("ip"), ip);
            q.set(QStringLiteral("detailInfo"), detailInfo);
            q.set(QStringLiteral("page"), QString::number(page));
            if (pageSize > 0) q.set(QStringLiteral("pageSize"), QString::number(pageSize));
            q.set(QStringLiteral("type"), QString::number(type));
            return q;
        },
        [=](const QString&) {
            return QStringLiteral("获取收藏列表 - detailInfo: %1, page: %2, pageSize: %3, type: %4").arg(detailInfo).arg(page).arg(pageSize).arg(type);
        },
        QStringLiteral("获取收藏列表响应: "), QStringLiteral("获取收藏列表失败: "),
        [&songs](const QJsonObject& reply) { return readCollectRecord(songs, reply); });
    if (failure.isError()) co_return ApiResult<CollectListResponse>::failure(failure);
    co_return ApiResult<CollectListResponse>::success(std::move(songs));
}

QCoro::Task<ApiResult<CollectAlbumsResponse>> CollectionsApi::getCollectAlbums(int page, int type) {
    CollectAlbumsResponse albums = CollectAlbumsResponse::defaultValue();
    const ApiError failure = co_await plainListRead(
        QStringLiteral("/music/collect_lbums"),
        [=](const QString& ip) {
            StrictUrlQuery q;
            q.set(QStringLiteral("ip"), ip);
            q.set(QStringLiteral("type"), QString::number(type));
            q.set(QStringLiteral("page"), QString::number(page));
            return q;
        },
        [=](const QString&) { return QStringLiteral("获取收藏专辑/艺人列表 - type: %1, page: %2").arg(type).arg(page); },
        QStringLiteral("获取收藏专辑/艺人列表响应: "), QStringLiteral("获取收藏专辑/艺人列表失败: "),
        [&albums](const QJsonObject& reply) { return readCollectRecord(albums, reply); });
    if (failure.isError()) co_return ApiResult<CollectAlbumsResponse>::failure(failure);
    co_return ApiResult<CollectAlbumsResponse>::success(std::move(albums));
}

QCoro::Task<ApiResult<CollectListResponse>> CollectionsApi::getAlbumMusicList(QString albumName, int page, int pageSize) {
    CollectListResponse songs = CollectListResponse::defaultValue();
    const ApiError failure = co_await plainListRead(
        QStringLiteral("/music/artistsagg/album"),
        [=](const QString& ip) {
            StrictUrlQuery q;
            q.set(QStringLiteral("albumname"), albumName);
            q.set(QStringLiteral("page"), QString::number(page));
            q.set(QStringLiteral("pageSize"), QString::number(pageSize));
            q.set(QStringLiteral("pagesize"), QString::number(pageSize));
            q.set(QStringLiteral("ip"), ip);
            return q;
        },
        {}, {}, QStringLiteral("获取专辑音乐详情列表失败: "),
        [&songs](const QJsonObject& reply) { return readCollectRecord(songs, reply); });
    if (failure.isError()) co_return ApiResult<CollectListResponse>::failure(failure);
    co_return ApiResult<CollectListResponse>::success(std::move(songs));
}

QCoro::Task<ApiResult<CollectListResponse>> CollectionsApi::getArtistMusicList(QString artistName, int page) {
    CollectListResponse songs = CollectListResponse::defaultValue();
    const ApiError failure = co_await plainListRead(
        QStringLiteral("/music/artistsagg/artist"),
        [=](const QString& ip) {
            StrictUrlQuery q;
            q.set(QStringLiteral("artistname"), artistName);
            q.set(QStringLiteral("page"), QString::number(page));
            q.set(QStringLiteral("pageSize"), QStringLiteral("200"));
            q.set(QStringLiteral("ip"), ip);
            return q;
        },
        {}, {}, QStringLiteral("获取艺人详情音乐列表失败: "),
        [&songs](const QJsonObject& reply) { return readCollectRecord(songs, reply); });
    if (failure.isError()) co_return ApiResult<CollectListResponse>::failure(failure);
    co_return ApiResult<CollectListResponse>::success(std::move(songs));
}

QCoro::Task<ApiResult<PlaylistResponse>> CollectionsApi::getPlaylistList(bool includeCatalogRevision) {
    PlaylistResponse playlists = PlaylistResponse::defaultValue();
    const ApiError failure = co_await plainListRead(
        QStringLiteral("/music/all/playlists"),
        [=](const QString& ip) {
            StrictUrlQuery q;
            q.set(QStringLiteral("ip"), ip);
            if (includeCatalogRevision) q.set(QStringLiteral("includeCatalogRevision"), QStringLiteral("1"));
            return q;
        },
        [](const QString& ip) { return QStringLiteral("开始获取歌单列表，使用本地IP: ") + ip; },
        QStringLiteral("获取歌单列表成功，响应: "), QStringLiteral("获取歌单列表失败: "),
        [&playlists](const QJsonObject& reply) { return readCollectRecord(playlists, reply); });
    if (failure.isError()) co_return ApiResult<PlaylistResponse>::failure(failure);
    co_return ApiResult<PlaylistResponse>::success(std::move(playlists));
}

QCoro::Task<ApiResult<CollectListResponse>> CollectionsApi::getPlaylistDetails(QString playListId, QString playListName, int page) {
    CollectListResponse songs = CollectListResponse::defaultValue();
    const ApiError failure = co_await plainListRead(
        QStringLiteral("/music/all/playlists/details"),
        [=](const QString& ip) {
            StrictUrlQuery q;
            q.set(QStringLiteral("ip"), ip);
            q.set(QStringLiteral("playListId"), playListId);
            q.set(QStringLiteral("playListName"), playListName);
            q.set(QStringLiteral("page"), QString::number(page));
            return q;
        },
        [=](const QString& ip) {
            return QStringLiteral("开始获取歌单详情 - playListId: %1, playListName: %2, page: %3, ip: %4")
                .arg(playListId, playListName)
                .arg(page)
                .arg(ip);
        },
        QStringLiteral("获取歌单详情成功，响应: "), QStringLiteral("获取歌单详情失败: "),
        [&songs](const QJsonObject& reply) { return readCollectRecord(songs, reply); });
    if (failure.isError()) co_return ApiResult<CollectListResponse>::failure(failure);
    co_return ApiResult<CollectListResponse>::success(std::move(songs));
}

QCoro::Task<ApiResult<CollectListResponse>> CollectionsApi::getRecentlyCollected(QString artist, int page, int pageSize,
                                                                             CancelToken token) {
    using Result = ApiResult<CollectListResponse>;
    const auto failed = [&](const ApiError& e) -> Result {
        if (e.kind != ApiError::Kind::Cancelled && !e.isTransport())
            qCDebug(lcDeviceApi).noquote() << kApiServiceCollectionsTag + QStringLiteral("获取最近收藏音乐列表失败: ") + e.toString();
        return Result::failure(e);
    };
    if (token.isCancelled()) co_return failed(ApiError::make(ApiError::Kind::Cancelled, token.reason()));
    const auto local = m_api.localIp();
    if (token.isCancelled()) co_return failed(ApiError::make(ApiError::Kind::Cancelled, token.reason()));
    if (!local) co_return failed(ApiError::make(ApiError::Kind::Other, kNoLanAddress));
    qCDebug(lcDeviceApi).noquote() << kApiServiceCollectionsTag + QStringLiteral("获取最近收藏音乐列表 - artist: %1, page: %2, pageSize: %3").arg(artist).arg(page).arg(pageSize);
    ApiRequest request;
    request.path = QStringLiteral("/music/recently_collected");
    request.query.set(QStringLiteral("ip"), *local);
    request.query.set(QStringLiteral("artist"), artist);
    request.query.set(QStringLiteral("page"), QString::number(page));
    request.query.set(QStringLiteral("pageSize"), QString::number(pageSize));
    request.cancelToken = token;
    const ApiReply reply = co_await m_api.send(request);
    const auto body = m_api.handleResponse(request, reply);
    if (!body.ok()) co_return failed(body.error);
    if (!body->isObject()) co_return failed(ApiError::make(ApiError::Kind::Format, QStringLiteral("响应不是JSON对象")));
    qCDebug(lcDeviceApi).noquote() << kApiServiceCollectionsTag + QStringLiteral("获取最近收藏音乐列表响应: ") + ApiService::compactPreview(QString::fromUtf8(reply.body));
    QString error;
    auto songs = CollectListResponse::tryFromJson(body->toObject(), &error);
    if (!songs) co_return failed(ApiError::make(ApiError::Kind::Format, error));
    co_return Result::success(std::move(*songs));
}

QCoro::Task<ApiResult<RecentlyCollectedArtistsResponse>> CollectionsApi::getRecentlyCollectedArtists(CancelToken token,
                                                                                                 int pageSize) {
    using Result = ApiResult<RecentlyCollectedArtistsResponse>;
    const auto failed = [](const ApiError& e) {
        if (!e.isTransport()) qCDebug(lcDeviceApi).noquote() << kApiServiceCollectionsTag + QStringLiteral("获取最近收藏艺人列表失败: ") + e.toString();
        return Result::failure(e);
    };
    if (token.isCancelled()) co_return failed(ApiError::make(ApiError::Kind::Cancelled, token.reason()));
    const auto local = m_api.localIp();
    if (token.isCancelled()) co_return failed(ApiError::make(ApiError::Kind::Cancelled, token.reason()));
    if (!local) co_return failed(ApiError::make(ApiError::Kind::Other, kNoLanAddress));
    qCDebug(lcDeviceApi).noquote() << kApiServiceCollectionsTag + QStringLiteral("获取最近收藏艺人列表 - page: 0, pageSize: %1").arg(pageSize);
    ApiRequest request;
    request.path = QStringLiteral("/music/artist/recently_collected");
    request.query.set(QStringLiteral("ip"), *local);
    request.query.set(QStringLiteral("page"), QStringLiteral("0"));
    request.query.set(QStringLiteral("pageSize"), QString::number(pageSize));
    request.cancelToken = token;
    const ApiReply reply = co_await m_api.send(request);
    const auto body = m_api.handleResponse(request, reply);
    if (!body.ok()) co_return failed(body.error);
    if (!body->isObject()) co_return failed(ApiError::make(ApiError::Kind::Format, QStringLiteral("响应不是JSON对象")));
    qCDebug(lcDeviceApi).noquote() << kApiServiceCollectionsTag + QStringLiteral("获取最近收藏艺人列表响应: ") + ApiService::compactPreview(QString::fromUtf8(reply.body));
    QString error;
    auto artists = RecentlyCollectedArtistsResponse::tryFromJson(body->toObject(), &error);
    if (!artists) co_return failed(ApiError::make(ApiError::Kind::Format, error));
    co_return Result::success(std::move(*artists));
}

QCoro::Task<ApiResult<RecentPlayedPage>> CollectionsApi::getRecentlyPlayedPage(QString ip, int limit, QString cursor,
                                                                           CancelToken token) {
    using Result = ApiResult<RecentPlayedPage>;
    const auto failed = [](const ApiError& e) {
        if (e.kind == ApiError::Kind::Cancelled) return Result::failure(e);
        qCDebug(lcDeviceApi).noquote() << kApiServiceCollectionsTag + QStringLiteral("获取最近播放列表失败: ") + e.toString();
        ApiError wrapped = e;
        wrapped.message = QStringLiteral("获取最近播放列表失败: ") + e.toString();
        wrapped.kind = e.isTransport() ? e.kind : ApiError::Kind::Other;
        return Result::failure(wrapped);
    };
    if (token.isCancelled()) co_return failed(ApiError::make(ApiError::Kind::Cancelled, token.reason()));
    const std::optional<QString> address = !ip.isEmpty() ? std::optional<QString>(ip) : m_api.localIp();
    if (token.isCancelled()) co_return failed(ApiError::make(ApiError::Kind::Cancelled, token.reason()));
    if (!address) co_return failed(ApiError::make(ApiError::Kind::Other, kNoLanAddress));
    qCDebug(lcDeviceApi).noquote() << kApiServiceCollectionsTag + QStringLiteral("获取最近播放列表，使用IP: ") + *address;
    if (limit < 1 || limit > 100)
        co_return failed(ApiError::make(ApiError::Kind::Other,
                                        QStringLiteral("Invalid argument (limit): 最近播放分页数量必须在一到一百之间")));
    ApiRequest request;
    request.path = QStringLiteral("/music/recently_played");
    request.query.set(QStringLiteral("ip"), *address);
    request.query.set(QStringLiteral("limit"), QString::number(limit));
    if (!cursor.trimmed().isEmpty()) request.query.set(QStringLiteral("cursor"), cursor.trimmed());
    request.cancelToken = token;
    const ApiReply reply = co_await m_api.send(request);
    const auto body = m_api.handleResponse(request, reply);
    if (!body.ok()) co_return failed(body.error);
    if (!body->isObject()) co_return failed(ApiError::make(ApiError::Kind::Format, QStringLiteral("最近播放响应格式错误")));
    QString error;
    auto page = RecentPlayedPage::tryFromResponseJson(body->toObject(), &error);
    if (!page) co_return failed(ApiError::make(ApiError::Kind::Format, error));
    qCDebug(lcDeviceApi).noquote() << kApiServiceCollectionsTag + QStringLiteral("获取最近播放列表成功，数量=%1，还有更多=%2")
                                                          .arg(page->records.size())
                                                          .arg(page->hasMore ? QStringLiteral("true") : QStringLiteral("false"));
    co_return Result::success(std::move(*page));
}

QCoro::Task<ApiResult<std::optional<QJsonObject>>> CollectionsApi::sendRecentPlayedMutation(QByteArray body) {
    using Result = ApiResult<std::optional<QJsonObject>>;
    const auto target = m_api.resolveTargetDeviceIp();
    if ((!target || target->isEmpty()) && m_api.baseUrl().trimmed().isEmpty()) co_return Result::success(std::nullopt);
    ApiRequest request;
    request.method = "POST";
    request.path = m_api.baseUrl().trimmed().isEmpty()
                       ? QStringLiteral("http://") + *target + QStringLiteral(":5000/scan/v2/command")
                       : QStringLiteral("/scan/v2/command");
    request.contentType = "application/json; charset=UTF-8";
    request.body = body;
    request.suppressApiCompatibilityNotification = true;
    request.receiveTimeoutMs = 8'000;
    request.sendTimeoutMs = 5'000;
    request.acceptStatusBelow = 600;  // error answers are read like any other
    const ApiReply reply = co_await m_api.send(request);
    if (!reply.ok()) co_return Result::failure(reply.error);
    co_return Result::success(ApiService::normalizeMapResponse(reply.json(), QStringLiteral("recent_played/remove")));
}

namespace {
QByteArray recentPlayedDelete(const QString& musicPath, qint64 recordId, qint64 startOffset, qint64 trackId,
                              const QString& clientId, const QString& clientCommandId) {
    return OrderedJson({{QStringLiteral("operation"), QStringLiteral("DELETE")},
                        {QStringLiteral("resourceType"), QStringLiteral("recent_played")},
                        {QStringLiteral("resourceVersion"), 1},
                        {QStringLiteral("recordId"), recordId},
                        {QStringLiteral("musicPath"), musicPath},
                        {QStringLiteral("trackId"), trackId < 1 ? qint64(0) : trackId},
                        {QStringLiteral("startOffset"), startOffset < 1 ? qint64(0) : startOffset},
                        {QStringLiteral("clientId"), clientId},
                        {QStringLiteral("clientCommandId"), clientCommandId}}).toJson();
}
}  // namespace

QCoro::Task<RecentPlayedRemoveCapability> CollectionsApi::probeRecentPlayedRemoveCapability() {
    const OrderedJson hello{{QStringLiteral("operation"), QStringLiteral("HELLO")},
                            {QStringLiteral("resourceType"), QStringLiteral("recent_played")},
                            {QStringLiteral("resourceVersion"), 1}};
    const auto answer = co_await sendRecentPlayedMutation(hello.toJson());
    if (!answer.ok()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceCollectionsTag + QStringLiteral("最近播放移除能力探测失败：") + answer.error.toString();
        co_return RecentPlayedRemoveCapability{};
    }
    if (!*answer) co_return RecentPlayedRemoveCapability{};
    co_return RecentPlayedRemoveCapability::fromResponseJson(**answer);
}

QCoro::Task<RecentPlayedRemoveResult> CollectionsApi::removeRecentlyPlayedRecord(QString musicPath, qint64 recordId,
                                                                             qint64 startOffset, qint64 trackId) {
    const QByteArray body =
        recentPlayedDelete(musicPath, recordId, startOffset, trackId, scanSyncClientId(), m_api.newScanCommandId());
    const auto answer = co_await sendRecentPlayedMutation(body);
    if (!answer.ok()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceCollectionsTag + QStringLiteral("最近播放移除失败：") + answer.error.toString();
        co_return RecentPlayedRemoveResult::failure(QStringLiteral("最近播放移除请求失败"));
    }
    if (!*answer) co_return RecentPlayedRemoveResult::failure(QStringLiteral("设备未返回最近播放移除结果"));
    co_return RecentPlayedRemoveResult::fromResponseJson(**answer);
}

QCoro::Task<ApiResult<ExternalFavoriteReply>> CollectionsApi::externalFavorite(QString deviceIp, QByteArray body) {
    using Result = ApiResult<ExternalFavoriteReply>;
    ApiRequest request;
    request.method = "POST";
    const QString ip = deviceIp.trimmed();
    if (!ip.isEmpty()) {
        request.path = QStringLiteral("http://") + ip + QStringLiteral(":5000/music/external_favorite");
    } else if (!m_api.baseUrl().trimmed().isEmpty()) {
        request.path = QStringLiteral("/music/external_favorite");
    } else {
        const QString line = QStringLiteral("当前设备为空，无法发送第三方收藏HTTP指令");
        qCDebug(lcDeviceApi).noquote() << kApiServiceCollectionsTag + line;
        co_return Result::failure(ApiError::make(ApiError::Kind::EndpointUnavailable, line));
    }
    request.body = body;
    request.contentType = "application/json";
    request.receiveTimeoutMs = 35'000;
    request.overallTimeoutMs = 36'000;
    request.overallTimeoutMessage = QStringLiteral("第三方收藏HTTP指令超时");
    const ApiReply reply = co_await m_api.send(request);
    const auto answer = m_api.handleResponse(request, reply);
    if (!answer.ok()) co_return Result::failure(answer.error);
    const ApiResult<QJsonObject> map = ApiService::normalizeMapResult(*answer, QStringLiteral("music/external_favorite"));
    if (!map.ok()) co_return Result::failure(map.error);
    co_return Result::success(ExternalFavoriteReply::fromReply(*map));
}
