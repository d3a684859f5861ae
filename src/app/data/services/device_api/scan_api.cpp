// Scan folders: the older list and progress reads and the scan sync
// (version 2) snapshot and command.
#include "data/services/device_api/api_call_helpers.h"
#include "data/services/device_api/scan_api.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/api_family_results.h"
#include "core/async/clock.h"
#include "core/json/ordered_json.h"
#include "data/models/library/scan_folder_list_response.h"
#include <QJsonArray>
#include "core/log/log_categories.h"

namespace {

const QString kApiServiceScanTag = QStringLiteral("[ApiService] ");


QJsonObject localizeFolderItem(const QJsonValue& element) {
    if (!element.isObject()) return {};
    QJsonObject item = element.toObject();
    static const QHash<QString, QString> shown{{QStringLiteral("Scanning"), QStringLiteral("扫描中")},
                                               {QStringLiteral("Scanned"), QStringLiteral("已扫描")},
                                               {QStringLiteral("Scan Failed"), QStringLiteral("扫描失败")},
                                               {QStringLiteral("Failed"), QStringLiteral("扫描失败")}};
    const QString status = item.value(QStringLiteral("folderScanStatus")).toString();
    if (shown.contains(status)) item.insert(QStringLiteral("folderScanStatus"), shown.value(status));
    return item;
}

QJsonArray localizeList(const QJsonArray& list) {
    QJsonArray out;
    for (const QJsonValue& v : list) out.append(localizeFolderItem(v));
    return out;
}

using ScanListResult = ApiResult<ScanFolderListResponse>;

// The record, or a format failure logged under `failureLine`.
ScanListResult readScanFolderList(const QJsonValue& body, const QString& failureLine) {
    QString error;
    // The record reader answers its default for these shapes; here they are unreadable replies.
    bool readable = body.isObject() || body.isArray();
    for (const QJsonValue& entry : body.toArray()) readable = readable && entry.isObject();
    if (!readable) error = QStringLiteral("无效的数据格式: ") + ApiCallHelpers::typeName(body);
    else if (std::optional<ScanFolderListResponse> read = ScanFolderListResponse::tryFromJson(body, &error))
        return ScanListResult::success(std::move(*read));
    qCDebug(lcDeviceApi).noquote() << kApiServiceScanTag + failureLine + error;
    return ScanListResult::failure(ApiFamilyResults::formatError(failureLine + error));
}

QString stripTrailingSlashes(QString path) {
    path = path.trimmed();
    while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
    return path;
}

}  // namespace

ScanApi::ScanApi(ApiService& api, ScanSyncSettings settings) : m_api(api), m_settings(std::move(settings)) {}


bool ScanApi::isChineseMode() const { return m_settings.chineseMode && m_settings.chineseMode(); }

QJsonValue ScanApi::localizeScanFolderListResponse(const QJsonValue& body) {
    if (body.isArray()) return localizeList(body.toArray());
    if (!body.isObject()) return body;
    QJsonObject object = body.toObject();
    if (object.value(QStringLiteral("data")).isArray())
        object.insert(QStringLiteral("data"), localizeList(object.value(QStringLiteral("data")).toArray()));
    return object;
}

