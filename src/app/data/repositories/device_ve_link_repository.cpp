/*
 * Turns the storage browser's calls into StorageApi requests. Browsing and playing hand the
 * endpoint's answer straight back, while the storage list is filtered before it is returned.
 */
#include "data/repositories/device_ve_link_repository.h"
#include "data/services/device_api/storage_api.h"

DeviceVeLinkRepository::DeviceVeLinkRepository(StorageApi& api) : m_api(api) {}

QCoro::Task<ApiResult<QList<VeLinkStorage>>> DeviceVeLinkRepository::storages() {
    using Result = ApiResult<QList<VeLinkStorage>>;
    const ApiResult<QList<VeLinkStorage>> all = co_await m_api.getVeLinkStorages();
    if (!all.ok()) co_return Result::failure(all.error);
    // The filter copies into a new list, so an empty result is still a success: the device
    // answered but had no storage of a shown kind.
    QList<VeLinkStorage> shown;
    for (const VeLinkStorage& storage : *all)
        if (storage.isShownKind()) shown.append(storage);
    co_return Result::success(shown);
}

QCoro::Task<ApiResult<VeLinkDirectory>> DeviceVeLinkRepository::browse(QString storageId, QString path, int page,
                                                                       bool refresh) {
    StrictUrlQuery parameters;
    parameters.set(QStringLiteral("storageId"), storageId);
    parameters.set(QStringLiteral("path"), path);
    parameters.set(QStringLiteral("page"), QString::number(page));
    parameters.set(QStringLiteral("refresh"), refresh ? QStringLiteral("true") : QStringLiteral("false"));
    co_return co_await m_api.browseVeLink(std::move(parameters));
}

QCoro::Task<ApiDone> DeviceVeLinkRepository::play(QString storageId, QString path) {
    // The endpoint takes the path first and the storage id second, the reverse of this method.
    // Both are strings, so the compiler would not notice a swap.
    co_return co_await m_api.playVeLinkMusic(path, storageId);
}
