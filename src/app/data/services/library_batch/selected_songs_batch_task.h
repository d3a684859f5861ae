#pragma once
#include "data/services/library_batch/local_library_batch_task.h"
#include <QHash>

// Sends an explicit selection to the device in bounded batches and keeps
// track of which songs are done, so a later run only sends what is left and
// a request whose outcome is unknown is resent unchanged first.
class APP_EXPORT SelectedSongsBatchTask : public LocalLibraryBatchTask {
public:
    static constexpr int kMaxBatchSongs = 40;
    static constexpr qint64 kMaxBatchBytes = 24'576;
    static constexpr int kPageSize = 200;

    explicit SelectedSongsBatchTask(Options options);

    QCoro::Task<> run(Progress progress) override;
    bool complete() const override;
    bool outcomeUnknown() const override { return m_pending.has_value(); }
    QList<MusicModel> succeeded() const override;
    QList<MusicModel> remaining() const;
    qint64 total() const;
    std::optional<qint64> playlistId() const { return m_options.playlistId; }

private:
    std::optional<Failure> checkDevice() const;
    QCoro::Task<std::optional<Failure>> resolveSelection();
    QCoro::Task<std::optional<Failure>> runSteps(const Progress& progress);
    LocalLibraryBatchRequest makeBatchRequest(const QList<MusicModel>& batch) const;
    QList<MusicModel> fillBatch(const QSet<QString>& handled) const;
    void report(const Progress& progress) const;

    QString m_identity;
    QList<QString> m_order;  // resolved keys, in order
    QHash<QString, MusicModel> m_resolved;
    bool m_isResolved = false;
    QString m_operationId;
    QSet<QString> m_succeededKeys;
    bool m_running = false;
    std::optional<LocalLibraryBatchRequest> m_pending;
};