QCoro::Task<ApiResult<ScanFolderListResponse>> ScanApi::getScanFolderList() {
    const QString failureLine = QStringLiteral("获取扫描文件夹列表失败: ");
    const std::optional<QString> phone = m_api.localIp();
    if (!phone) {
        const QString noAddress = QStringLiteral("无法获取本地局域网IP地址");
        qCDebug(lcDeviceApi).noquote() << kApiServiceScanTag + failureLine + noAddress;
        co_return ScanListResult::failure(ApiError::make(ApiError::Kind::EndpointUnavailable, noAddress));
    }
    qCDebug(lcDeviceApi).noquote() << kApiServiceScanTag + QStringLiteral("开始获取扫描文件夹列表，使用IP: ") + *phone;
    ApiRequest request;
    request.path = QStringLiteral("/scan/list");
    request.query.set(QStringLiteral("ip"), *phone);
    const ApiReply reply = co_await m_api.send(request);
    const ApiResult<QJsonValue> body = m_api.handleResponse(request, reply);
    if (!body.ok()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceScanTag + failureLine + ApiService::errorText(body.error);
        co_return ScanListResult::failure(body.error);
    }
    const QJsonValue shown = isChineseMode() ? localizeScanFolderListResponse(*body) : *body;
    qCDebug(lcDeviceApi).noquote() << kApiServiceScanTag + QStringLiteral("获取扫描文件夹列表成功，响应: ") +
                              ApiService::compactPreview(ApiCallHelpers::logText(shown));
    co_return readScanFolderList(shown, failureLine);
}

namespace {

// Relative to the bound device, else the absolute URL on the target address.
QString scanSyncPath(const ApiService& api, const QString& path) {
    if (!api.baseUrl().trimmed().isEmpty()) return path;
    const std::optional<QString> ip = api.resolveTargetDeviceIp();
    if (!ip || ip->isEmpty()) return path;
    return QStringLiteral("http://%1:%2%3").arg(*ip).arg(ApiService::kDefaultDevicePort).arg(path);
}

}  // namespace

QCoro::Task<ApiResult<ScanFolderListResponse>> ScanApi::getScanFolderListV2() {
    const QString failureLine = QStringLiteral("扫描同步快照读取失败: ");
    ApiRequest request;
    request.path = scanSyncPath(m_api, QStringLiteral("/scan/v2/snapshot"));
    request.receiveTimeoutMs = 8'000;
    request.acceptStatusBelow = 600;
    const ApiReply reply = co_await m_api.send(request);
    if (!reply.ok()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceScanTag + failureLine + ApiService::errorText(reply.error);
        co_return ScanListResult::failure(reply.error);
    }
    const ApiResult<QJsonObject> object = ApiFamilyResults::objectOf(reply.json(), QStringLiteral("scan/v2/snapshot"));
    if (!object.ok()) co_return ScanListResult::failure(object.error);
    co_return readScanFolderList(*object, failureLine);
}

std::optional<QJsonObject> ScanApi::pickScanProgress(const QJsonObject& reply, const QString& path) {
    if (reply.contains(QStringLiteral("scanProgress")) || reply.contains(QStringLiteral("scan_progress")) ||
        reply.contains(QStringLiteral("progress")))
        return reply;
    const QJsonValue data = reply.value(QStringLiteral("data"));
    if (data.isObject()) return data.toObject();
    if (data.isArray()) {
        for (const QJsonValue& v : data.toArray()) {
            if (!v.isObject()) continue;
            const QString scanPath = ApiCallHelpers::queryText(v.toObject().value(QStringLiteral("scanPath")));
            if (scanPath == path || stripTrailingSlashes(scanPath) == stripTrailingSlashes(path)) return v.toObject();
        }
    }
    return std::nullopt;
}

ScanProgressReply ScanProgressReply::of(QJsonObject entry, const QString& path) {
    if (!entry.contains(u"scanProgress")) {
        if (entry.contains(u"scan_progress")) entry.insert(QStringLiteral("scanProgress"), entry.value(u"scan_progress"));
        else if (entry.contains(u"progress")) entry.insert(QStringLiteral("scanProgress"), entry.value(u"progress"));
    }
    entry.insert(QStringLiteral("scanPath"), path);
    const QJsonValue progress = entry.value(u"scanProgress");
    return {std::move(entry), progress};
}

