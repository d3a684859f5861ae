// Library page loads (songs, albums, artists).
#include "data/services/device_api/library_api.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/api_call_helpers.h"
#include "core/async/clock.h"
#include "core/json/json_reader.h"
#include "data/models/library/music_home_summary.h"
#include <QCoroFuture>
#include <QJsonDocument>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>
#include "core/log/log_categories.h"

namespace {

// The budget covers the whole song page, not only the network part. getMusicList passes it to
// remainingRequestTimeout together with the time already elapsed, so a long wait for the
// current-playing read counts against it.
constexpr qint64 kMusicListBudgetMs = 120'000;



// Brings the result of the worker-thread decode back to getMusicList. `object` holds either the
// parsed reply or a Format error. `preview` is filled only on failure and goes only to the log,
// never into the error the caller sees.
struct DecodedList {
    ApiResult<QJsonObject> object;
    QString preview;  // "-" when the bytes were not UTF-8
};

// Strict UTF-8, then one JSON object; off the GUI thread for large libraries.
DecodedList decodeMusicListJson(const QByteArray& bytes) {
    // Stateless makes a multi-byte character cut off at the end of the bytes count as an error.
    // Without the flag the decoder would hold it back for a next call, and a truncated body could
    // pass this check.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy proxy, and the conversion to QString is what runs it. Declaring this
    // as `auto` would let hasError() be asked before anything was decoded.
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return {ApiResult<QJsonObject>::failure(ApiError::make(ApiError::Kind::Format, QStringLiteral("音乐列表不是有效的UTF-8文本"))),
                QStringLiteral("-")};
    QJsonParseError error;
    // The parser reads the original bytes, since QJsonDocument takes UTF-8 directly. `text` serves
    // only the check above and the previews below.
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return {ApiResult<QJsonObject>::failure(ApiError::make(ApiError::Kind::Format,
                                                               QStringLiteral("音乐列表解析失败: ") + error.errorString())),
                ApiService::compactPreview(text)};
    // A top-level array is valid JSON and passes the parser without error, so it has to be turned
    // away here. A body of `[]` ends in a message that closes with "List".
    if (!doc.isObject())
        return {ApiResult<QJsonObject>::failure(
                    ApiError::make(ApiError::Kind::Format, QStringLiteral("音乐列表响应不是JSON对象: ") +
                                                               (doc.isArray() ? QStringLiteral("List") : QStringLiteral("Null")))),
                ApiService::compactPreview(text)};
    return {ApiResult<QJsonObject>::success(doc.object()), {}};
}

}  // namespace

// Only a reference is kept, so this object does not own the service. The page loads also hold a
// QPointer to it, because the service may be destroyed while they are suspended.
LibraryApi::LibraryApi(ApiService& api) : m_api(api) {}


// Counts a page load in for as long as it runs, however it ends.

