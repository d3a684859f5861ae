// Favourites, recent plays and playlists.
#include "api_service.h"
#include <QJsonDocument>

namespace {
constexpr auto kApiServiceCollectionsTag = "[ApiService] ";
const QString kNoLanAddress = QStringLiteral("无法获取本地局域网IP地址");
}  // namespace

QCoro::Task<std::optional<QJsonObject>> ApiService::plainListRead(QString path, QueryForAddress buildQuery,
                                                                  LineForAddress startLine, QString replyLine,
                                                                  QString failureLine) {
    const auto local = localIp();
    if (!local) {
        qDebug().noquote() << kApiServiceCollectionsTag + failureLine + kNoLanAddress;
        co_return std::nullopt;
    }
    ApiRequest request;
    request.path = path;
    request.query = buildQuery(*local);
    if (startLine) qDebug().noquote() << kApiServiceCollectionsTag + startLine(*local);
    const ApiReply reply = co_await send(request);
    const auto body = handleResponse(request, reply);
    if (!body.ok() || !body->isObject()) {
        qDebug().noquote() << kApiServiceCollectionsTag + failureLine + (body.ok() ? QStringLiteral("响应不是JSON对象") : errorText(body.error));
        co_return std::nullopt;
    }
    if (!replyLine.isEmpty()) qDebug().noquote() << kApiServiceCollectionsTag + replyLine + compactPreview(QString::fromUtf8(reply.body));
    co_return body->toObject();
}

QCoro::Task<std::optional<QJsonObject>> ApiService::getCollectList(QString detailInfo, int page, int type, int pageSize) {
    co_return co_await plainListRead(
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
        QStringLiteral("获取收藏列表响应: "), QStringLiteral("获取收藏列表失败: "));
}

QCoro::Task<std::optional<QJsonObject>> ApiService::getCollectAlbums(int page, int type) {
    co_return co_await plainListRead(
        QStringLiteral("/music/collect_lbums"),
        [=](const QString& ip) {
            StrictUrlQuery q;
            q.set(QStringLiteral("ip"), ip);
            q.set(QStringLiteral("type"), QString::number(type));
            q.set(QStringLiteral("page"), QString::number(page));
            return q;
        },
        [=](const QString&) { return QStringLiteral("获取收藏专辑/艺人列表 - type: %1, page: %2").arg(type).arg(page); },
        QStringLiteral("获取收藏专辑/艺人列表响应: "), QStringLiteral("获取收藏专辑/艺人列表失败: "));
}

QCoro::Task<std::optional<QJsonObject>> ApiService::getAlbumMusicList(QString albumName, int page, int pageSize) {
    co_return co_await plainListRead(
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
        {}, {}, QStringLiteral("获取专辑音乐详情列表失败: "));
}

QCoro::Task<std::optional<QJsonObject>> ApiService::getArtistMusicList(QString artistName, int page) {
    co_return co_await plainListRead(
        QStringLiteral("/music/artistsagg/artist"),
        [=](const QString& ip) {
            StrictUrlQuery q;
            q.set(QStringLiteral("artistname"), artistName);
            q.set(QStringLiteral("page"), QString::number(page));
            q.set(QStringLiteral("pageSize"), QStringLiteral("200"));
            q.set(QStringLiteral("ip"), ip);
            return q;
        },
        {}, {}, QStringLiteral("获取艺人详情音乐列表失败: "));
}

QCoro::Task<std::optional<QJsonObject>> ApiService::getPlaylistList(bool includeCatalogRevision) {
    co_return co_await plainListRead(
        QStringLiteral("/music/all/playlists"),
        [=](const QString& ip) {
            StrictUrlQuery q;
            q.set(QStringLiteral("ip"), ip);
            if (includeCatalogRevision) q.set(QStringLiteral("includeCatalogRevision"), QStringLiteral("1"));
            return q;
        },
        [](const QString& ip) { return QStringLiteral("开始获取歌单列表，使用本地IP: ") + ip; },
        QStringLiteral("获取歌单列表成功，响应: "), QStringLiteral("获取歌单列表失败: "));
}

QCoro::Task<std::optional<QJsonObject>> ApiService::getPlaylistDetails(QString playListId, QString playListName, int page) {
    co_return co_await plainListRead(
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
        QStringLiteral("获取歌单详情成功，响应: "), QStringLiteral("获取歌单详情失败: "));
}

