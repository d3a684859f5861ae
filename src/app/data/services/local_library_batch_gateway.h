#pragma once
#include "api_result.h"
#include "app_export.h"
#include "music_model.h"
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// The values a library batch exchanges with the device, and the gateway the
// batch tasks reach the device through (faked in tests).

enum class LocalLibraryBatchAction { favorite, createPlaylist, assignPlaylist, removeFromLibrary, deleteFiles };

namespace LocalLibraryBatchActions {
APP_EXPORT QString requestValue(LocalLibraryBatchAction action);
APP_EXPORT std::optional<LocalLibraryBatchAction> fromRequestValue(const QString& value);
APP_EXPORT QString name(LocalLibraryBatchAction action);
// A random version-4 UUID from the secure generator, lower-case hex.
APP_EXPORT QString newCommandId();
// What the device is told about one song: path without its track suffix,
// the resolved track number and the segment offsets.
APP_EXPORT QJsonObject trackReference(const MusicModel& song);
}  // namespace LocalLibraryBatchActions

// What the user selected on the library page: either explicit keys, or all
// songs except some; `songs` is the ordered list the page had loaded.
struct APP_EXPORT LibrarySelectionSnapshot {
    bool allExcept = false;
    QSet<QString> selectedKeys;
    QSet<QString> excludedKeys;
    bool hasMore = false;
    QList<MusicModel> songs;

    bool includes(const MusicModel& song) const {
        const QString key = song.playbackIdentity();
        return allExcept ? !excludedKeys.contains(key) : selectedKeys.contains(key);
    }
};

// One batch sent song by song.
struct APP_EXPORT LibraryBatchSubmission {
    QString action;
    QString clientCommandId;
    std::optional<qint64> playlistId;
    std::optional<qint64> expectedRevision;
    QString operationId;
    QString playlistName;
    QList<MusicModel> tracks;

    QByteArray toJsonText() const;
};

struct APP_EXPORT LibraryBatchReceipt {
    struct Outcome {
        int index = -1;
        bool success = false;
        QString reason;
        bool outcomeUnknown = false;
    };
    int code = 0;
    bool outcomeUnknown = false;
    QString reason;
    std::optional<qint64> playlistId;
    qint64 revisionAfter = 0;
    QList<Outcome> outcomes;

    bool accepted() const { return code == 1 || code == 200; }
    static LibraryBatchReceipt fromJson(const QJsonObject& json);
};

// The device's view of a whole-library task.
struct APP_EXPORT LibraryAllTaskStatus {
    bool accepted = false;
    QString taskId;
    QString state;
    QString reason;
    bool outcomeUnknown = false;
    qint64 succeeded = 0;
    qint64 total = 0;
    std::optional<qint64> playlistId;

    bool isTerminal() const { return state == u"succeeded" || state == u"failed" || state == u"partial"; }
    static LibraryAllTaskStatus fromJson(const QJsonObject& json);
};

class APP_EXPORT LocalLibraryBatchGateway {
public:
    virtual ~LocalLibraryBatchGateway() = default;
    // Endpoint generation + "|" + base URL of the current device.
    virtual QString deviceIdentity() const = 0;
    // Trimmed, upper case; empty without a device.
    virtual QString deviceSn() const = 0;
    virtual QCoro::Task<ApiResult<LibraryBatchReceipt>> submit(LibraryBatchSubmission request) = 0;
    virtual QCoro::Task<ApiResult<QList<MusicModel>>> loadPage(int page, QString sortType, QString format) = 0;
    // `requestText` is the ordered JSON of the task request.
    virtual QCoro::Task<ApiResult<LibraryAllTaskStatus>> createAllTask(QByteArray requestText) = 0;
    virtual QCoro::Task<ApiResult<LibraryAllTaskStatus>> getAllTask(QString taskId) = 0;
    virtual QCoro::Task<ApiResult<LibraryAllTaskStatus>> retryAllTask(QString taskId) = 0;
};
