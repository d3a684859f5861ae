// Cover and singer-photo requests: hand-written multipart forms, lenient
// reply readers. The cover sync saves the files.
#include "data/services/device_api/api_call_helpers.h"
#include "data/services/device_api/covers_api.h"
#include "data/services/device_api/api_service.h"
#include "core/async/clock.h"
#include "data/models/library/cover_response.h"
#include "core/json/json_reader.h"
#include "data/models/library/singer_photo_response.h"
#include <QPointer>
#include "core/log/log_categories.h"

namespace {

const QString kApiServiceCoversTag = QStringLiteral("[ApiService] ");
constexpr int kCoversTimeoutMs = 90'000;

QString coversBodyTail(const QByteArray& body) { return QString::fromUtf8(body).right(50); }

QString coversNoLocalIp() { return QStringLiteral("无法获取本地局域网IP地址"); }

ApiError coversNoLocalIpError() { return ApiError::make(ApiError::Kind::EndpointUnavailable, coversNoLocalIp()); }

ApiError coversCancelled(const CancelToken& token) {
    return ApiError::make(ApiError::Kind::Cancelled, token.reason());
}

// Pairs each returned cover with the request entry of the same title, in
// request order among equal titles, so the file name can carry that song's
// cover path: two different songs called "Intro" keep two files.
void attachCoverPaths(QList<CoverItem>& items, const QList<QPair<QString, QString>>& songs) {
    QList<bool> used(songs.size(), false);
    for (CoverItem& item : items) {
        for (qsizetype s = 0; s < songs.size(); ++s) {
            if (used[s] || songs[s].first != item.songName) continue;
            used[s] = true;
            item.path = songs[s].second;
            break;
        }
    }
}

}  // namespace

CoversApi::CoversApi(ApiService& api) : m_api(api) {}


QByteArray CoversApi::bracketFormBody(const QString& boundary, const QString& listName, const QString& firstField,
                                       const QString& secondField, const QList<QPair<QString, QString>>& entries) {
    const QString delimiter = QStringLiteral("----") + boundary;
    QString out;
    auto part = [&](const QString& name, const QString& value) {
        out += delimiter + QStringLiteral("\r\nContent-Disposition: form-data; name=\"") + name +
               QStringLiteral("\"\r\n\r\n") + value + QStringLiteral("\r\n");
    };
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString prefix = listName + u'[' + QString::number(i) + QStringLiteral("][");
        part(prefix + firstField + u']', entries[i].first);
        part(prefix + secondField + u']', entries[i].second);
    }
    out += delimiter + QStringLiteral("--\r\nEND");
    return out.toUtf8();
}

namespace {
ApiRequest bracketFormRequest(const QString& path, const QString& phone, const QString& boundary, QByteArray body) {
    ApiRequest request;
    request.method = "POST";
    request.path = path;
    request.query.set(QStringLiteral("ip"), phone);
    request.body = std::move(body);
    request.contentType = "multipart/form-data; boundary=--" + boundary.toUtf8();
    request.headers.append(qMakePair(QByteArray("Accept"), QByteArray("*/*; charset=UTF-8")));
    request.sendTimeoutMs = kCoversTimeoutMs;
    request.receiveTimeoutMs = kCoversTimeoutMs;
    return request;
}
}  // namespace

QCoro::Task<ApiResult<CoverResponse>> CoversApi::getMusicCoversAlternative(QList<QPair<QString, QString>> songs) {
    using Result = ApiResult<CoverResponse>;
    const QString failureLine = QStringLiteral("获取歌曲封面失败（方括号格式）: ");
    const std::optional<QString> phone = m_api.localIp();
    if (!phone) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceCoversTag + failureLine + coversNoLocalIp();
        co_return Result::failure(coversNoLocalIpError());
    }
    qCDebug(lcDeviceApi).noquote() << kApiServiceCoversTag + QStringLiteral("使用方括号格式获取歌曲封面，共 ") +
                              QString::number(songs.size()) + QStringLiteral(" 首歌曲，使用本地IP: ") + *phone;
    const QString boundary = QStringLiteral("vessany-boundary-") + QString::number(m_api.clock().now().toMSecsSinceEpoch());
    QByteArray body = bracketFormBody(boundary, QStringLiteral("musicList"), QStringLiteral("title"),
                                      QStringLiteral("path"), songs);
    qCDebug(lcDeviceApi).noquote() << kApiServiceCoversTag + QStringLiteral("自定义请求体末尾: ") + coversBodyTail(body);
    const ApiRequest request = bracketFormRequest(QStringLiteral("/music/cover"), *phone, boundary, std::move(body));

    QPointer<ApiService> self(&m_api);
    const ApiReply reply = co_await m_api.send(request);
    if (!self) co_return Result::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("service gone")));
    const ApiResult<QJsonValue> answer = m_api.handleResponse(request, reply);
    if (!answer.ok()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceCoversTag + failureLine + ApiService::withoutUrlQueries(ApiService::errorText(answer.error));
        co_return Result::failure(answer.error);
    }
    qCDebug(lcDeviceApi).noquote() << kApiServiceCoversTag + QStringLiteral("获取歌曲封面成功（方括号格式）");
    Result parsed = parseCoverData(*answer);
    if (!parsed.ok()) co_return parsed;
    CoverResponse result = std::move(*parsed.value);
    if (result.code == 1) attachCoverPaths(result.data, songs);
    co_return Result::success(std::move(result));
}