QCoro::Task<ApiResult<MusicResponse>> LibraryApi::getMusicList(CancelToken token, QString format, int page,
                                                               int pageSize, QString sortType) {
    using Result = ApiResult<MusicResponse>;
    // Taken before the first suspension, so every elapsed time in the log, and the budget passed
    // to the request, include the wait for the current-playing read.
    const qint64 started = m_api.clock().nowMs();
    // Ties the log lines of one load to the request the device receives, where it travels both as
    // a query item and as a header. Page 2 with 50 rows asked at microsecond 1000 gives
    // "music_1000_2_50".
    const QString requestId = QStringLiteral("music_%1_%2_%3").arg(m_api.nowMicros()).arg(page).arg(pageSize);
    ApiService::MusicListLoadScope scope(&m_api);
    // Becomes null when the service is destroyed. It has to be tested after each co_await before
    // anything touches m_api, and that includes the three lambdas below, which read the clock
    // through it. This is why the "service gone" exits build their result directly instead of
    // calling cancelled() or failed().
    QPointer<ApiService> self(&m_api);
    // Shared rather than a plain local: the progress callback is stored in the request and keeps
    // its own hold on the counter, while failed() reads the latest value from here.
    auto progress = std::make_shared<qint64>(0);
    // The dashes stand in the log until the address and URL are known, so a failure before that
    // point still prints a complete line.
    QString targetIp = QStringLiteral("-");
    QString url = QStringLiteral("-");
    const auto elapsed = [&] { return m_api.clock().nowMs() - started; };

    // Passes the reason on as the bare message, without the lead text that failed() adds, so a
    // cancelled load does not read like a failed one.
    const auto cancelled = [&](const QString& reason) {
        qCDebug(lcDeviceApi).noquote() << QStringLiteral("[MusicList] cancelled requestId=%1 elapsedMs=%2 reason=%3")
                                  .arg(requestId)
                                  .arg(elapsed())
                                  .arg(reason);
        return Result::failure(ApiError::make(ApiError::Kind::Cancelled, reason));
    };
    // The common exit for failures: it logs the request's context, then returns the error with a
    // lead for display. Cancellations are sorted out first, so an error of that kind coming back
    // from send() ends the same way as a cancelled token.
    const auto failed = [&](const ApiError& error) {
        if (error.kind == ApiError::Kind::Cancelled) return cancelled(error.message);
        const QString context = QStringLiteral(" baseUrl=%1 targetIp=%2 url=%3 page=%4 pageSize=%5 progressReceived=%6")
                                    .arg(m_api.baseUrl(), targetIp, url)
                                    .arg(page)
                                    .arg(pageSize)
                                    .arg(*progress);
        QString lead = QStringLiteral("获取音乐列表失败: ");
        // Tested ahead of isTransport(), so that a timeout gets its own lead even if it also
        // counts as a transport error.
        if (error.isTimeout()) {
            qCDebug(lcDeviceApi).noquote() << QStringLiteral("[MusicList] timeout requestId=%1 elapsedMs=%2").arg(requestId).arg(elapsed()) +
                                      context + QStringLiteral(" error=") + error.toString();
            lead = QStringLiteral("获取音乐列表超时: ");
        } else if (error.isTransport()) {
            qCDebug(lcDeviceApi).noquote() << QStringLiteral("[MusicList] dio exception requestId=%1 elapsedMs=%2 type=%3 status=%4 message=%5")
                                          .arg(requestId)
                                          .arg(elapsed())
                                          .arg(error.kindName())
                                          .arg(error.status)
                                          .arg(error.message) +
                                      context;
        } else {
            qCDebug(lcDeviceApi).noquote() << QStringLiteral("[MusicList] exception requestId=%1 elapsedMs=%2 type=%3")
                                          .arg(requestId)
                                          .arg(elapsed())
                                          .arg(error.kindName()) +
                                      context + QStringLiteral(" error=") + error.toString();
        }
        // Working on a copy keeps the kind, status and other fields, so callers can still decide
        // by kind. Only the message is rewritten, as the lead followed by the error's full text.
        ApiError wrapped = error;
        wrapped.message = lead + error.toString();
        return Result::failure(wrapped);
    };

    // A load cancelled before it starts returns at once, without joining the wait below.
    if (token.isCancelled()) co_return cancelled(token.reason());
    // The token goes along so that the wait can take notice of a cancellation. Any error the wait
    // returns is reported as Cancelled, whatever its own kind was.
    const ApiError waited = co_await m_api.waitForCurrentPlayingRequestBeforeMusicList(token);
    if (!self) co_return Result::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("service gone")));
    if (waited.isError()) co_return cancelled(waited.message);
    // The wait can end normally although the token was cancelled in the meantime, so the token is
    // asked again before a request is built.
    if (token.isCancelled()) co_return cancelled(token.reason());

    const auto local = m_api.localIp();
    if (!local) co_return failed(ApiError::make(ApiError::Kind::Other, QStringLiteral("无法获取本地局域网IP地址")));
    targetIp = *local;

    ApiRequest request;
    request.path = QStringLiteral("/music/music_list");
    request.query.set(QStringLiteral("ip"), *local);
    request.query.set(QStringLiteral("dataVersion"), QStringLiteral("1"));
    request.query.set(QStringLiteral("page"), QString::number(page));
    request.query.set(QStringLiteral("pageSize"), QString::number(pageSize));
    request.query.set(QStringLiteral("requestId"), requestId);
    // An empty sort type or format is left out of the query rather than sent as an empty value.
    // The log line further down shows these cases as "default" and "all".
    if (!sortType.isEmpty()) request.query.set(QStringLiteral("sortType"), sortType);
    if (!format.isEmpty()) request.query.set(QStringLiteral("format"), format);
    request.headers = {{"accept", "application/json"}, {"X-VSN-Request-Id", requestId.toUtf8()}};
    request.receiveTimeoutMs = 120'000;
    request.sendTimeoutMs = 30'000;
    request.cancelToken = token;
    // One budget for headers and body together.
    request.overallTimeoutMs = ApiService::remainingRequestTimeout(elapsed(), kMusicListBudgetMs);
    // Headers and body share one deadline but have separate texts, so the message tells whether
    // the device never answered or stalled while sending the list.
    request.headerTimeoutMessage = QStringLiteral("获取音乐列表响应头超时");
    request.overallTimeoutMessage = QStringLiteral("获取音乐列表响应体超时");
    request.incompleteBodyLabel = QStringLiteral("音乐列表响应体不完整");
    // Captures the shared pointer by value and nothing from this coroutine by reference, so the
    // callback does not depend on these locals being alive.
    request.onProgress = [progress](qint64 received) { *progress = received; };
    url = ApiService::urlForLog(m_api.resolveRequestUrl(request.path, request.query));
    qCDebug(lcDeviceApi).noquote() << QStringLiteral("[MusicList] request start requestId=%1 page=%2 pageSize=%3 sortType=%4 format=%5 targetIp=%6 url=%7")
                              .arg(requestId)
                              .arg(page)
                              .arg(pageSize)
                              .arg(sortType.isEmpty() ? QStringLiteral("default") : sortType,
                                   format.isEmpty() ? QStringLiteral("all") : format, targetIp, url);

    const ApiReply reply = co_await m_api.send(request);
    if (!self) co_return Result::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("service gone")));
    // Without a positive status no response headers arrived, and there is nothing to log here. The
    // failure itself is picked up by handleResponse() just below.
    if (reply.status > 0)
        qCDebug(lcDeviceApi).noquote() << QStringLiteral("[MusicList] response headers requestId=%1 status=%2 contentLength=%3 elapsedMs=%4")
                                  .arg(requestId)
                                  .arg(reply.status)
                                  .arg(reply.announcedLength)
                                  .arg(elapsed());
    // Used only as a gate for transport and status errors. The content is decoded again from the
    // raw bytes, because the strict UTF-8 check needs them as they came.
    const auto checked = m_api.handleResponse(request, reply);
    if (!checked.ok()) co_return failed(checked.error);
    // Gives an empty body its own message. Passed on, it would be reported as a JSON parse error
    // instead.
    if (reply.body.isEmpty()) co_return failed(ApiError::make(ApiError::Kind::Format, QStringLiteral("音乐列表响应体为空")));

    // The worker gets its own implicitly shared copy of the byte array and touches neither this
    // object nor m_api. The coroutine is suspended meanwhile, so the service has to be checked
    // again afterwards.
    const DecodedList decoded = co_await QtConcurrent::run(decodeMusicListJson, reply.body);
    if (!self) co_return Result::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("service gone")));
    if (!decoded.object.ok()) {
        qCDebug(lcDeviceApi).noquote() << QStringLiteral("[MusicList] decode failed requestId=%1 bytes=%2 elapsedMs=%3 error=%4 preview=%5")
                                  .arg(requestId)
                                  .arg(reply.body.size())
                                  .arg(elapsed())
                                  .arg(decoded.object.error.message, decoded.preview);
        co_return failed(decoded.object.error);
    }
    // A reference into `decoded`, which lives in the coroutine frame until the function returns.
    const QJsonObject& o = *decoded.object;
    // Read for the log only, like the code and message fields. Whether the reply is accepted as a
    // page is decided by tryFromJson() below.
    const QJsonValue data = o.value(QStringLiteral("data"));
    qCDebug(lcDeviceApi).noquote() << QStringLiteral("[MusicList] response parsed requestId=%1 elapsedMs=%2 bytes=%3 expected=%4 code=%5 message=%6 dataType=%7 dataLength=%8")
                              .arg(requestId)
                              .arg(elapsed())
                              .arg(reply.body.size())
                              .arg(reply.announcedLength)
                              .arg(ApiCallHelpers::logText(o.value(QStringLiteral("code"))), ApiCallHelpers::logText(o.value(QStringLiteral("message"))),
                                   ApiCallHelpers::typeName(data),
                                   data.isArray() ? QString::number(data.toArray().size()) : QStringLiteral("n/a"));
    QString unreadable;
    std::optional<MusicResponse> songs = MusicResponse::tryFromJson(o, &unreadable);
    if (!songs) co_return failed(ApiError::make(ApiError::Kind::Format, QStringLiteral("音乐列表格式不正确: ") + unreadable));
    co_return Result::success(std::move(*songs));
}

