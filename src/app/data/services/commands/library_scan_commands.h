#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/models/library/scan_command_result.h"
#include "data/models/library/scan_folder_list_response.h"
#include "data/models/library/scan_progress_snapshot.h"
#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

class ClockTimer;
class DeviceCommandTransport;

// Scan folders on the player: start, rescan and remove them, and keep per
// folder the latest trustworthy progress. Legacy progress values are ordered
// only by arrival; snapshots carry sessions, revisions, generations and a
// sync epoch, and decide by those. A cleared or deleted folder leaves a
// tombstone so a late message of its old scan cannot bring it back.
class APP_EXPORT LibraryScanCommands : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kEmptyScanHoldMs = 800;
    static constexpr qint64 kCompletedRegressionWindowMs = 2'000;

    explicit LibraryScanCommands(DeviceCommandTransport& transport, QObject* parent = nullptr);
    ~LibraryScanCommands() override;

    bool supportsScanSyncV2() const;

    void beginScanProgressSession(const QString& path);
    void confirmScanProgressSession(const QString& path);
    void cancelScanProgressSession(const QString& path);
    // Over HTTP only, despite the names.
    QCoro::Task<Outcome<>> scanFolderViaWebSocket(QString path, bool isNewFolder = false);
    QCoro::Task<ScanCommandResult> scanFolderWithResult(bool isNewFolder, QString path);
    QCoro::Task<Outcome<>> scanDelFolderViaWebSocket(QString path);
    void clearScanProgress(const QString& path);

    // Concurrent callers share one request. A request that timed out or lost
    // its link fails with that kind; a reply that says it failed is a value.
    QCoro::Task<Outcome<ScanFolderListResponse>> getScanFolderListV2();
    QCoro::Task<Outcome<>> requestScanProgressViaHttp(QString path);
    void reconcileScanFolderPaths(const QStringList& listedPaths);
    void reconcilePendingScanState(const QString& path, bool stillScanning);

    int getScanProgress(const QString& path) const;
    std::optional<qint64> getScanNumberOrNull(const QString& path) const;
    std::optional<ScanProgressSnapshot> getScanSnapshot(const QString& path) const;
    bool isScanCommandPending(const QString& path) const;
    bool isScanInProgress(const QString& path) const;
    bool isScanCompleted(const QString& path) const { return m_completedScanPaths.contains(normalize(path)); }

    // A message of the dispatcher or an HTTP poll.
    void handleScanProgressUpdate(const QJsonObject& message);

    static QString resolveNetworkScanPath(const QString& folderPath, const QString& shareRootPath,
                                          const QString& explicitScanPath, const QString& serverHost,
                                          const QString& serverType);

signals:
    void changed();
    // Percent, current file (null when none) and song count (null when none).
    void scanProgress(const QString& path, int percent, const QVariant& file, const QVariant& songCount);

private:
    struct PendingScanGeneration {
        QString clientGenerationId;
        std::optional<QString> baselineSessionId;
        qint64 baselineRevision = 0;
        std::optional<QString> baselineSyncEpoch;
        qint64 baselineGeneration = 0;
        bool confirmed = false;
        bool listedAsScanning = false;
    };
    struct ScanGenerationTombstone {
        std::optional<QString> sessionId;
        qint64 revision = 0;
        std::optional<QString> syncEpoch;
        qint64 generation = 0;
        bool baselineUnknown = false;
    };
    struct FolderListRun;

    static QString normalize(const QString& path) { return ScanProgressSnapshot::normalizePath(path); }
    QCoro::Task<ScanCommandResult> sendScanSyncV2Command(std::optional<qint64> expectedGeneration, QString operation,
                                                         QString path, QString clientCommandId);
    bool applyOrderedScanSnapshot(ScanProgressSnapshot snapshot, bool notify = true, bool emitCallback = true);
    void applyScanProgressUpdate(const QString& path, int percent, const std::optional<QString>& file,
                                 std::optional<qint64> count);
    void applyScanSyncV2Response(const ScanFolderListResponse& response);
    void scheduleEmptyScanCompletion(const QString& path, const std::optional<QString>& file);
    void cancelPendingScanCompletion(const QString& path);
    void clearScanProgressInternal(const QString& path);
    void clearAllScanProgressInternal();
    void startFolderListRefresh();

    DeviceCommandTransport& m_transport;
    QHash<QString, int> m_scanProgressByPath;
    QSet<QString> m_completedScanPaths;
    QHash<QString, qint64> m_scanNumberByPath;
    QHash<QString, ScanProgressSnapshot> m_scanSnapshotByPath;
    std::optional<QString> m_scanSyncEpoch;
    qint64 m_scanSyncRevision = 0;
    std::shared_ptr<FolderListRun> m_scanFolderListV2Request;
    QHash<QString, PendingScanGeneration> m_pendingScanGenerations;
    QHash<QString, ScanGenerationTombstone> m_scanGenerationTombstones;
    qint64 m_lastScanGeneration = 0;
    QHash<QString, qint64> m_scanRequestedAt;
    QHash<QString, qint64> m_scanCompletedAt;
    QHash<QString, std::shared_ptr<ClockTimer>> m_pendingScanCompletionTimers;
};