QCoro::Task<ApiResult<QJsonObject>> ApiService::getRecentlyCollected(QString artist, int page, int pageSize,
                                                                     CancelToken token, bool throwOnError) {
    using Result = ApiResult<QJsonObject>;
    const auto failed = [&](const ApiError& e) -> Result {
        if (e.kind == ApiError::Kind::Cancelled) return Result::failure(e);
        if (!(throwOnError && e.isTransport()))
            qDebug().noquote() << kApiServiceCollectionsTag + QStringLiteral("获取最近收藏音乐列表失败: ") + e.toString();
        if (throwOnError) return Result::failure(e);
        return Result::success(QJsonObject());  // the caller reads its default list
    };
    if (token.isCancelled()) co_return failed(ApiError::make(ApiError::Kind::Cancelled, token.reason()));
    const auto local = localIp();
    if (token.isCancelled()) co_return failed(ApiError::make(ApiError::Kind::Cancelled, token.reason()));
    if (!local) co_return failed(ApiError::make(ApiError::Kind::Other, kNoLanAddress));
    qDebug().noquote() << kApiServiceCollectionsTag + QStringLiteral("获取最近收藏音乐列表 - artist: %1, page: %2, pageSize: %3").arg(artist).arg(page).arg(pageSize);
    ApiRequest request;
    request.path = QStringLiteral("/music/recently_collected");
    request.query.set(QStringLiteral("ip"), *local);
    request.query.set(QStringLiteral("artist"), artist);
    request.query.set(QStringLiteral("page"), QString::number(page));
    request.query.set(QStringLiteral("pageSize"), QString::number(pageSize));
    request.cancelToken = token;
    const ApiReply reply = co_await send(request);
    const auto body = handleResponse(request, reply);
    if (!body.ok()) co_return failed(body.error);
    if (!body->isObject()) co_return failed(ApiError::make(ApiError::Kind::Format, QStringLiteral("响应不是JSON对象")));
    qDebug().noquote() << kApiServiceCollectionsTag + QStringLiteral("获取最近收藏音乐列表响应: ") + compactPreview(QString::fromUtf8(reply.body));
    co_return Result::success(body->toObject());
}

QCoro::Task<ApiResult<QJsonObject>> ApiService::getRecentlyCollectedArtists(CancelToken token, int pageSize) {
    using Result = ApiResult<QJsonObject>;
    const auto failed = [](const ApiError& e) {
        if (!e.isTransport()) qDebug().noquote() << kApiServiceCollectionsTag + QStringLiteral("获取最近收藏艺人列表失败: ") + e.toString();
        return Result::failure(e);
    };
    if (token.isCancelled()) co_return failed(ApiError::make(ApiError::Kind::Cancelled, token.reason()));
    const auto local = localIp();
    if (token.isCancelled()) co_return failed(ApiError::make(ApiError::Kind::Cancelled, token.reason()));
    if (!local) co_return failed(ApiError::make(ApiError::Kind::Other, kNoLanAddress));
    qDebug().noquote() << kApiServiceCollectionsTag + QStringLiteral("获取最近收藏艺人列表 - page: 0, pageSize: %1").arg(pageSize);
    ApiRequest request;
    request.path = QStringLiteral("/music/artist/recently_collected");
    request.query.set(QStringLiteral("ip"), *local);
    request.query.set(QStringLiteral("page"), QStringLiteral("0"));
    request.query.set(QStringLiteral("pageSize"), QString::number(pageSize));
    request.cancelToken = token;
    const ApiReply reply = co_await send(request);
    const auto body = handleResponse(request, reply);
    if (!body.ok()) co_return failed(body.error);
    if (!body->isObject()) co_return failed(ApiError::make(ApiError::Kind::Format, QStringLiteral("响应不是JSON对象")));
    qDebug().noquote() << kApiServiceCollectionsTag + QStringLiteral("获取最近收藏艺人列表响应: ") + compactPreview(QString::fromUtf8(reply.body));
    co_return Result::success(body->toObject());
}

