#include "presentation/screens/storage/storage_browse_services.h"
#include "my_app.h"

StorageBrowseServices* StorageBrowseServices::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::storageBrowseServices);
}

QCoro::Task<ApiResult<FolderListResponse>> StorageBrowseServices::folderList(QString, QString) {
    co_return ApiResult<FolderListResponse>::failure(ApiError::make(ApiError::Kind::EndpointUnavailable, {}));
}

QCoro::Task<ServiceCapabilitiesProbeResult> StorageBrowseServices::serviceCapabilities() {
    co_return ServiceCapabilitiesProbeResult::failed();
}

QCoro::Task<Outcome<>> StorageBrowseServices::playFolderFrom(QString, QString) {
    co_return Outcome<>::failure(OutcomeKind::NotConnected);
}

QCoro::Task<Outcome<>> StorageBrowseServices::playFile(QString, QString) {
    co_return Outcome<>::failure(OutcomeKind::NotConnected);
}

QCoro::Task<Outcome<>> StorageBrowseServices::playNext(MusicModel, QString) {
    co_return Outcome<>::failure(OutcomeKind::NotConnected);
}