QCoro::Task<ApiResult<AlbumListResponse>> LibraryApi::getAlbumList(CancelToken token, int page, int pageSize,
                                                                   bool pagingVersion, QString letter) {
    // Filled by the reader lambda through a reference. That holds because getAggregatePage() is
    // awaited right here, so this frame outlives each use of the lambda.
    std::optional<AlbumListResponse> albums;
    const ApiError error = co_await getAggregatePage(QStringLiteral("album"), std::move(token), page, pageSize,
                                                     pagingVersion, std::move(letter), [&albums](const QJsonObject& o, QString* error) {
                                                         albums = AlbumListResponse::tryFromJson(o, error);
                                                         // No value means the reply was rejected, which
                                                         // getAggregatePage() turns into a Format error. Zero
                                                         // is a valid count: an empty page is a success.
                                                         return albums ? std::optional<int>(albums->data.size()) : std::nullopt;
                                                     });
    if (error.isError()) co_return ApiResult<AlbumListResponse>::failure(error);
    // The dereference relies on the reader's contract: no error means the reader ran and returned
    // a count, and it does that only when `albums` holds a record.
    co_return ApiResult<AlbumListResponse>::success(std::move(*albums));
}

QCoro::Task<ApiResult<ArtistListResponse>> LibraryApi::getArtistList(CancelToken token, int page, int pageSize,
                                                                     bool pagingVersion, QString letter) {
    std::optional<ArtistListResponse> artists;
    const ApiError error = co_await getAggregatePage(QStringLiteral("artist"), std::move(token), page, pageSize,
                                                     pagingVersion, std::move(letter), [&artists](const QJsonObject& o, QString* error) {
                                                         // The count comes from the raw array, not from the
                                                         // decoded record, so it shows how many rows the
                                                         // device sent. It is used only for the log.
                                                         const QJsonValue data = o.value(QStringLiteral("data"));
                                                         artists = ArtistListResponse::tryFromJson(o, error);
                                                         if (!artists) return std::optional<int>();
                                                         // A `data` field that is not an array counts as 0
                                                         // rows and not as a failure, because tryFromJson()
                                                         // has already accepted the reply at this point.
                                                         return std::optional<int>(data.isArray() ? int(data.toArray().size()) : 0);
                                                     });
    if (error.isError()) co_return ApiResult<ArtistListResponse>::failure(error);
    co_return ApiResult<ArtistListResponse>::success(std::move(*artists));
}

