/*
 * Serves the scan-sources tab by joining three things: live scan state kept by the scan commands,
 * folder and song lists fetched from the device, and settings plus a folder cache kept in the
 * preference store. Signals from the scan commands are passed on as this object's own, so the tab
 * needs one object to listen to. After a folder list arrives, reconcile brings the live scan state
 * in line with it. Play requests limit playback to a folder through the scope options.
 */
#include "presentation/screens/library/app_scan_sources_services.h"
#include "data/services/device_api/api_outcome.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "data/services/commands/library_scan_commands.h"
#include "data/services/commands/play_commands.h"
#include "data/services/device_api/folder_api.h"
#include "data/services/device_api/scan_api.h"
#include "platform/preferences_plugin.h"
#include <QJsonArray>
#include <QJsonDocument>

AppScanSourcesServices::AppScanSourcesServices(Services services, QObject* parent)
    : ScanSourcesServices(services.clock, parent), m_s(services) {
    // Connected signal to signal, so no slot stands between; Qt drops both connections when either
    // object is destroyed.
    connect(&m_s.scan, &LibraryScanCommands::changed, this, &ScanSourcesServices::liveChanged);
    connect(&m_s.scan, &LibraryScanCommands::scanProgress, this, &ScanSourcesServices::scanProgress);
}

QString AppScanSourcesServices::cacheKey(const QString& serial) {
    // Trimmed so that " SN1 " and "SN1" reach the same entry. cachedFolders and saveFolders both
    // build their key here and must go on doing so, or saved lists would not be found.
    const QString sn = serial.trimmed();
    return sn.isEmpty() ? QStringLiteral("scan_folders_cache") : QStringLiteral("scan_folders_cache_") + sn;
}

bool AppScanSourcesServices::isPrimaryControlAvailable() const { return m_s.play.isPrimaryControlAvailable(); }
bool AppScanSourcesServices::supportsScanSyncV2() const { return m_s.scan.supportsScanSyncV2(); }

// Picks the route by what the device supports. The older reply is logged on failure and converted,
// so callers see the same Outcome type from both routes.
QCoro::Task<Outcome<ScanFolderListResponse>> AppScanSourcesServices::folderList() {
    if (m_s.scan.supportsScanSyncV2()) co_return co_await m_s.scan.getScanFolderListV2();
    const auto reply = co_await m_s.scanApi.getScanFolderList();
    if (!reply.ok()) qCWarning(lcLibrary).noquote() << "[ScanSources] folder list failed:" << reply.error.toString();
    co_return ApiOutcome::of(reply);
}

QList<ScanFolderModel> AppScanSourcesServices::cachedFolders(const QString& serial) const {
    // Missing or unreadable JSON ends up as an empty array, so the result is an empty list and not
    // an error.
    const QJsonArray rows = QJsonDocument::fromJson(m_s.store.value(cacheKey(serial)).toString().toUtf8()).array();
    QList<ScanFolderModel> out;
    for (const QJsonValue& row : rows)
        if (const auto folder = ScanFolderModel::tryFromJson(row.toObject())) out << *folder;
    return out;
}

// Replaces the whole cached list for the serial; an empty list is stored as "[]". The result is
// the store's own answer to the write.
bool AppScanSourcesServices::saveFolders(const QString& serial, const QList<ScanFolderModel>& folders) {
    QJsonArray rows;
    for (const ScanFolderModel& f : folders) rows.append(f.toJson());
    return m_s.store.setValue(cacheKey(serial), QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact)));
}

QCoro::Task<Outcome<>> AppScanSourcesServices::rescan(QString path) { return m_s.scan.scanFolderViaWebSocket(std::move(path)); }
QCoro::Task<Outcome<>> AppScanSourcesServices::addFolder(QString path) {
    // The extra true is what sets adding a folder apart from rescan, which sends the same command
    // without it.
    return m_s.scan.scanFolderViaWebSocket(std::move(path), true);
}
QCoro::Task<Outcome<>> AppScanSourcesServices::removeFolder(QString path) {
    return m_s.scan.scanDelFolderViaWebSocket(std::move(path));
}

