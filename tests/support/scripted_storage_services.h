#pragma once
#include "fake_clock.h"
#include "presentation/screens/storage/storage_browse_services.h"
#include <QHash>
#include <QMap>
#include <QStringList>

// The storage pages' services as a script on the test's clock: volumes, folder
// listings, plays that take their time, the player's serial and what it plays.
// Every call lands in `calls`.
class ScriptedStorage final : public StorageBrowseServices {
public:
    explicit ScriptedStorage(FakeClock& clock) : m_clock(clock) {}

    QString sn = "SN-1";
    bool connected = true;
    QStringList volumes{"/storage/emulated/0", "/storage/ABCD-1234"};
    bool failVolumeChecks = false;
    QMap<QString, FolderListResponse> folders;
    // A server's levels by the folder value the player gets: "go_back", the
    // folder, the server's address or its name.
    QMap<QString, FolderListResponse> serverFolders;
    ApiResult<ServerListResponse> servers = ApiResult<ServerListResponse>::success({});
    qint64 operationDelayMs = 0;
    ApiResult<ServerOperationResponse> operation = ApiResult<ServerOperationResponse>::success({1, "ok", true, true});
    QHash<QString, qint64> playAllDelayMs;  // by file path
    QHash<QString, qint64> listDelayMs;     // by folder
    QString playingPath;
    ServiceCapabilitiesProbeResult capabilities = ServiceCapabilitiesProbeResult::failed();
    qint64 volumeDelayMs = 0;
    Outcome<> nextOutcome;
    QStringList calls;

    int volumeChecks() const { return int(calls.filter("volumes").size()); }

    bool isPrimaryControlAvailable() const override { return connected; }
    QString currentDeviceSn() const override { return sn; }
    QCoro::Task<ApiResult<FolderListResponse>> folderList(QString serverType, QString folder) override {
        if (serverType == u"local") {
            calls << "volumes";
            const qint64 delay = volumeDelayMs;
            const QStringList answer = volumes;
            if (delay > 0) co_await m_clock.sleep(delay);
            if (failVolumeChecks)
                co_return ApiResult<FolderListResponse>::failure(ApiError::make(ApiError::Kind::Other, "HTTP错误: 500"));
            FolderListResponse r;
            for (const QString& path : answer) r.folders.append(FolderItem{"v", path, {}, {}, {}, {}});
            co_return ApiResult<FolderListResponse>::success(r);
        }
        calls << "list " + folder;
        if (const qint64 delay = listDelayMs.value(folder); delay > 0) co_await m_clock.sleep(delay);
        co_return ApiResult<FolderListResponse>::success(folders.value(folder));
    }
    QCoro::Task<ApiResult<FolderListResponse>> serverFolderList(QString, QString folder, QString serverIp,
                                                                QString serverName) override {
        const QString value = serverName == u"go_back" ? serverName
                              : !folder.isEmpty()      ? folder
                              : !serverIp.isEmpty()    ? serverIp
                                                       : serverName;
        calls << "server " + value;
        co_return ApiResult<FolderListResponse>::success(serverFolders.value(value));
    }
    QCoro::Task<ApiResult<ServerListResponse>> serverList() override {
        calls << "servers";
        co_return servers;
    }
    QCoro::Task<ApiResult<ServerOperationResponse>> loginServer(QString ip, bool guest, QString password,
                                                                QString account) override {
        calls << QStringList{"login", ip, guest ? "guest" : "user", password, account}.join('|');
        if (operationDelayMs > 0) co_await m_clock.sleep(operationDelayMs);
        co_return operation;
    }
    QCoro::Task<ApiResult<ServerOperationResponse>> addServer(QString ip, bool guest, std::optional<QString> password,
                                                              QString account) override {
        calls << QStringList{"add", ip, guest ? "guest" : "user", password.value_or("<none>"), account}.join('|');
        co_return operation;
    }
    QCoro::Task<ServiceCapabilitiesProbeResult> serviceCapabilities() override {
        calls << "capabilities";
        co_return capabilities;
    }
    QCoro::Task<Outcome<>> playFolderFrom(QString folder, QString filePath) override {
        calls << "all " + folder + " " + filePath;
        if (const qint64 delay = playAllDelayMs.value(filePath); delay > 0) co_await m_clock.sleep(delay);
        co_return Outcome<>{};
    }
    QCoro::Task<Outcome<>> playFile(QString, QString path) override {
        calls << "play " + path;
        co_return Outcome<>{};
    }
    QCoro::Task<Outcome<>> playNext(MusicModel track, QString expectedSn) override {
        calls << "next " + track.path + " " + expectedSn;
        co_return nextOutcome;
    }
    QCoro::Task<Outcome<>> playCloudFiles(QString cloudId, QStringList fileIds, QString songName) override {
        calls << "cloud " + cloudId + " " + fileIds.join(',') + " " + songName;
        co_return nextOutcome;
    }
    QCoro::Task<Outcome<>> playWebDavFiles(QString filePath, QStringList filePaths, QString songName) override {
        calls << "webdav " + filePath + " " + filePaths.join(',') + " " + songName;
        co_return nextOutcome;
    }
    bool isPlaying(const MusicModel& track) const override { return !playingPath.isEmpty() && track.path == playingPath; }
    void reportPlaying(const QString& path) {
        playingPath = path;
        emit playbackChanged();
    }

private:
    FakeClock& m_clock;
};

