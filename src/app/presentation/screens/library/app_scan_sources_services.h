/*
 * Declares the adapter for the scan-sources tab, which combines folder lists from the device, a
 * cached copy of them and the live progress of scans. Scan calls take a folder path, and that path
 * is what ties a command to its progress, count and pending state. The cache is kept per serial,
 * while the browse and sort settings are shared by all devices.
 */
#pragma once
#include "app_export.h"
#include "presentation/screens/library/scan_sources_services.h"

class Clock;
class FolderApi;
class LibraryScanCommands;
class PlayCommands;
class PreferencesPlugin;
class ScanApi;

// The scan-sources tab's services over the root's scan client, scan and play
// commands, preference store and clock.
class APP_EXPORT AppScanSourcesServices final : public ScanSourcesServices {
    Q_OBJECT
public:
    // References copied into m_s; their owners must keep them alive for as long as this object
    // lives.
    struct Services {
        ScanApi& scanApi;
        FolderApi& folders;
        LibraryScanCommands& scan;
        PlayCommands& play;
        PreferencesPlugin& store;
        Clock& clock;
    };
    explicit AppScanSourcesServices(Services services, QObject* parent = nullptr);

    // "scan_folders_cache_<serial>", the bare name without a serial.
    static QString cacheKey(const QString& serial);

    bool isPrimaryControlAvailable() const override;
    bool supportsScanSyncV2() const override;
    QCoro::Task<Outcome<ScanFolderListResponse>> folderList() override;
    // Reads the local store without asking the device, so it can answer before folderList does,
    // though the rows may be out of date.
    QList<ScanFolderModel> cachedFolders(const QString& serial) const override;
    bool saveFolders(const QString& serial, const QList<ScanFolderModel>& folders) override;
    QCoro::Task<Outcome<>> rescan(QString path) override;
    QCoro::Task<Outcome<>> addFolder(QString path) override;
    QCoro::Task<Outcome<>> removeFolder(QString path) override;
    QCoro::Task<Outcome<>> playFolder(QString name, QString path) override;
    QCoro::Task<Outcome<>> requestProgress(QString path) override;
    QCoro::Task<Outcome<>> playInFolder(MusicModel song, QString scope, QString scopeRoot) override;
    QCoro::Task<ApiResult<ScanMusicListResponse>> folderSongs(FolderApi::ScanMusicListQuery query) override;
    bool browseFolders() const override;
    void setBrowseFolders(bool on) override;
    QString folderSort() const override;
    void setFolderSort(const QString& key) override;
    void beginScan(const QString& path) override;
    void confirmScan(const QString& path) override;
    void cancelScan(const QString& path) override;
    void clearProgress(const QString& path) override;
    // Expects the complete folder list, because its paths are passed on as the full set.
    void reconcile(const QList<ScanFolderModel>& listed) override;
    int progress(const QString& path) const override;
    // An empty optional is not a count of zero, so callers need to handle it separately.
    std::optional<qint64> scannedCount(const QString& path) const override;
    std::optional<ScanProgressSnapshot> snapshot(const QString& path) const override;
    bool isCommandPending(const QString& path) const override;
    bool isInProgress(const QString& path) const override;

private:
    Services m_s;
};
