// Library page loads (songs, albums, artists).
#include "api_service.h"
#include "clock.h"
#include <QCoroFuture>
#include <QJsonDocument>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

namespace {

constexpr qint64 kMusicListBudgetMs = 120'000;

QString jsonKind(const QJsonValue& v) {
    if (v.isArray()) return QStringLiteral("List");
    if (v.isObject()) return QStringLiteral("Map");
    if (v.isString()) return QStringLiteral("String");
    if (v.isDouble()) return QStringLiteral("num");
    if (v.isBool()) return QStringLiteral("bool");
    return QStringLiteral("Null");
}

QString textOf(const QJsonValue& v) {
    if (v.isString()) return v.toString();
    if (v.isDouble()) return QString::number(v.toDouble(), 'g', 17);
    if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QStringLiteral("null");
}

struct DecodedList {
    ApiResult<QJsonObject> object;
    QString preview;  // "-" when the bytes were not UTF-8
};

// Strict UTF-8, then one JSON object; off the GUI thread for large libraries.
DecodedList decodeMusicListJson(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return {ApiResult<QJsonObject>::failure(ApiError::make(ApiError::Kind::Format, QStringLiteral("音乐列表不是有效的UTF-8文本"))),
                QStringLiteral("-")};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return {ApiResult<QJsonObject>::failure(ApiError::make(ApiError::Kind::Format,
                                                               QStringLiteral("音乐列表解析失败: ") + error.errorString())),
                ApiService::compactPreview(text)};
    if (!doc.isObject())
        return {ApiResult<QJsonObject>::failure(
                    ApiError::make(ApiError::Kind::Format, QStringLiteral("音乐列表响应不是JSON对象: ") +
                                                               (doc.isArray() ? QStringLiteral("List") : QStringLiteral("Null")))),
                ApiService::compactPreview(text)};
    return {ApiResult<QJsonObject>::success(doc.object()), {}};
}

}  // namespace

// Counts a page load in for as long as it runs, however it ends.
class ApiService::MusicListLoadScope {
public:
    explicit MusicListLoadScope(ApiService* service) : m_service(service) { ++m_service->m_activeMusicListRequestCount; }
    ~MusicListLoadScope() {
        if (m_service) --m_service->m_activeMusicListRequestCount;
    }
    MusicListLoadScope(const MusicListLoadScope&) = delete;
    MusicListLoadScope& operator=(const MusicListLoadScope&) = delete;

private:
    QPointer<ApiService> m_service;
};

