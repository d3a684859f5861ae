#pragma once
#include "data/services/library_batch/local_library_batch_task.h"

// A whole-library task that the device carries out. Its request is stored
// per device serial so that after a restart the same "clientCommandId" is
// resent rather than a second task created.
class APP_EXPORT DeviceLocalLibraryBatchTask : public LocalLibraryBatchTask {
public:
    static constexpr qint64 kMaxRequestBytes = 131'072;
    static constexpr qint64 kPollIntervalMs = 1'000;
    static QString storageKey(const QString& serial) { return QStringLiteral("libraryAllTask:sn:") + serial; }

    explicit DeviceLocalLibraryBatchTask(Options options, std::optional<QJsonObject> restoredRequest = {},
                                         bool submitted = false);

    // The stored task of the current device, or none; `error` tells when
    // the stored entry cannot be read.
    static std::unique_ptr<DeviceLocalLibraryBatchTask> restore(Options options, QString* error = nullptr);

    QCoro::Task<> run(Progress progress) override;
    QCoro::Task<> refreshStatus();
    // A failure when the task cannot be retried or the device changed.
    QCoro::Task<std::optional<Failure>> retryFailedItems(Progress progress);
    void discardTerminal();
    // A failure unless the device no longer knows the task.
    std::optional<Failure> endTracking();

    QString taskId() const;
    bool complete() const override;
    bool outcomeUnknown() const override;
    QList<MusicModel> succeeded() const override;
    bool isInProgress() const;
    bool canDiscard() const;
    bool canRetryFailedItems() const;
    bool canEndTracking() const;
    bool isForCurrentDevice() const;
    bool isSubmitted() const { return m_submitted; }
    bool isMissing() const { return m_missing; }
    std::optional<LocalLibraryAllTaskStatus> status() const { return m_status; }

private:
    QString deviceSnNow() const;
    std::optional<Failure> check() const;
    std::optional<Failure> accept(const ApiResult<LocalLibraryAllTaskStatus>& result, bool submission = false);
    QByteArray requestText() const;
    std::optional<Failure> buildRequest();
    void persist();
    void forget();
    QCoro::Task<std::optional<Failure>> runSteps(Progress progress);
    QCoro::Task<std::optional<Failure>> queryStatus();

    QString m_identity;
    QString m_serial;
    bool m_restored = false;
    std::optional<QJsonObject> m_request;
    QByteArray m_requestText;
    std::optional<LocalLibraryAllTaskStatus> m_status;
    bool m_submitted = false;
    bool m_running = false;
    bool m_outcomePending = false;
    bool m_rejected = false;
    bool m_queryFailed = false;
    bool m_missing = false;
};