// Shared by album and artist pages. The return value carries only the error, while the rows reach
// the caller through `read`. The kind "album" selects the album route and texts, and any other
// value selects the artist ones.
QCoro::Task<ApiError> LibraryApi::getAggregatePage(QString kind, CancelToken token, int page, int pageSize,
                                                   bool pagingVersion, QString letter, PageReader read) {
    const bool albums = kind == u"album";
    const QString tag = albums ? QStringLiteral("[AlbumPage] ") : QStringLiteral("[ArtistPage] ");
    // Must stay ahead of the first co_await. The snapshot pins the page to the device that was
    // current when the caller asked, and the later checks compare against it.
    const auto snapshot = m_api.captureDeviceEndpoint(albums ? QStringLiteral("/music/albumsagg") : QStringLiteral("/music/artistsagg"));
    if (!snapshot.ok()) co_return snapshot.error;

    const qint64 started = m_api.clock().nowMs();
    const QString requestId = kind + QStringLiteral("_%1_%2_%3").arg(m_api.nowMicros()).arg(page).arg(pageSize);
    ApiService::MusicListLoadScope scope(&m_api);
    QPointer<ApiService> self(&m_api);
    QString targetIp = QStringLiteral("-");
    QString url = QStringLiteral("-");
    // Logs the failure and returns the error unchanged. Unlike getMusicList(), no lead text is
    // added, so callers see the original message. Cancellations pass through here too.
    const auto fail = [&](const ApiError& error) {
        const QString head = error.isTransport()
                                 ? QStringLiteral("dio exception requestId=%1 page=%2 elapsedMs=%3 type=%4 status=%5")
                                       .arg(requestId)
                                       .arg(page)
                                       .arg(m_api.clock().nowMs() - started)
                                       .arg(error.kindName())
                                       .arg(error.status)
                                 : QStringLiteral("exception requestId=%1 page=%2 elapsedMs=%3")
                                       .arg(requestId)
                                       .arg(page)
                                       .arg(m_api.clock().nowMs() - started);
        qCDebug(lcDeviceApi).noquote() << tag + head + QStringLiteral(" baseUrl=") + m_api.baseUrl() + QStringLiteral(" targetIp=") +
                                  targetIp + QStringLiteral(" url=") + url + QStringLiteral(" error=") + error.toString();
        return error;
    };
    const auto cancelled = [&] { return fail(ApiError::make(ApiError::Kind::Cancelled, token.reason())); };

    if (token.isCancelled()) co_return cancelled();
    const ApiError waited = co_await m_api.waitForCurrentPlayingRequestBeforeMusicList(token);
    if (!self) co_return ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("service gone"));
    // The service check above has to come first, since cancelled() reads the clock and base URL
    // through m_api.
    if (waited.isError() || token.isCancelled()) co_return cancelled();
    const auto local = m_api.localIp();
    if (!local) co_return fail(ApiError::make(ApiError::Kind::Other, QStringLiteral("无法获取本地局域网IP地址")));
    targetIp = *local;

    ApiRequest request;
    // The full captured address instead of a bare route, so the request does not depend on
    // whatever base URL is set by the time it is sent.
    request.path = snapshot->uri.toString();
    request.query.set(QStringLiteral("ip"), *local);
    request.query.set(QStringLiteral("page"), QString::number(page));
    request.query.set(QStringLiteral("pageSize"), QString::number(pageSize));
    // Left out altogether when false; no "0" is sent.
    if (pagingVersion) request.query.set(QStringLiteral("pagingVersion"), QStringLiteral("1"));
    if (!letter.isEmpty()) request.query.set(QStringLiteral("letter"), letter);
    request.headers = {{"X-VSN-Request-Id", requestId.toUtf8()}};
    request.deviceEndpointGeneration = snapshot->deviceEndpointGeneration;
    request.receiveTimeoutMs = 12'000;
    request.sendTimeoutMs = 10'000;
    request.cancelToken = token;
    // Slightly above the 12 s receive timeout, so it bounds the request as a whole. The texts
    // below name the 15 s, so the number and the texts have to change together.
    request.overallTimeoutMs = 15'000;
    request.overallTimeoutMessage = albums ? QStringLiteral("获取专辑列表超时(15s)") : QStringLiteral("获取艺人列表超时(15s)");
    request.overallTimeoutCancelReason = albums ? QStringLiteral("album page request timeout")
                                                : QStringLiteral("artist page request timeout");
    // The query is joined to the captured address here just for the log; the request itself
    // carries the two separately.
    url = ApiService::urlForLog(request.query.applyTo(snapshot->uri));
    qCDebug(lcDeviceApi).noquote() << tag + QStringLiteral("request start requestId=%1 page=%2 pageSize=%3 letter=%4 targetIp=%5 url=%6")
                                    .arg(requestId)
                                    .arg(page)
                                    .arg(pageSize)
                                    .arg(letter.isEmpty() ? QStringLiteral("-") : letter, targetIp, url);
    // Catches a device change during the wait above, before any traffic goes out.
    if (const ApiError stale = m_api.ensureDeviceEndpointCurrent(*snapshot); stale.isError()) co_return fail(stale);

    // Not sendFenced(): the endpoint was captured before the wait for a
    // current-playing read, and a device change during that wait must fail
    // this page rather than load it from the new device.
    const ApiReply reply = co_await m_api.send(request);
    if (!self) co_return ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("service gone"));
    // Checked a second time because the device can also change while the request is running. It
    // comes before handleResponse(), so a reply from the former device is dropped before its
    // content is looked at.
    if (const ApiError stale = m_api.ensureDeviceEndpointCurrent(*snapshot); stale.isError()) co_return fail(stale);
    const auto body = m_api.handleResponse(request, reply);
    if (!body.ok()) co_return fail(body.error);
    if (!body->isObject()) co_return fail(ApiError::make(ApiError::Kind::Format, QStringLiteral("列表响应不是JSON对象")));
    QString unreadable;
    // The reader sees only JSON objects, and runs at most once per page. On rejection its own text
    // becomes the message of the Format error.
    const std::optional<int> rows = read(body->toObject(), &unreadable);
    if (!rows) co_return fail(ApiError::make(ApiError::Kind::Format, unreadable));
    const int count = *rows;
    const QByteArray contentLength = reply.header("content-length");
    qCDebug(lcDeviceApi).noquote() << tag + QStringLiteral("response parsed requestId=%1 page=%2").arg(requestId).arg(page) +
                              (albums ? QStringLiteral(" pageSize=%1").arg(pageSize) : QString()) +
                              QStringLiteral(" count=%1 contentLength=%2 elapsedMs=%3")
                                  .arg(count)
                                  .arg(contentLength.isEmpty() ? QStringLiteral("-") : QString::fromLatin1(contentLength))
                                  .arg(m_api.clock().nowMs() - started);
    // A default-constructed error means success; both callers test it with isError().
    co_return ApiError();
}

