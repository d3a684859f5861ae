#pragma once
#include "app_export.h"
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

class ApiService;
class CoversApi;
class Clock;
class DatabaseHelper;
class PathProviderPlugin;

// The shared course of the cover and the artist-photo synchronisation: find
// the image folder, look for work, then fetch it from the device in small
// batches with a pause between them, at most one run at a time. A run ends
// after its current batch once stopSync() is called, and answers that arrive
// after the device changed are not written.
class APP_EXPORT MediaFileSyncService : public QObject {
    Q_OBJECT
public:
    struct Dependencies {
        ApiService* api = nullptr;
        CoversApi* covers = nullptr;  // the cover and singer-photo requests
        DatabaseHelper* database = nullptr;
        Clock& clock;
        QString storageBase;         // empty: the platform's (external storage, else documents)
        const PathProviderPlugin* paths = nullptr;  // the platform's folders; null: none
    };

    // Completes once the service has decided whether to start; the run goes
    // on in the background.
    QCoro::Task<> startSync(QString serial);
    void stopSync();

    const Dependencies& dependencies() const { return m_deps; }
    bool isSyncing() const { return m_syncing; }
    std::optional<QString> serial() const { return m_serial; }
    // Absolute path of the image folder; unset until resolved.
    std::optional<QString> folder() const { return m_folder; }

protected:
    // The texts and limits that tell the twins apart.
    struct Profile {
        QString folderName;  // "/covers"
        QString folderFailure, folderCreated;
        QString alreadyRunning, foundWork, noWork, checkFailure;
        QString runStart, runStartSuffix, nothingToDo, limitPrefix, limitSuffix, batchSuffix, completed;
        QString runFailure, stopped;
        int limit = 0;
        int batchSize = 0;
    };
    static constexpr qint64 kBatchPauseMs = 300;

    MediaFileSyncService(Dependencies deps, Profile profile, QObject* parent);

    // Collects the work of the current serial; none when it could not be read.
    virtual std::optional<int> collectWork() = 0;
    // Handles work items [from, to) of the last collection.
    virtual QCoro::Task<> processBatch(int from, int to) = 0;
    virtual void onCompleted() {}

    // True while the device the run started on is still the current one;
    // checked after every device answer before anything is written.
    bool sameDeviceAsRunStart() const;

    Dependencies m_deps;

private:
    void resolveFolder();
    QCoro::Task<> run(quint64 generation);
    bool isCurrentRun(quint64 generation) const { return m_syncing && generation == m_runGeneration; }

    Profile m_profile;
    bool m_syncing = false;
    std::optional<QString> m_serial;
    std::optional<QString> m_folder;
    quint64 m_runGeneration = 0;
    quint64 m_runEndpointGeneration = 0;
};
