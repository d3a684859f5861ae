// Folder browsing, the scan folder song list and the folder continuation preview.
#include "data/services/device_api/api_call_helpers.h"
#include "data/services/device_api/folder_api.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/api_family_results.h"
#include "core/async/clock.h"
#include "core/async/off_thread.h"
#include "data/services/device_api/api_request_run.h"
#include "data/models/library/folder_continuation_preview_response.h"
#include "data/models/library/folder_list_response.h"
#include "core/json/json_reader.h"
#include "data/models/library/scan_music_list_response.h"
#include "core/json/ordered_json.h"
#include <QPointer>
#include "core/log/log_categories.h"

namespace {

const QString kApiServiceFoldersTag = QStringLiteral("[ApiService] ");
constexpr qint64 kScanMusicListBudgetMs = 60'000;
constexpr int kScanMusicListMaxRetries = 2;
constexpr int kPreviewTimeoutMs = 5'000;

// The empty page that tells an older device from a failure.
ScanMusicListResponse unsupportedScanMusicList(const QString& message) {
    ScanMusicListResponse r;
    r.code = -1;
    r.message = message;
    return r;
}

ApiError folderNoLocalIp() {
    return ApiError::make(ApiError::Kind::EndpointUnavailable, QStringLiteral("无法获取本地局域网IP地址"));
}

ApiError folderServiceGone() { return ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("service gone")); }

}  // namespace

FolderApi::FolderApi(ApiService& api) : m_api(api) {}


QCoro::Task<ApiResult<FolderListResponse>> FolderApi::getFolderList(FolderListQuery query) {
    using Result = ApiResult<FolderListResponse>;
    const std::optional<QString> phone = m_api.localIp();
    if (!phone) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceFoldersTag + QStringLiteral("获取文件夹列表失败: 无法获取本地局域网IP地址");
        co_return Result::failure(folderNoLocalIp());
    }
    QString line = QStringLiteral("开始获取文件夹列表");
    if (!query.folder.isEmpty()) line += QStringLiteral(" - 路径: ") + query.folder;
    if (!query.serverName.isEmpty()) line += QStringLiteral(" - 服务器: ") + query.serverName;
    if (!query.serverIp.isEmpty()) line += QStringLiteral(" - 服务器IP: ") + query.serverIp;
    if (!query.serverType.isEmpty()) line += QStringLiteral(" - 服务器类型: ") + query.serverType;
    qCDebug(lcDeviceApi).noquote() << kApiServiceFoldersTag + line + QStringLiteral("，使用本地IP: ") + *phone;

    ApiRequest request;
    request.path = QStringLiteral("/server/list/folder");
    request.query.set(QStringLiteral("ip"), *phone);
    QString folder;
    if (query.serverName == u"go_back") folder = QStringLiteral("go_back");
    else if (!query.folder.isEmpty()) folder = query.folder;
    else if (!query.serverIp.isEmpty()) folder = query.serverIp;
    else folder = query.serverName;
    if (!folder.isEmpty()) request.query.set(QStringLiteral("folder"), folder);
    if (!query.serverType.isEmpty()) request.query.set(QStringLiteral("serverType"), query.serverType);

    const ApiReply reply = co_await m_api.send(request);
    const ApiResult<QJsonValue> body = m_api.handleResponse(request, reply);
    if (!body.ok()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceFoldersTag + QStringLiteral("获取文件夹列表失败: ") + ApiService::errorText(body.error);
        co_return Result::failure(body.error);
    }
    if (!body->isObject()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceFoldersTag + QStringLiteral("获取文件夹列表成功，响应: ") +
                                  ApiService::compactPreview(ApiCallHelpers::logText(*body));
        const QString unreadable = QStringLiteral("无效的数据格式: ") + ApiCallHelpers::typeName(*body);
        qCDebug(lcDeviceApi).noquote() << kApiServiceFoldersTag + QStringLiteral("获取文件夹列表失败: ") + unreadable;
        co_return Result::failure(ApiFamilyResults::formatError(unreadable));
    }
    struct Parsed {
        std::optional<FolderListResponse> read;
        QString unreadable;
        QString preview;
    };
    const auto parse = [object = body->toObject()] {
        Parsed p;
        p.preview = ApiService::compactPreview(ApiCallHelpers::logText(object));
        p.read = FolderListResponse::tryFromJson(object, &p.unreadable);
        return p;
    };
    // A folder of thousands of files takes long to read and to log: not on the GUI thread.
    Parsed parsed = reply.body.size() >= ApiRequestRun::kBackgroundDecodeBytes ? co_await Async::offThread(parse) : parse();
    qCDebug(lcDeviceApi).noquote() << kApiServiceFoldersTag + QStringLiteral("获取文件夹列表成功，响应: ") + parsed.preview;
    if (parsed.read) co_return Result::success(std::move(*parsed.read));
    qCWarning(lcModels).noquote() << QStringLiteral("[FolderApi] 解析文件夹列表响应失败: ") + parsed.unreadable;
    co_return Result::failure(ApiFamilyResults::formatError(parsed.unreadable));
}

