/*
 * Lists the player's storage volumes for the hub page and guards the cards that need a usable
 * player. load() takes a new generation and runs loadVolumes(), whose outcomes reach the page
 * through setVolumes() unless a later load has replaced it. The favourites card goes another way:
 * openFavorites() checks the connection, then probeFavorites() asks for the capabilities and ends
 * in a request to open the page or in a toast.
 */
#include "presentation/screens/storage/file_storage_list_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "domain/library/storage_display_name_utils.h"

FileStorageListController::FileStorageListController(QObject* parent) : QObject(parent) {}

// A listing still out finds its generation gone.
FileStorageListController::~FileStorageListController() { ++m_generation; }

void FileStorageListController::setServices(StorageBrowseServices* services) {
    if (m_services == services) return;
    m_services = services;
    emit servicesChanged();
}

// The generation is advanced before the services are looked at, so a load that finds no usable
// player still makes an earlier listing stale.
void FileStorageListController::load() { Async::startDetached(loadVolumes(++m_generation), "storage volumes"); }

QCoro::Task<> FileStorageListController::loadVolumes(quint64 generation) {
    const QPointer<FileStorageListController> self(this);
    const QPointer<StorageBrowseServices> services(m_services);
    // Without a usable player the page gets an empty list at once and stops loading.
    if (!services || !services->isPrimaryControlAvailable()) {
        setVolumes({});
        co_return;
    }
    const ApiResult<FolderListResponse> reply = co_await services->folderList(QStringLiteral("local"), {});
    if (!self || generation != m_generation) co_return;
    QVariantList volumes;
    if (reply.ok() && reply->isSuccess) {
        for (const FolderItem& folder : reply->folders) {
            // Both sizes are needed: "12 GB" and "64 GB" give "12 GB / 64 GB", while a missing one
            // leaves the subtitle empty.
            const bool sized = folder.availableString && folder.totalString;
            volumes.append(QVariantMap{
                {"name", folder.name},
                {"path", folder.path},
                {"internal", StorageDisplayNameUtils::isInternalSharedStorage(folder.name, folder.path)},
                {"subtitle", sized ? *folder.availableString + QStringLiteral(" / ") + *folder.totalString : QString()},
            });
        }
    } else {
        // A failure is only logged; the list stays empty and is still handed to setVolumes(),
        // which ends the loading state.
        qCDebug(lcUi).noquote() << QStringLiteral("[FileStorage] Error loading folder list: ") +
                                       (reply.ok() ? reply->message : reply.error.message);
    }
    setVolumes(volumes);
}

// One signal covers both properties. m_loading is not raised again by a later load, so a refresh
// keeps the old volumes on show until its reply is applied.
void FileStorageListController::setVolumes(QVariantList volumes) {
    m_loading = false;
    m_volumes = std::move(volumes);
    emit volumesChanged();
}

bool FileStorageListController::checkConnected() {
    if (m_services && m_services->isPrimaryControlAvailable()) return true;
    emit toastRequested(QStringLiteral("pleaseConnectDeviceFirst"));
    return false;
}

void FileStorageListController::openFavorites() {
    if (!checkConnected()) return;
    Async::startDetached(probeFavorites(), "file favourites probe");
}

QCoro::Task<> FileStorageListController::probeFavorites() {
    const QPointer<FileStorageListController> self(this);
    const QPointer<StorageBrowseServices> services(m_services);
    if (!services) co_return;
    const ServiceCapabilitiesProbeResult probe = co_await services->serviceCapabilities();
    if (!self) co_return;
    switch (probe.status) {
    case ServiceCapabilitiesProbeStatus::available:
        // A probe can succeed and still lack favourites support; that case falls through and shows
        // the same toast as an unsupported probe.
        if (probe.capabilities && probe.capabilities->supportsHttpFileFavoritesV1()) {
            emit favoritesRequested();
            co_return;
        }
        [[fallthrough]];
    case ServiceCapabilitiesProbeStatus::unsupported:
        emit toastRequested(QStringLiteral("fileFavoritesBrowseUnsupported"));
        co_return;
    // A failed probe says nothing about what the player can do, so it has its own message.
    case ServiceCapabilitiesProbeStatus::failed:
        emit toastRequested(QStringLiteral("fileFavoritesCapabilityCheckFailed"));
        co_return;
    }
}
#include "moc_file_storage_list_controller.cpp"
