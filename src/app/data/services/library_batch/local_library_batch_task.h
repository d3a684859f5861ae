#pragma once
#include "app_export.h"
#include "data/services/library_batch/local_library_batch_gateway.h"
#include <QCoroTask>
#include <functional>
#include <memory>

class Clock;
class PreferencesPlugin;

// A batch action over songs of the current device's library. The factory
// picks the kind: the device does an all-except selection itself; an
// explicit selection is sent by the app in bounded batches.
class APP_EXPORT LocalLibraryBatchTask {
public:
    using Progress = std::function<void(qint64 succeeded, qint64 total)>;

    struct Options {
        LocalLibraryBatchAction action = LocalLibraryBatchAction::favorite;
        std::optional<qint64> expectedRevision;
        QString format;
        LocalLibraryBatchGateway* gateway = nullptr;
        std::function<bool()> isActive;
        std::optional<qint64> playlistId;
        QString playlistName;
        LocalLibrarySelectionSnapshot selection;
        QString sortType;
        PreferencesPlugin* preferences = nullptr;  // whole-library tasks only
        Clock* clock = nullptr;  // required, like the gateway: the page's clock, which the root hands it
    };

    // Why a step stopped the task; `text` holds the code.
    struct Failure {
        QString text;
    };

    static std::unique_ptr<LocalLibraryBatchTask> create(Options options);
    // The page's sort choice as the device's sort key; empty for none.
    static QString sortTypeFor(const QString& pageSort);

    virtual ~LocalLibraryBatchTask() = default;
    virtual QCoro::Task<> run(Progress progress) = 0;
    virtual bool complete() const = 0;
    virtual QList<MusicModel> succeeded() const = 0;
    virtual bool outcomeUnknown() const = 0;
    LocalLibraryBatchAction action() const { return m_options.action; }
    const LocalLibrarySelectionSnapshot& selection() const { return m_options.selection; }
    QString lastReason() const { return m_lastReason; }
    QString playlistName() const { return m_options.playlistName; }

protected:
    explicit LocalLibraryBatchTask(Options options);
    bool isActive() const { return !m_options.isActive || m_options.isActive(); }

    Options m_options;
    QString m_lastReason;
};