// ---- library categories and summaries ------------------------------------------------

QCoro::Task<ApiResult<GenreCategoryList>> LibraryApi::getGenreCategories() {
    using Result = ApiResult<GenreCategoryList>;
    // Puts the lead the header promises in front of every failure and leaves the kind as it was.
    const auto failure = [](ApiError error) {
        error.message = QStringLiteral("获取音乐风格列表失败: ") + error.message;
        return Result::failure(error);
    };
    const auto local = m_api.localIp();
    if (!local)
        co_return failure(ApiError::make(ApiError::Kind::EndpointUnavailable, QStringLiteral("无法获取本地局域网IP地址")));
    qCDebug(lcDeviceApi).noquote() << QStringLiteral("[ApiService] 获取音乐风格列表，使用IP: ") + *local;
    ApiRequest request;
    request.path = QStringLiteral("/music/genrecategory");
    request.query.set(QStringLiteral("ip"), *local);
    // Lets a 404 come back as an ordinary reply, which the check after send() depends on.
    request.acceptStatusBelow = 500;
    const ApiReply reply = co_await m_api.send(request);
    // Has to run before handleResponse(), which would otherwise get to judge the 404. The empty
    // list is built through the same fromJson() as a real reply, so callers cannot tell the two
    // apart.
    if (reply.ok() && reply.status == 404)  // firmware without genres: an empty list, no notice
        co_return Result::success(GenreCategoryList::fromJson(QJsonObject{{"code", 200}, {"message", ""}, {"data", QJsonArray()}}));
    const auto body = m_api.handleResponse(request, reply);
    if (!body.ok()) {
        ApiError error = body.error;
        // Swaps the short message for the error's full text before the lead is added.
        error.message = body.error.toString();
        co_return failure(error);
    }
    if (!body->isObject()) co_return failure(ApiError::make(ApiError::Kind::Format, QStringLiteral("响应不是JSON对象")));
    // fromJson() has no way to report a failure here, so any JSON object counts as a success,
    // whatever fields it has.
    co_return Result::success(GenreCategoryList::fromJson(body->toObject()));
}

