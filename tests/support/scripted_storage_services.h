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
    QHash<QString, qint64> playAllDelayMs;  // by file path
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
        co_return ApiResult<FolderListResponse>::success(folders.value(folder));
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
    bool isPlaying(const MusicModel& track) const override { return !playingPath.isEmpty() && track.path == playingPath; }
    void reportPlaying(const QString& path) {
        playingPath = path;
        emit playbackChanged();
    }

private:
    FakeClock& m_clock;
};

