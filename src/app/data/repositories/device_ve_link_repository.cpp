#include "data/repositories/device_ve_link_repository.h"
#include "data/services/device_api/storage_api.h"
#include "core/json/json_reader.h"
#include <QJsonArray>

namespace {
ApiError veLinkFormatError(const QString& error) { return ApiError::make(ApiError::Kind::Format, error); }
}  // namespace

DeviceVeLinkRepository::DeviceVeLinkRepository(StorageApi& api) : m_api(api) {}

QCoro::Task<ApiResult<QList<VeLinkStorage>>> DeviceVeLinkRepository::storages() {
    using Result = ApiResult<QList<VeLinkStorage>>;
    const ApiResult<QJsonObject> reply = co_await m_api.getVeLinkData(QStringLiteral("storages"));
    if (!reply.ok()) co_return Result::failure(reply.error);
    const QJsonValue list = reply->value(QStringLiteral("storages"));
    if (!list.isArray())
        co_return Result::failure(ApiError::make(ApiError::Kind::Format, QStringLiteral("\"storages\" is not a list")));
    QList<VeLinkStorage> shown;
    for (const QJsonValue& entry : list.toArray()) {
        if (!entry.isObject()) co_return Result::failure(veLinkFormatError(QStringLiteral("a storage is not an object")));
        QString error;
        const std::optional<VeLinkStorage> storage = VeLinkStorage::tryFromJson(entry.toObject(), &error);
        if (!storage) co_return Result::failure(veLinkFormatError(error));
        if (storage->isShownKind()) shown.append(*storage);
    }
    co_return Result::success(shown);
}

QCoro::Task<ApiResult<VeLinkDirectory>> DeviceVeLinkRepository::browse(QString storageId, QString path, int page,
                                                                       bool refresh) {
    using Result = ApiResult<VeLinkDirectory>;
    StrictUrlQuery parameters;
    parameters.set(QStringLiteral("storageId"), storageId);
    parameters.set(QStringLiteral("path"), path);
    parameters.set(QStringLiteral("page"), QString::number(page));
    parameters.set(QStringLiteral("refresh"), refresh ? QStringLiteral("true") : QStringLiteral("false"));
    const ApiResult<QJsonObject> reply = co_await m_api.getVeLinkData(QStringLiteral("browse"), parameters);
    if (!reply.ok()) co_return Result::failure(reply.error);
    QString error;
    std::optional<VeLinkDirectory> directory = VeLinkDirectory::tryFromJson(*reply, &error);
    if (!directory) co_return Result::failure(veLinkFormatError(error));
    co_return Result::success(std::move(*directory));
}

QCoro::Task<ApiDone> DeviceVeLinkRepository::play(QString storageId, QString path) {
    co_return co_await m_api.playVeLinkMusic(path, storageId);
}
