#pragma once
#include "data/services/device_api/api_result.h"
#include "data/models/library/local_album_action.h"
#include "data/models/library/local_collection_scope.h"
#include "data/models/library/local_library_action_result.h"
#include "app_export.h"
#include <QCoroTask>
#include <QByteArray>
#include <functional>
#include <optional>

class ApiService;

// Library song actions, batches, tasks and collection actions.
class APP_EXPORT LibraryActionsApi {
public:
    explicit LibraryActionsApi(ApiService& api);

    struct LocalAlbumActionRequest {
        LocalCollectionScope scope = LocalCollectionScope::album;
        QString value;  // the collection's group identity
        LocalAlbumAction action = LocalAlbumAction::favorite;
        QString clientCommandId;  // a fresh one when empty
        std::optional<bool> expected;
        std::optional<bool> desired;
        std::optional<qint64> sourceRevision;
        std::optional<qint64> playlistId;
        std::optional<qint64> expectedRevision;
    };
    // Library song actions never fail: the result carries the reason. The
    // batch, task and collection requests are fenced to the current device and
    // fail with the fence's errors, their format errors ("Invalid batch
    // response", ...) and the transport errors their status tables leave out.
    QCoro::Task<LocalLibraryActionResult> removeLocalLibrarySong(struct MusicModel song, QString clientCommandId = {},
                                                                 bool confirmContainerDeletion = false,
                                                                 bool deletePhysicalFile = false);
    QCoro::Task<LocalLibraryActionResult> playLocalLibrarySongNext(struct MusicModel song);
    QCoro::Task<LocalLibraryActionResult> sendLocalLibraryAction(QString path, struct MusicModel song,
                                                                 QString clientCommandId, bool confirmContainerDeletion,
                                                                 bool deletePhysicalFile);
    // `requestJson`: the batch request's ordered JSON text.
    QCoro::Task<ApiResult<struct LocalLibraryBatchResponse>> submitLocalLibraryBatch(QByteArray requestJson);
    // "create" (the ordered `payload` as body), "get" or "retry" (by `taskId`).
    QCoro::Task<ApiResult<struct LocalLibraryAllTaskStatus>> localLibraryAllTask(QString operation,
                                                                                 QByteArray payload = {},
                                                                                 QString taskId = {});
    // Without payload a read of the collection state, with one an action.
    QCoro::Task<ApiResult<struct LocalAlbumActionResult>> localAlbumRequest(LocalCollectionScope scope, QString value,
                                                                            std::optional<QByteArray> payload = {});
    QCoro::Task<ApiResult<struct LocalAlbumActionResult>> applyLocalAlbum(LocalAlbumActionRequest request);

private:
    ApiService& m_api;
};
