#pragma once
#include "app_export.h"
#include "presentation/screens/library/scan_sources_services.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <memory>
#include <qqmlregistration.h>

class ClockTimer;

// The library's scan-sources tab: the player's scan folders, the copy kept
// per serial shown first, each folder's live scan state, and the scan,
// remove and play commands. Progress is polled every 2 s only while a folder
// scans; the list is read again every 5 s only while the tab is selected and
// on top. Only the newest load lands, and its copy is kept under the serial
// it was asked for.
class APP_EXPORT ScanSourcesTabController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ScanSourcesServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(QString deviceSn READ deviceSn WRITE setDeviceSn NOTIFY deviceSnChanged)
    Q_PROPERTY(int refreshCounter READ refreshCounter WRITE setRefreshCounter NOTIFY refreshCounterChanged)
    // The count the library page last heard; null until one was reported.
    Q_PROPERTY(QVariant knownSourceCount READ knownSourceCount WRITE setKnownSourceCount NOTIFY knownSourceCountChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(ContentState contentState READ contentState NOTIFY stateChanged)
    // Per folder as its card shows it: folderName, folderPath, folderScanStatus,
    // songCount, progress (0 hides the strip), scanning, invalid.
    Q_PROPERTY(QVariantList folders READ folders NOTIFY stateChanged)

public:
    enum class ContentState { Loading, Error, Empty, List };
    Q_ENUM(ContentState)
    static constexpr qint64 kPollMs = 2'000;
    static constexpr qint64 kReconcileMs = 5'000;
    static constexpr qint64 kRecentScanMs = 15'000;

    // Trimmed, without trailing slashes; "/" stays.
    static QString normalizePath(const QString& path);
    static bool isScanningStatus(const QString& status);
    static bool isInvalidStatus(const QString& status);
    // The status a folder shows for a scan phase; `current` where the phase says nothing.
    static QString statusForPhase(ScanTaskPhase phase, const QString& current);
    // Whether a failed command was turned down or could not be sent (its own
    // text), rather than broke off on the way (the text with the error).
    static bool commandRefused(OutcomeKind kind);

    explicit ScanSourcesTabController(QObject* parent = nullptr);
    ~ScanSourcesTabController() override;

    ScanSourcesServices* services() const { return m_services; }
    void setServices(ScanSourcesServices* services);
    QString deviceSn() const { return m_deviceSn; }
    void setDeviceSn(const QString& sn);
    int refreshCounter() const { return m_refreshCounter; }
    void setRefreshCounter(int counter);
    QVariant knownSourceCount() const { return m_knownSourceCount; }
    void setKnownSourceCount(const QVariant& count);
    bool active() const { return m_active; }
    void setActive(bool active);
    ContentState contentState() const;
    QVariantList folders() const;
    const QList<ScanFolderModel>& rows() const { return m_folders; }
    bool isPolling() const;

    Q_INVOKABLE void start();
    // Pull to refresh, retry, and after a folder was added: reads the list and
    // tells the library page to reload its tabs.
    Q_INVOKABLE void refresh();
    // "scan", "play_all" or "delete" for the folder at `path`.
    Q_INVOKABLE void chooseOption(const QString& key, const QString& path);
    // "open" when the folder's songs may open, else the toast's catalogue key.
    Q_INVOKABLE QString tapResult(const QString& path) const;
    // What the add-folder screen closed with: a folder record reloads.
    Q_INVOKABLE void folderAdded(const QVariant& result);

signals:
    void servicesChanged();
    void deviceSnChanged();
    void refreshCounterChanged();
    void knownSourceCountChanged();
    void activeChanged();
    void stateChanged();
    void sourceCountChanged(int count);
    // The library page clears its selection and raises its reload counter by one.
    void refreshAllRequested();
    // A snack bar: a catalogue key with its argument, green unless `error`.
    void snackRequested(const QString& key, const QString& argument, bool error);

private:
    QCoro::Task<> load(bool silent);
    QCoro::Task<> runRefresh();
    QCoro::Task<> reconcileOnce();
    QCoro::Task<> pollOnce();
    QCoro::Task<> runRescan(ScanFolderModel folder);
    QCoro::Task<> runPlay(ScanFolderModel folder);
    QCoro::Task<> runRemove(ScanFolderModel folder);
    QList<ScanFolderModel> merged(const QList<ScanFolderModel>& listed) const;
    QVariantMap shown(const ScanFolderModel& row) const;
    bool recentScan(const QString& path) const;
    bool shouldPoll(const ScanFolderModel& row) const;
    QStringList pollPaths() const;
    void updatePolling();
    void setFolders(const QList<ScanFolderModel>& folders);
    void upsertStatus(const QString& path, const QString& status, const QVariant& file, const QVariant& count);
    void onProgress(const QString& path, int percent, const QVariant& file, const QVariant& count);
    std::optional<ScanFolderModel> folderAt(const QString& path) const;

    QPointer<ScanSourcesServices> m_services;
    QString m_deviceSn;
    int m_refreshCounter = 0;
    std::optional<int> m_expectedCounter;
    QVariant m_knownSourceCount;
    bool m_active = false;
    bool m_started = false;
    QList<ScanFolderModel> m_folders;
    bool m_loading = false;
    bool m_loadFailed = false;
    bool m_refreshing = false;
    bool m_reconciling = false;
    bool m_polling = false;
    quint64 m_generation = 0;
    QString m_activeScanPath;
    std::optional<qint64> m_activeScanStartedMs;
    std::unique_ptr<ClockTimer> m_pollTimer;
    std::unique_ptr<ClockTimer> m_reconcileTimer;
};
