#pragma once
#include "app_export.h"
#include "presentation/screens/storage/storage_browse_services.h"

class DeviceSession;
class FolderApi;
class LibraryEditCommands;
class MusicProvider;
class PlayCommands;

// The storage pages' services over the root's session, folder client, play
// and library commands and playback state.
class APP_EXPORT AppStorageBrowseServices final : public StorageBrowseServices {
    Q_OBJECT
public:
    struct Services {
        DeviceSession& session;
        FolderApi& folders;
        PlayCommands& play;
        LibraryEditCommands& libraryEdits;
        MusicProvider& music;
    };
    explicit AppStorageBrowseServices(Services services, QObject* parent = nullptr);

    bool isPrimaryControlAvailable() const override;
    QString currentDeviceSn() const override;
    QCoro::Task<ApiResult<FolderListResponse>> folderList(QString serverType, QString folder) override;
    QCoro::Task<ServiceCapabilitiesProbeResult> serviceCapabilities() override;
    QCoro::Task<Outcome<>> playFolderFrom(QString folder, QString filePath) override;
    QCoro::Task<Outcome<>> playFile(QString name, QString path) override;
    QCoro::Task<Outcome<>> playNext(MusicModel track, QString expectedSn) override;
    bool isPlaying(const MusicModel& track) const override;

private:
    Services m_s;
};
