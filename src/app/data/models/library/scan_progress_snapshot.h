#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

enum class ScanTaskPhase { idle, preparing, scanning, stopping, completed, failed, interrupted, invalid, deleted };

// One scan progress report for one folder. Reports arrive out of order and
// duplicated (WebSocket pushes, HTTP polls, snapshots); reduce() decides
// which one to keep.
struct APP_EXPORT ScanProgressSnapshot {
    std::optional<qint64> folderId;
    QString path;
    std::optional<QString> scanFile;
    std::optional<QString> sessionId;
    std::optional<QString> requestId;
    std::optional<QString> syncEpoch;
    qint64 generation = 0;
    qint64 revision = 0;
    std::optional<qint64> state;  // 0 scanning .. 6 preparing
    qint64 progress = 0;          // 0..100
    qint64 songCount = 0;         // 0..2^31, kept in 64 bits
    bool terminal = false;
    std::optional<QString> message;

    // Never fails.
    static ScanProgressSnapshot fromMap(const QJsonObject& json);
    ScanProgressSnapshot copyWith(const QString& newPath) const;

    ScanTaskPhase phase() const;
    bool isTerminal() const;
    bool isInProgress() const;
    bool hasV2Ordering() const;
    bool hasReliableOrdering() const;

    // The snapshot to keep for the folder, or none: ignore `incoming`.
    static std::optional<ScanProgressSnapshot> reduce(const std::optional<ScanProgressSnapshot>& current,
                                                      const ScanProgressSnapshot& incoming);
    // Trimmed, trailing "/" dropped; a lone "/" stays.
    static QString normalizePath(const QString& path);

    // Shared with the folder record: rounded numbers, integer text.
    static std::optional<qint64> readModelInt(const QJsonValue& v);
    static bool readModelBool(const QJsonValue& v);

    bool operator==(const ScanProgressSnapshot&) const = default;
};