QCoro::Task<ApiResult<ScanMusicListResponse>> FolderApi::getScanMusicList(ScanMusicListQuery query) {
    using Result = ApiResult<ScanMusicListResponse>;
    const qint64 started = m_api.clock().nowMs();
    const QString requestId =
        QStringLiteral("scan_music_%1_%2_%3").arg(m_api.nowMicros()).arg(query.page).arg(query.pageSize);
    // Logs the failure as shown, then fails with it.
    const auto fail = [](const ApiError& error, const QString& shown) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceFoldersTag + QStringLiteral("获取扫描文件夹音乐列表失败: ") + shown;
        return Result::failure(error);
    };
    const auto failFormat = [&fail](const QString& shown) { return fail(ApiFamilyResults::formatError(shown), shown); };
    const std::optional<QString> phone = m_api.localIp();
    if (!phone) co_return fail(folderNoLocalIp(), folderNoLocalIp().message);
    const qint64 requestStarted = m_api.clock().nowMs();
    qCDebug(lcDeviceApi).noquote() << kApiServiceFoldersTag + QStringLiteral("获取扫描文件夹音乐列表请求: folder=") + query.folderName +
                              QStringLiteral(", page=%1, pageSize=%2, clientIp=").arg(query.page).arg(query.pageSize) +
                              *phone;

    const bool sorted = !query.sortType.isEmpty();
    ApiRequest request;
    request.path = QStringLiteral("/scan/music/list");
    if (sorted) {
        OrderedJson folder;
        folder.set(QStringLiteral("_scanSortProtocol"), QStringLiteral("v1"))
            .set(QStringLiteral("name"), query.folderName)
            .set(QStringLiteral("displayMode"), query.hierarchyMode ? QStringLiteral("hierarchy") : QStringLiteral("flat"))
            .set(QStringLiteral("sortType"), query.sortType);
        request.query.set(QStringLiteral("scan_folder"), QString::fromUtf8(folder.toJson()));
    } else {
        request.query.set(QStringLiteral("scan_folder"), query.folderName);
    }
    request.query.set(QStringLiteral("scan_path"), query.folderPath);
    request.query.set(QStringLiteral("ip"), *phone);
    request.query.set(QStringLiteral("page"), QString::number(query.page));
    request.query.set(QStringLiteral("pageSize"), QString::number(query.pageSize));
    if (query.hierarchyMode || sorted) request.query.set(QStringLiteral("browseMode"), QStringLiteral("hierarchy"));
    if (sorted) request.query.set(QStringLiteral("sortType"), query.sortType);
    if (query.hierarchyMode || sorted) request.query.set(QStringLiteral("pageToken"), query.pageToken);
    request.query.set(QStringLiteral("requestId"), requestId);
    request.headers = {{"accept", "application/json"},
                       {"Accept-Encoding", "identity"},
                       {"X-VSN-Request-Id", requestId.toUtf8()}};
    request.sendTimeoutMs = 30'000;
    request.receiveTimeoutMs = 60'000;
    request.headerTimeoutMessage = QStringLiteral("获取扫描文件夹音乐列表响应头超时");
    request.overallTimeoutMessage = QStringLiteral("获取扫描文件夹音乐列表响应体超时");
    request.incompleteBodyLabel = QStringLiteral("扫描文件夹音乐列表响应体不完整");

    QPointer<ApiService> self(&m_api);
    ApiReply reply;
    for (int retry = 0;; ++retry) {
        request.overallTimeoutMs = ApiService::remainingRequestTimeout(m_api.clock().nowMs() - started, kScanMusicListBudgetMs);
        reply = co_await m_api.send(request);
        if (!self) co_return Result::failure(folderServiceGone());
        if (reply.ok() || reply.error.status != 503 || retry >= kScanMusicListMaxRetries) break;
        qCDebug(lcDeviceApi).noquote() << kApiServiceFoldersTag + QStringLiteral("扫描文件夹列表请求遇到设备忙，重试 %1/2").arg(retry + 1);
        co_await m_api.clock().sleep(200LL * (retry + 1));
        if (!self) co_return Result::failure(folderServiceGone());
    }
    if (!reply.ok()) co_return fail(reply.error, ApiService::errorText(reply.error));
    if (reply.body.isEmpty()) co_return failFormat(QStringLiteral("扫描文件夹音乐列表响应体为空"));
    const ApiResult<QJsonObject> object = ApiService::decodeJsonObjectFromText(reply.body, QStringLiteral("扫描文件夹音乐列表"));
    if (!object.ok()) co_return fail(object.error, ApiService::errorText(object.error));

    if (query.hierarchyMode && object->value(QStringLiteral("browseMode")).toString() != u"hierarchy")
        co_return Result::success(unsupportedScanMusicList(QStringLiteral("设备端版本不支持文件夹显示，请更新设备服务和文件管理器")));
    if (sorted && object->value(QStringLiteral("sortType")).toString() != query.sortType)
        co_return Result::success(unsupportedScanMusicList(QStringLiteral("设备端版本不支持扫描库排序，请更新设备服务和文件管理器")));

    QString unreadable;
    std::optional<ScanMusicListResponse> read = ScanMusicListResponse::tryFromJson(*object, &unreadable);
    if (!read) co_return failFormat(unreadable);
    ScanMusicListResponse page = std::move(*read);
    qCDebug(lcDeviceApi).noquote() << kApiServiceFoldersTag + QStringLiteral("获取扫描文件夹音乐列表成功: status=%1, elapsedMs=%2, page=%3, pageSize=%4, items=%5")
                                     .arg(reply.status)
                                     .arg(m_api.clock().nowMs() - requestStarted)
                                     .arg(query.page)
                                     .arg(query.pageSize)
                                     .arg(page.data.size());
    co_return Result::success(std::move(page));
}