QCoro::Task<ApiResult<CollectListResponse>> LibraryApi::getGenreCategoryMusicList(QString jsonKey, int page, int pageSize) {
    using Result = ApiResult<CollectListResponse>;
    const auto local = m_api.localIp();
    if (!local) {
        const QString line = QStringLiteral("获取风格分类音乐列表失败: 无法获取本地局域网IP地址");
        qCDebug(lcDeviceApi).noquote() << QStringLiteral("[ApiService] ") + line;
        co_return Result::failure(ApiError::make(ApiError::Kind::EndpointUnavailable, line));
    }
    ApiRequest request;
    request.path = QStringLiteral("/music/genrecategory/categorymusiclist");
    request.query.set(QStringLiteral("jsonKey"), jsonKey);
    request.query.set(QStringLiteral("page"), QString::number(page));
    request.query.set(QStringLiteral("pageSize"), QString::number(pageSize));
    request.query.set(QStringLiteral("ip"), *local);
    const ApiReply reply = co_await m_api.send(request);
    const auto body = m_api.handleResponse(request, reply);
    // handleResponse() only decides whether to go on; the object is decoded from the raw body. A
    // failed response is repackaged as a failed decode, so both kinds leave through the single
    // error path below.
    const auto decoded = body.ok() ? ApiService::decodeJsonObjectFromText(reply.body, QStringLiteral("风格分类音乐列表")) : ApiResult<QJsonObject>::failure(body.error);
    // Holds the text of whichever step failed: the response or decode error from the start, or the
    // reader's reason written by tryFromJson().
    QString error = decoded.ok() ? QString() : decoded.error.toString();
    std::optional<CollectListResponse> songs;
    if (decoded.ok()) songs = CollectListResponse::tryFromJson(*decoded, &error);
    if (!songs) {
        qCDebug(lcDeviceApi).noquote() << QStringLiteral("[ApiService] 获取风格分类音乐列表失败: ") + error;
        // If decoding worked, the reader turned the content down and the kind is Format. Otherwise
        // the earlier error is copied, so that a transport failure keeps its kind and status.
        ApiError failure = decoded.ok() ? ApiError::make(ApiError::Kind::Format, error) : decoded.error;
        failure.message = QStringLiteral("获取风格分类音乐列表失败: ") + error;
        co_return Result::failure(failure);
    }
    co_return Result::success(*songs);
}