QCoro::Task<Outcome<>> AppScanSourcesServices::playFolder(QString name, QString path) {
    PlayMusicAllOptions options;
    options.playbackScope = QStringLiteral("LIBRARY");
    // Copied before path is moved into the call below; after that move the string could no longer
    // be relied on.
    options.playbackScopeRoot = path;
    options.autoAdvancePolicy = QStringLiteral("WITHIN_SCOPE");
    return m_s.play.sendPlayMusicAllViaWebSocket(std::move(name), QStringLiteral("scanLibrary"), std::move(path), options);
}

// Starts at one song but lets the caller name the scope, so playback can go on within a folder
// other than the song's own.
QCoro::Task<Outcome<>> AppScanSourcesServices::playInFolder(MusicModel song, QString scope, QString scopeRoot) {
    PlayMusicAllOptions options;
    options.trackId = int(song.trackId.value_or(0));
    options.playbackScope = std::move(scope);
    options.playbackScopeRoot = std::move(scopeRoot);
    options.autoAdvancePolicy = QStringLiteral("WITHIN_SCOPE");
    return m_s.play.sendPlayMusicAllViaWebSocket(song.displayTitle(), QStringLiteral("scanLibrary"), song.path, options);
}

QCoro::Task<ApiResult<ScanMusicListResponse>> AppScanSourcesServices::folderSongs(FolderApi::ScanMusicListQuery query) {
    return m_s.folders.getScanMusicList(std::move(query));
}

// The key holds no serial, unlike the folder cache, so one choice serves all devices. The same
// goes for the sort key.
bool AppScanSourcesServices::browseFolders() const {
    return m_s.store.value(QStringLiteral("scan_music_browse_folders")).toBool();
}
void AppScanSourcesServices::setBrowseFolders(bool on) { m_s.store.setValue(QStringLiteral("scan_music_browse_folders"), on); }
QString AppScanSourcesServices::folderSort() const {
    return m_s.store.value(QStringLiteral("scan_music_file_sort")).toString();
}
void AppScanSourcesServices::setFolderSort(const QString& key) {
    m_s.store.setValue(QStringLiteral("scan_music_file_sort"), key);
}

QCoro::Task<Outcome<>> AppScanSourcesServices::requestProgress(QString path) {
    return m_s.scan.requestScanProgressViaHttp(std::move(path));
}

void AppScanSourcesServices::beginScan(const QString& path) { m_s.scan.beginScanProgressSession(path); }
void AppScanSourcesServices::confirmScan(const QString& path) { m_s.scan.confirmScanProgressSession(path); }
void AppScanSourcesServices::cancelScan(const QString& path) { m_s.scan.cancelScanProgressSession(path); }
void AppScanSourcesServices::clearProgress(const QString& path) { m_s.scan.clearScanProgress(path); }

// Settles the scan state folder by folder, then hands over the full list of paths once. That
// second call has to stay outside the loop, since it needs the complete list; with no folders
// listed it gets an empty one.
void AppScanSourcesServices::reconcile(const QList<ScanFolderModel>& listed) {
    QStringList paths;
    for (const ScanFolderModel& folder : listed) {
        const ScanProgressSnapshot snapshot = folder.progressSnapshot();
        const QString status = folder.folderScanStatus.trimmed();
        // The words mean "scanning" and "stopping", so a folder that is still stopping counts as
        // scanning. The comparison is exact after trimming: " Scanning " matches, "scanning" does
        // not.
        const bool listedScanning = status == u"扫描中" || status == u"停止中" || status == u"Scanning";
        m_s.scan.reconcilePendingScanState(folder.folderPath,
                                           snapshot.hasReliableOrdering() ? snapshot.isInProgress() : listedScanning);
        paths << folder.folderPath;
    }
    m_s.scan.reconcileScanFolderPaths(paths);
}

int AppScanSourcesServices::progress(const QString& path) const { return m_s.scan.getScanProgress(path); }
std::optional<qint64> AppScanSourcesServices::scannedCount(const QString& path) const {
    return m_s.scan.getScanNumberOrNull(path);
}
std::optional<ScanProgressSnapshot> AppScanSourcesServices::snapshot(const QString& path) const {
    return m_s.scan.getScanSnapshot(path);
}
bool AppScanSourcesServices::isCommandPending(const QString& path) const { return m_s.scan.isScanCommandPending(path); }
bool AppScanSourcesServices::isInProgress(const QString& path) const { return m_s.scan.isScanInProgress(path); }
#include "moc_app_scan_sources_services.cpp"