FolderContinuationPreviewResponse FolderApi::folderContinuationPreviewAnswer(bool stale) {
    FolderContinuationPreviewResponse answer;
    answer.code = stale ? 1 : 0;
    answer.data = FolderContinuationPreviewData::unavailable();
    if (stale) {
        answer.data.version = 1;
        answer.data.status = QStringLiteral("stale");
    }
    return answer;
}

QCoro::Task<ApiResult<FolderContinuationPreviewResponse>> FolderApi::getFolderContinuationPreview() {
    using Result = ApiResult<FolderContinuationPreviewResponse>;
    ApiRequest request;
    request.path = QStringLiteral("/music/folder_continuation_preview");
    request.suppressApiCompatibilityNotification = true;
    request.sendTimeoutMs = kPreviewTimeoutMs;
    request.receiveTimeoutMs = kPreviewTimeoutMs;
    request.overallTimeoutMs = kPreviewTimeoutMs;
    request.overallTimeoutMessage = QStringLiteral("folder continuation preview timeout");
    request.headerTimeoutMessage = request.overallTimeoutMessage;
    request.overallTimeoutCancelReason = request.overallTimeoutMessage;
    const ApiResult<ApiReply> fenced = co_await m_api.sendFenced(request);
    if (fenced.error.kind == ApiError::Kind::StaleEndpoint) co_return Result::failure(fenced.error);
    const ApiResult<QJsonValue> body =
        fenced.ok() ? m_api.handleResponse(request, *fenced) : ApiResult<QJsonValue>::failure(fenced.error);
    if (!body.ok()) {
        const ApiError& e = body.error;
        if (e.isTimeout())
            qCDebug(lcDeviceApi).noquote() << kApiServiceFoldersTag + QStringLiteral("folder continuation preview timed out");
        else if (e.isTransport() && ApiService::isRouteMissingStatus(e.status))
            qCDebug(lcDeviceApi).noquote() << kApiServiceFoldersTag + QStringLiteral("folder continuation preview unsupported: HTTP %1").arg(e.status);
        else
            qCDebug(lcDeviceApi).noquote() << kApiServiceFoldersTag + QStringLiteral("folder continuation preview failed: ") + e.toString();
        co_return Result::failure(e);
    }
    if (!body->isObject()) {
        const QString unreadable = QStringLiteral("无效的数据格式: ") + ApiCallHelpers::typeName(*body);
        qCDebug(lcDeviceApi).noquote() << kApiServiceFoldersTag + QStringLiteral("folder continuation preview failed: ") + unreadable;
        co_return Result::failure(ApiFamilyResults::formatError(unreadable));
    }
    co_return Result::success(FolderContinuationPreviewResponse::fromJson(body->toObject()));
}