ApiResult<CoverResponse> CoversApi::parseCoverData(const QJsonValue& body) {
    using Result = ApiResult<CoverResponse>;
    if (body.isArray()) {
        const QJsonArray list = body.toArray();
        qCDebug(lcDeviceApi).noquote() << kApiServiceCoversTag + QStringLiteral("解析数组格式封面数据，数量: ") +
                                  QString::number(list.size());
        CoverResponse covers{1, QStringLiteral("封面获取成功"), {}};
        for (const QJsonValue& element : list) {
            if (!element.isObject()) continue;
            const QJsonObject o = element.toObject();
            const QString name = o.value(QStringLiteral("songName")).isString()
                                     ? o.value(QStringLiteral("songName")).toString()
                                     : o.value(QStringLiteral("title")).toString();
            covers.data.append(CoverItem{name, o.value(QStringLiteral("coverContent")).toString(), std::nullopt});
        }
        return Result::success(std::move(covers));
    }
    QString unreadable;
    if (body.isObject()) {
        if (const auto covers = CoverResponse::tryFromJson(body.toObject(), &unreadable))
            return Result::success(*covers);
    } else {
        unreadable = QStringLiteral("无效的数据格式: ") + ApiCallHelpers::typeName(body);
    }
    qCDebug(lcDeviceApi).noquote() << kApiServiceCoversTag + QStringLiteral("解析封面数据失败: ") + unreadable;
    return Result::failure(ApiError::make(ApiError::Kind::Format, QStringLiteral("解析封面数据失败: ") + unreadable));
}

QCoro::Task<ApiResult<SingerPhotoResponse>> CoversApi::getSingerPhotos(QList<QPair<QString, QString>> singers,
                                                                       CancelToken token) {
    using Result = ApiResult<SingerPhotoResponse>;
    const QString failureLine = QStringLiteral("获取歌手头像失败: ");
    if (token.isCancelled()) co_return Result::failure(coversCancelled(token));
    qCDebug(lcDeviceApi).noquote() << kApiServiceCoversTag + QStringLiteral("开始获取歌手头像，共 ") +
                              QString::number(singers.size()) + QStringLiteral(" 位歌手");
    const std::optional<QString> phone = m_api.localIp();
    if (token.isCancelled()) co_return Result::failure(coversCancelled(token));
    if (!phone) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceCoversTag + failureLine + coversNoLocalIp();
        co_return Result::failure(coversNoLocalIpError());
    }
    const QString boundary = QStringLiteral("vessany-boundary-") + QString::number(m_api.clock().now().toMSecsSinceEpoch());
    QByteArray body = bracketFormBody(boundary, QStringLiteral("singerList"), QStringLiteral("artistName"),
                                      QStringLiteral("artistPath"), singers);
    qCDebug(lcDeviceApi).noquote() << kApiServiceCoversTag + QStringLiteral("歌手头像请求体末尾: ") + coversBodyTail(body);
    ApiRequest request = bracketFormRequest(QStringLiteral("/music/singer/photo"), *phone, boundary, std::move(body));
    request.cancelToken = token;

    QPointer<ApiService> self(&m_api);
    const ApiReply reply = co_await m_api.send(request);
    if (!self || token.isCancelled() || reply.error.kind == ApiError::Kind::Cancelled)
        co_return Result::failure(coversCancelled(token));
    const ApiResult<QJsonValue> answer = m_api.handleResponse(request, reply);
    if (!answer.ok()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceCoversTag + failureLine + ApiService::withoutUrlQueries(ApiService::errorText(answer.error));
        co_return Result::failure(answer.error);
    }
    qCDebug(lcDeviceApi).noquote() << kApiServiceCoversTag + QStringLiteral("获取歌手头像成功");
    co_return parseSingerPhotoData(*answer);
}

ApiResult<SingerPhotoResponse> CoversApi::parseSingerPhotoData(const QJsonValue& body) {
    using Result = ApiResult<SingerPhotoResponse>;
    auto unreadable = [](const QString& why) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceCoversTag + QStringLiteral("解析歌手头像数据失败: ") + why;
        return Result::failure(ApiError::make(ApiError::Kind::Format, QStringLiteral("解析歌手头像数据失败: ") + why));
    };
    if (!body.isObject()) return unreadable(QStringLiteral("无效的数据格式: ") + ApiCallHelpers::typeName(body));
    const QJsonObject object = body.toObject();
    const QJsonValue data = object.value(QStringLiteral("data"));
    if (!data.isArray()) {
        QString why;
        if (const auto photos = SingerPhotoResponse::tryFromJson(object, &why)) return Result::success(*photos);
        return unreadable(why);
    }

    SingerPhotoResponse photos;
    for (const QJsonValue& element : data.toArray()) {
        if (!element.isObject()) continue;
        const QJsonObject o = element.toObject();
        photos.data.append({o.value(QStringLiteral("artistName")).toString(), o.value(QStringLiteral("coverContent")).toString()});
    }
    const QJsonValue code = object.value(QStringLiteral("code"));
    qint64 codeValue = -1;
    if (JsonReader::isSuccessCode(code)) {
        codeValue = 1;
    } else if (code.isDouble() && code.toDouble() == double(qint64(code.toDouble()))) {
        codeValue = qint64(code.toDouble());
    } else if (!code.isUndefined() && !code.isNull()) {
        return unreadable(QStringLiteral("\"code\" is not an integer"));
    }
    const QJsonValue message = object.value(QStringLiteral("message"));
    photos.code = codeValue;
    photos.message = message.isString() ? message.toString() : QStringLiteral("歌手头像获取成功");
    return Result::success(std::move(photos));
}
