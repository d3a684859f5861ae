#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/models/library/music_model.h"
#include "data/models/library/scan_music_list_response.h"
#include "data/services/device_api/api_result.h"
#include "data/services/device_api/folder_api.h"
#include "data/models/library/scan_folder_list_response.h"
#include "data/models/library/scan_progress_snapshot.h"
#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class Clock;
class ClockTimer;
class QJSEngine;
class QQmlEngine;

// What the scan-sources tab reads and sends: the player's folder list, the
// per-serial copy of it, the scan, remove and play commands, and the live
// scan state the session keeps per folder. The root's one
// (AppScanSourcesServices) works over the real session, scan commands and
// preferences; this base is a player with nothing behind it.
class APP_EXPORT ScanSourcesServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static ScanSourcesServices* create(QQmlEngine*, QJSEngine*);

    virtual bool isPrimaryControlAvailable() const { return false; }
    // The player keeps the scan snapshot (its list must then be complete).
    virtual bool supportsScanSyncV2() const { return false; }
    virtual qint64 nowMs() const;
    virtual std::unique_ptr<ClockTimer> createTimer(QObject* parent);

    // The folder list: the scan snapshot on a player that has one, else the
    // older list. A request that failed or timed out is a failure; a reply
    // that says it failed answers success false.
    virtual QCoro::Task<Outcome<ScanFolderListResponse>> folderList();
    // The copy kept for a serial ("" for the bare entry); empty when none or unreadable.
    virtual QList<ScanFolderModel> cachedFolders(const QString& serial) const;
    virtual bool saveFolders(const QString& serial, const QList<ScanFolderModel>& folders);

    virtual QCoro::Task<Outcome<>> rescan(QString path);
    // Adds `path` to the player's scan folders and scans it.
    virtual QCoro::Task<Outcome<>> addFolder(QString path);
    virtual QCoro::Task<Outcome<>> removeFolder(QString path);
    // Plays every song under the folder, within the folder's scope.
    virtual QCoro::Task<Outcome<>> playFolder(QString name, QString path);
    // The song list command for `song` within `scopeRoot` ("DIRECTORY" or "LIBRARY" scope).
    virtual QCoro::Task<Outcome<>> playInFolder(MusicModel song, QString scope, QString scopeRoot);
    // One page of the songs the library holds under a scanned folder.
    virtual QCoro::Task<ApiResult<ScanMusicListResponse>> folderSongs(FolderApi::ScanMusicListQuery query);
    // The folder song list's remembered display and sort ("" for none).
    virtual bool browseFolders() const { return false; }
    virtual void setBrowseFolders(bool on) { Q_UNUSED(on) }
    virtual QString folderSort() const { return {}; }
    virtual void setFolderSort(const QString& key) { Q_UNUSED(key) }
    // Asks for one folder's progress; failure when none is available.
    virtual QCoro::Task<Outcome<>> requestProgress(QString path);

    // The live scan state, per folder path.
    virtual void beginScan(const QString& path) { Q_UNUSED(path) }
    virtual void confirmScan(const QString& path) { Q_UNUSED(path) }
    virtual void cancelScan(const QString& path) { Q_UNUSED(path) }
    virtual void clearProgress(const QString& path) { Q_UNUSED(path) }
    virtual void reconcile(const QList<ScanFolderModel>& listed) { Q_UNUSED(listed) }
    virtual int progress(const QString& path) const { Q_UNUSED(path) return 0; }
    virtual std::optional<qint64> scannedCount(const QString& path) const { Q_UNUSED(path) return std::nullopt; }
    virtual std::optional<ScanProgressSnapshot> snapshot(const QString& path) const { Q_UNUSED(path) return std::nullopt; }
    virtual bool isCommandPending(const QString& path) const { Q_UNUSED(path) return false; }
    virtual bool isInProgress(const QString& path) const { Q_UNUSED(path) return false; }

signals:
    // A folder's progress as the player reported it: percent, file and count (null when none).
    void scanProgress(const QString& path, int percent, const QVariant& file, const QVariant& songCount);
    // Anything of the live scan state changed.
    void liveChanged();

protected:
    // On the root's clock (a test hands a fake).
    explicit ScanSourcesServices(Clock& clock, QObject* parent = nullptr) : QObject(parent), m_clock(clock) {}

private:
    Clock& m_clock;
};
