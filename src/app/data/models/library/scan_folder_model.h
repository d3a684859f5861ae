#pragma once
#include "app_export.h"
#include "data/models/library/scan_progress_snapshot.h"

// One scan folder on the device, as listed by the scan snapshot or the older
// folder list, and as the scan-folder tab caches it.
struct APP_EXPORT ScanFolderModel {
    QString folderName;
    QString folderPath;
    QString folderScanStatus;  // device free text: "Scanning", "Scanned", "Scan Failed", "Failed"
    qint64 songCount = 0;
    std::optional<qint64> folderId;
    std::optional<QString> sourcePath;
    std::optional<QString> scanSessionId;
    std::optional<QString> scanRequestId;
    std::optional<QString> syncEpoch;
    qint64 scanGeneration = 0;
    qint64 scanRevision = 0;
    std::optional<qint64> scanState;
    qint64 scanProgress = 0;  // 0..100
    bool scanTerminal = false;
    std::optional<QString> scanTerminalReason;

    // Fails only when a name, path or status key holds something other than text.
    static std::optional<ScanFolderModel> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    // Absent optional fields are left out.
    QJsonObject toJson() const;

    struct Changes {
        std::optional<qint64> folderId, scanGeneration, scanProgress;
        std::optional<QString> scanRequestId;
        std::optional<qint64> scanRevision;
        std::optional<QString> scanSessionId;
        std::optional<qint64> scanState;
        std::optional<bool> scanTerminal;
        std::optional<QString> scanTerminalReason;
        std::optional<qint64> songCount;
        std::optional<QString> syncEpoch;
    };
    // Name and paths are always kept; unset changes keep the current value.
    ScanFolderModel copyWith(const QString& newFolderScanStatus, const Changes& c = {}) const;

    ScanProgressSnapshot progressSnapshot() const;
    // "ScanFolderModel(folderName: …, folderPath: …, scanStatus: …, songCount: …)".
    QString toString() const;

    bool operator==(const ScanFolderModel&) const = default;
};