QCoro::Task<ApiResult<QJsonObject>> ApiService::getMusicList(CancelToken token, QString format, int page, int pageSize,
                                                             QString sortType) {
    using Result = ApiResult<QJsonObject>;
    const qint64 started = m_clock->nowMs();
    const QString requestId = QStringLiteral("music_%1_%2_%3").arg(nowMicros()).arg(page).arg(pageSize);
    MusicListLoadScope scope(this);
    QPointer<ApiService> self(this);
    auto progress = std::make_shared<qint64>(0);
    QString targetIp = QStringLiteral("-");
    QString url = QStringLiteral("-");
    const auto elapsed = [&] { return m_clock->nowMs() - started; };

    const auto cancelled = [&](const QString& reason) {
        qDebug().noquote() << QStringLiteral("[MusicList] cancelled requestId=%1 elapsedMs=%2 reason=%3")
                                  .arg(requestId)
                                  .arg(elapsed())
                                  .arg(reason);
        return Result::failure(ApiError::make(ApiError::Kind::Cancelled, reason));
    };
    const auto failed = [&](const ApiError& error) {
        if (error.kind == ApiError::Kind::Cancelled) return cancelled(error.message);
        const QString context = QStringLiteral(" baseUrl=%1 targetIp=%2 url=%3 page=%4 pageSize=%5 progressReceived=%6")
                                    .arg(baseUrl(), targetIp, url)
                                    .arg(page)
                                    .arg(pageSize)
                                    .arg(*progress);
        QString lead = QStringLiteral("获取音乐列表失败: ");
        if (error.isTimeout()) {
            qDebug().noquote() << QStringLiteral("[MusicList] timeout requestId=%1 elapsedMs=%2").arg(requestId).arg(elapsed()) +
                                      context + QStringLiteral(" error=") + error.toString();
            lead = QStringLiteral("获取音乐列表超时: ");
        } else if (error.isTransport()) {
            qDebug().noquote() << QStringLiteral("[MusicList] dio exception requestId=%1 elapsedMs=%2 type=%3 status=%4 message=%5")
                                          .arg(requestId)
                                          .arg(elapsed())
                                          .arg(error.kindName())
                                          .arg(error.status)
                                          .arg(error.message) +
                                      context;
        } else {
            qDebug().noquote() << QStringLiteral("[MusicList] exception requestId=%1 elapsedMs=%2 type=%3")
                                          .arg(requestId)
                                          .arg(elapsed())
                                          .arg(error.kindName()) +
                                      context + QStringLiteral(" error=") + error.toString();
        }
        ApiError wrapped = error;
        wrapped.message = lead + error.toString();
        return Result::failure(wrapped);
    };

    if (token.isCancelled()) co_return cancelled(token.reason());
    const ApiError waited = co_await waitForCurrentPlayingRequestBeforeMusicList(token);
    if (!self) co_return Result::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("service gone")));
    if (waited.isError()) co_return cancelled(waited.message);
    if (token.isCancelled()) co_return cancelled(token.reason());

    const auto local = localIp();
    if (!local) co_return failed(ApiError::make(ApiError::Kind::Other, QStringLiteral("无法获取本地局域网IP地址")));
    targetIp = *local;

    ApiRequest request;
    request.path = QStringLiteral("/music/music_list");
    request.query.set(QStringLiteral("ip"), *local);
    request.query.set(QStringLiteral("dataVersion"), QStringLiteral("1"));
    request.query.set(QStringLiteral("page"), QString::number(page));
    request.query.set(QStringLiteral("pageSize"), QString::number(pageSize));
    request.query.set(QStringLiteral("requestId"), requestId);
    if (!sortType.isEmpty()) request.query.set(QStringLiteral("sortType"), sortType);
    if (!format.isEmpty()) request.query.set(QStringLiteral("format"), format);
    request.headers = {{"accept", "application/json"}, {"X-VSN-Request-Id", requestId.toUtf8()}};
    request.closeConnection = true;
    request.receiveTimeoutMs = 120'000;
    request.sendTimeoutMs = 30'000;
    request.cancelToken = token;
    // One budget for headers and body together.
    request.overallTimeoutMs = remainingRequestTimeout(elapsed(), kMusicListBudgetMs);
    request.headerTimeoutMessage = QStringLiteral("获取音乐列表响应头超时");
    request.overallTimeoutMessage = QStringLiteral("获取音乐列表响应体超时");
    request.incompleteBodyLabel = QStringLiteral("音乐列表响应体不完整");
    request.onProgress = [progress](qint64 received) { *progress = received; };
    url = urlForLog(resolveRequestUrl(request.path, request.query));
    qDebug().noquote() << QStringLiteral("[MusicList] request start requestId=%1 page=%2 pageSize=%3 sortType=%4 format=%5 targetIp=%6 url=%7")
                              .arg(requestId)
                              .arg(page)
                              .arg(pageSize)
                              .arg(sortType.isEmpty() ? QStringLiteral("default") : sortType,
                                   format.isEmpty() ? QStringLiteral("all") : format, targetIp, url);

    const ApiReply reply = co_await send(request);
    if (!self) co_return Result::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("service gone")));
    if (reply.status > 0)
        qDebug().noquote() << QStringLiteral("[MusicList] response headers requestId=%1 status=%2 contentLength=%3 elapsedMs=%4")
                                  .arg(requestId)
                                  .arg(reply.status)
                                  .arg(reply.announcedLength)
                                  .arg(elapsed());
    const auto checked = handleResponse(request, reply);
    if (!checked.ok()) co_return failed(checked.error);
    if (reply.body.isEmpty()) co_return failed(ApiError::make(ApiError::Kind::Format, QStringLiteral("音乐列表响应体为空")));

    const DecodedList decoded = co_await QtConcurrent::run(decodeMusicListJson, reply.body);
    if (!self) co_return Result::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("service gone")));
    if (!decoded.object.ok()) {
        qDebug().noquote() << QStringLiteral("[MusicList] decode failed requestId=%1 bytes=%2 elapsedMs=%3 error=%4 preview=%5")
                                  .arg(requestId)
                                  .arg(reply.body.size())
                                  .arg(elapsed())
                                  .arg(decoded.object.error.message, decoded.preview);
        co_return failed(decoded.object.error);
    }
    const QJsonObject& o = *decoded.object;
    const QJsonValue data = o.value(QStringLiteral("data"));
    qDebug().noquote() << QStringLiteral("[MusicList] response parsed requestId=%1 elapsedMs=%2 bytes=%3 expected=%4 code=%5 message=%6 dataType=%7 dataLength=%8")
                              .arg(requestId)
                              .arg(elapsed())
                              .arg(reply.body.size())
                              .arg(reply.announcedLength)
                              .arg(textOf(o.value(QStringLiteral("code"))), textOf(o.value(QStringLiteral("message"))),
                                   jsonKind(data),
                                   data.isArray() ? QString::number(data.toArray().size()) : QStringLiteral("n/a"));
    co_return Result::success(o);
}