QCoro::Task<ApiResult<QList<DeviceAudioFormatCategory>>> LibraryApi::getAudioFormatCategories() {
    using Result = ApiResult<QList<DeviceAudioFormatCategory>>;
    ApiRequest request;
    request.path = QStringLiteral("/music/formatcategory");
    request.receiveTimeoutMs = 20'000;
    // Leaves 2 s beyond the receive timeout, as a limit on the request as a whole.
    request.overallTimeoutMs = 22'000;
    // Two layers of failure: the outer result reports that the fence refused the request, while
    // the reply inside still has to go through handleResponse().
    const ApiResult<ApiReply> fenced = co_await m_api.sendFenced(request);
    if (!fenced.ok()) co_return Result::failure(fenced.error);
    const auto body = m_api.handleResponse(request, *fenced);
    if (!body.ok()) co_return Result::failure(body.error);
    // toObject() gives an empty object when the reply is something else, so this can stand before
    // the isObject() test that follows.
    const QJsonObject o = body->toObject();
    // Older route: only the number 200 counts.
    if (!body->isObject() || !o.value(QStringLiteral("code")).isDouble() || o.value(QStringLiteral("code")).toDouble() != 200.0 ||
        !o.value(QStringLiteral("data")).isArray())
        co_return Result::failure(ApiError::make(ApiError::Kind::Format, QStringLiteral("设备返回了无效的音频类型统计")));
    QList<DeviceAudioFormatCategory> categories;
    // An entry the reader turns down is skipped and does not fail the call. Five entries with one
    // unreadable give four categories, and if none can be read the result is an empty list and
    // still a success.
    for (const QJsonValue& v : o.value(QStringLiteral("data")).toArray())
        if (auto category = DeviceAudioFormatCategory::fromJson(v)) categories.append(*category);
    co_return Result::success(categories);
}

QCoro::Task<ApiResult<MusicLibraryOverviewResponse>> LibraryApi::getMusicLibraryOverview() {
    using Result = ApiResult<MusicLibraryOverviewResponse>;
    // Every failure gets the same fixed text; the kind stays, and the actual cause goes only to
    // the log. That is why some errors below are made with an empty message.
    const auto failure = [](ApiError error) {
        error.message = MusicLibraryOverviewResponse::failure().message;
        return Result::failure(error);
    };
    const auto local = m_api.localIp();
    if (!local) {
        qCDebug(lcDeviceApi).noquote() << QStringLiteral("[ApiService] 获取音乐库概览失败: 无法获取本地局域网IP地址");
        co_return failure(ApiError::make(ApiError::Kind::EndpointUnavailable, {}));
    }
    ApiRequest request;
    request.path = QStringLiteral("/music/library_overview");
    request.query.set(QStringLiteral("ip"), *local);
    request.query.set(QStringLiteral("limit"), QStringLiteral("20"));
    request.receiveTimeoutMs = 15'000;
    const ApiReply reply = co_await m_api.send(request);
    const auto body = m_api.handleResponse(request, reply);
    // The order matters: the body may be looked into only once ok() has held.
    if (!body.ok() || !body->isObject()) {
        qCDebug(lcDeviceApi).noquote() << QStringLiteral("[ApiService] 获取音乐库概览失败: ") +
                                  (body.ok() ? QStringLiteral("音乐库概览响应格式错误") : body.error.toString());
        co_return failure(body.ok() ? ApiError::make(ApiError::Kind::Format, {}) : body.error);
    }
    co_return Result::success(MusicLibraryOverviewResponse::fromJson(body->toObject()));
}