QCoro::Task<ApiResult<ScanProgressReply>> ScanApi::getScanProgress(QString path) {
    using Result = ApiResult<ScanProgressReply>;
    const std::optional<QString> ip = m_api.resolveTargetDeviceIp();
    if ((!ip || ip->isEmpty()) && m_api.baseUrl().trimmed().isEmpty()) {
        const QString noAddress = QStringLiteral("扫描进度查询无法获取设备IP地址");
        qCDebug(lcDeviceApi).noquote() << kApiServiceScanTag + noAddress;
        co_return Result::failure(ApiError::make(ApiError::Kind::EndpointUnavailable, noAddress));
    }
    ApiRequest request;
    request.path = scanSyncPath(m_api, QStringLiteral("/scan/progress"));
    request.query.set(QStringLiteral("path"), path);
    const ApiReply reply = co_await m_api.send(request);
    const ApiResult<QJsonValue> body = m_api.handleResponse(request, reply);
    if (!body.ok()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceScanTag + QStringLiteral("扫描进度查询失败: ") + ApiService::errorText(body.error);
        co_return Result::failure(body.error);
    }
    const ApiResult<QJsonObject> object = ApiFamilyResults::objectOf(*body, QStringLiteral("scan/progress"));
    if (!object.ok()) co_return Result::failure(object.error);
    if (std::optional<QJsonObject> progress = pickScanProgress(*object, path))
        co_return Result::success(ScanProgressReply::of(std::move(*progress), path));
    const QString unusable = QStringLiteral("扫描进度响应无可用数据: ") + ApiService::compactPreview(ApiCallHelpers::logText(*object));
    qCDebug(lcDeviceApi).noquote() << kApiServiceScanTag + unusable;
    co_return Result::failure(ApiFamilyResults::formatError(unusable));
}


QString ScanApi::scanSyncClientId() {
    const QString fresh = m_api.newScanCommandId();
    return m_settings.clientId ? m_settings.clientId(fresh) : fresh;
}

QCoro::Task<ApiResult<ScanFolderListResponse>> ScanApi::sendScanSyncV2Command(QString operation, QString path,
                                                                          std::optional<qint64> expectedGeneration,
                                                                          QString clientCommandId) {
    if (clientCommandId.isEmpty()) clientCommandId = m_api.newScanCommandId();
    OrderedJson body;
    body.set(QStringLiteral("operation"), operation)
        .set(QStringLiteral("path"), path)
        .set(QStringLiteral("clientId"), scanSyncClientId())
        .set(QStringLiteral("clientCommandId"), clientCommandId);
    if (expectedGeneration) body.set(QStringLiteral("expectedGeneration"), *expectedGeneration);

    ApiRequest request;
    request.method = "POST";
    request.path = scanSyncPath(m_api, QStringLiteral("/scan/v2/command"));
    request.body = body.toJson();
    request.contentType = "application/json; charset=UTF-8";
    request.sendTimeoutMs = 5'000;
    request.receiveTimeoutMs = 8'000;
    request.acceptStatusBelow = 600;
    const ApiReply reply = co_await m_api.send(request);
    if (!reply.ok()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceScanTag + QStringLiteral("扫描同步命令失败: ") + ApiService::errorText(reply.error);
        co_return ScanListResult::failure(reply.error);
    }
    const ApiResult<QJsonObject> object = ApiFamilyResults::objectOf(reply.json(), QStringLiteral("scan/v2/command"));
    if (!object.ok()) co_return ScanListResult::failure(object.error);
    qCDebug(lcDeviceApi).noquote() << kApiServiceScanTag + QStringLiteral("扫描同步命令响应: operation=") + operation +
                              QStringLiteral(", clientCommandId=") + clientCommandId +
                              QStringLiteral(", httpStatus=%1").arg(reply.status) + QStringLiteral(", code=") +
                              ApiCallHelpers::logText(object->value(QStringLiteral("code"))) +
                              QStringLiteral(", message=") +
                              ApiCallHelpers::logText(object->value(QStringLiteral("message")));
    co_return readScanFolderList(*object, QStringLiteral("扫描同步命令失败: "));
}