QCoro::Task<ApiResult<QJsonObject>> ApiService::getRecentlyPlayedPage(QString ip, int limit, QString cursor,
                                                                      CancelToken token) {
    using Result = ApiResult<QJsonObject>;
    const auto failed = [](const ApiError& e) {
        if (e.kind == ApiError::Kind::Cancelled) return Result::failure(e);
        qDebug().noquote() << kApiServiceCollectionsTag + QStringLiteral("获取最近播放列表失败: ") + e.toString();
        ApiError wrapped = e;
        wrapped.message = QStringLiteral("获取最近播放列表失败: ") + e.toString();
        wrapped.kind = e.isTransport() ? e.kind : ApiError::Kind::Other;
        return Result::failure(wrapped);
    };
    if (token.isCancelled()) co_return failed(ApiError::make(ApiError::Kind::Cancelled, token.reason()));
    const std::optional<QString> address = !ip.isEmpty() ? std::optional<QString>(ip) : localIp();
    if (token.isCancelled()) co_return failed(ApiError::make(ApiError::Kind::Cancelled, token.reason()));
    if (!address) co_return failed(ApiError::make(ApiError::Kind::Other, kNoLanAddress));
    qDebug().noquote() << kApiServiceCollectionsTag + QStringLiteral("获取最近播放列表，使用IP: ") + *address;
    if (limit < 1 || limit > 100)
        co_return failed(ApiError::make(ApiError::Kind::Other,
                                        QStringLiteral("Invalid argument (limit): 最近播放分页数量必须在一到一百之间")));
    ApiRequest request;
    request.path = QStringLiteral("/music/recently_played");
    request.query.set(QStringLiteral("ip"), *address);
    request.query.set(QStringLiteral("limit"), QString::number(limit));
    if (!cursor.trimmed().isEmpty()) request.query.set(QStringLiteral("cursor"), cursor.trimmed());
    request.cancelToken = token;
    const ApiReply reply = co_await send(request);
    const auto body = handleResponse(request, reply);
    if (!body.ok()) co_return failed(body.error);
    if (!body->isObject()) co_return failed(ApiError::make(ApiError::Kind::Format, QStringLiteral("最近播放响应格式错误")));
    co_return Result::success(body->toObject());
}

QCoro::Task<std::optional<QJsonObject>> ApiService::sendRecentPlayedMutation(QByteArray body) {
    const auto target = resolveTargetDeviceIp();
    if ((!target || target->isEmpty()) && baseUrl().trimmed().isEmpty()) co_return std::nullopt;
    ApiRequest request;
    request.method = "POST";
    request.path = baseUrl().trimmed().isEmpty()
                       ? QStringLiteral("http://") + *target + QStringLiteral(":5000/scan/v2/command")
                       : QStringLiteral("/scan/v2/command");
    request.contentType = "application/json; charset=UTF-8";
    request.body = body;
    request.suppressApiCompatibilityNotification = true;
    request.receiveTimeoutMs = 8'000;
    request.sendTimeoutMs = 5'000;
    request.acceptStatusBelow = 600;  // error answers are read like any other
    const ApiReply reply = co_await send(request);
    if (!reply.ok()) {
        qDebug().noquote() << kApiServiceCollectionsTag + QStringLiteral("recent_played mutation failed: ") + reply.error.toString();
        co_return std::nullopt;
    }
    co_return normalizeMapResponse(reply.json(), QStringLiteral("recent_played/remove"));
}

namespace {
// Built outside the coroutines: GCC 12 rejects such braced lists inside them.
QByteArray recentPlayedHello() {
    return OrderedJson({{QStringLiteral("operation"), QStringLiteral("HELLO")},
                        {QStringLiteral("resourceType"), QStringLiteral("recent_played")},
                        {QStringLiteral("resourceVersion"), 1}}).toJson();
}

QByteArray recentPlayedDelete(const QString& musicPath, const QString& recordId, qint64 startOffset, qint64 trackId,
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

QCoro::Task<std::optional<QJsonObject>> ApiService::probeRecentPlayedRemoveCapability() {
    co_return co_await sendRecentPlayedMutation(recentPlayedHello());
}

QCoro::Task<std::optional<QJsonObject>> ApiService::removeRecentlyPlayedRecord(QString musicPath, QString recordId,
                                                                               qint64 startOffset, qint64 trackId,
                                                                               QString clientId, QString clientCommandId) {
    co_return co_await sendRecentPlayedMutation(
        recentPlayedDelete(musicPath, recordId, startOffset, trackId, clientId, clientCommandId));
}