// Three signs are tried in turn: the error code in any letter case, a `code` of 501, and the
// service's general test for an unknown path. It is used on error bodies as well as on replies
// with a good status.
bool LibraryApi::isMusicHomeSummaryUnsupportedPayload(const QJsonObject& reply) {
    if (ApiCallHelpers::logText(reply.value(QStringLiteral("errorCode"))).toUpper() == u"HOME_SUMMARY_UNSUPPORTED") return true;
    const QJsonValue code = reply.value(QStringLiteral("code"));
    // Accepts 501 both as a number and as a string, so {"code": 501} and {"code": "501"} both
    // match, while "501 " with a trailing space does not.
    if ((code.isDouble() && code.toDouble() == 501.0) || code == QJsonValue(QStringLiteral("501"))) return true;
    return ApiService::isUnknownRequestPathPayload(reply);
}

QCoro::Task<ApiResult<MusicHomeSummary>> LibraryApi::getMusicHomeSummary(CancelToken token, int limit) {
    using Result = ApiResult<MusicHomeSummary>;
    // Callers recognise a missing summary by this kind. The HTTP status goes along, and may be a
    // success code when only the payload gave the sign.
    const auto unsupported = [](int status) {
        return Result::failure(ApiError::make(ApiError::Kind::Unsupported, QStringLiteral("home_summary_unsupported"), status));
    };
    if (token.isCancelled()) co_return Result::failure(ApiError::make(ApiError::Kind::Cancelled, token.reason()));
    ApiRequest request;
    request.path = QStringLiteral("/music/home_summary");
    // Keeps the limit within 1 to 20: a limit of 0 is sent as 1, and 50 is sent as 20.
    request.query.set(QStringLiteral("limit"), QString::number(qBound(1, limit, 20)));
    // Combines the time with the endpoint generation, so requests made before and after a device
    // change can be told apart by their id.
    request.headers = {{"X-VSN-Request-Id",
                        QStringLiteral("home-%1-%2").arg(m_api.nowMicros()).arg(m_api.deviceEndpointGeneration()).toUtf8()}};
    // A device without this route is an expected case here and is reported to the caller as
    // Unsupported.
    request.suppressApiCompatibilityNotification = true;
    request.receiveTimeoutMs = 12'000;
    request.sendTimeoutMs = 5'000;
    request.cancelToken = token;
    const ApiReply reply = co_await m_api.send(request);
    const auto body = m_api.handleResponse(request, reply);
    if (!body.ok()) {
        const ApiError& e = body.error;
        // Cancellations and errors that did not come from the transport are returned as they are,
        // before the status and body are examined for signs of a missing route.
        if (!e.isTransport() || e.kind == ApiError::Kind::Cancelled) co_return Result::failure(e);
        if (e.status == 404 || e.status == 501) co_return unsupported(e.status);
        // Wraps the error's body in an ApiReply to reuse its JSON reading. This covers other
        // statuses, such as a 500 whose body says the summary is unsupported. A body that is not
        // an object becomes an empty one.
        const QJsonObject errorBody = ApiReply{e.status, e.body}.json().toObject();
        if (isMusicHomeSummaryUnsupportedPayload(errorBody)) co_return unsupported(e.status);
        co_return Result::failure(e);
    }
    if (!body->isObject()) co_return Result::failure(ApiError::make(ApiError::Kind::Format, QStringLiteral("首页音乐摘要响应格式错误")));
    // A device can also say "unsupported" under a good status, so the payload is tested before the
    // summary reader sees it. Otherwise such a reply could end up as a Format error.
    if (isMusicHomeSummaryUnsupportedPayload(body->toObject())) co_return unsupported(reply.status);
    QString error;
    std::optional<MusicHomeSummary> summary = MusicHomeSummary::tryFromResponseJson(body->toObject(), &error);
    if (!summary) co_return Result::failure(ApiError::make(ApiError::Kind::Format, error));
    co_return Result::success(std::move(*summary));
}
