/*
 * Stands in for the services behind the storage pages, answering from public fields a test fills
 * in. A call is logged first, then may sleep on the test's clock, then answers. Some answers are
 * copied before the sleep and others read after it, which decides whether a change made during the
 * wait is seen. The two report methods change what is playing and emit playbackChanged().
 */
#pragma once
#include "fake_clock.h"
#include "presentation/screens/storage/storage_browse_services.h"
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QStringList>

// The storage pages' services as a script on the test's clock: volumes, folder
// listings, plays that take their time, the player's serial and what it plays.
// Every call lands in `calls`.
class ScriptedStorage final : public StorageBrowseServices {
public:
    // Kept as a reference, so the clock must outlive this object and its sleeping calls.
    explicit ScriptedStorage(FakeClock& clock) : m_clock(clock) {}

    QString sn = "SN-1";
    // Only reported by isPrimaryControlAvailable(); the scripted calls do not check it and answer
    // even when it is false.
    bool connected = true;
    QStringList volumes{"/storage/emulated/0", "/storage/ABCD-1234"};
    bool failVolumeChecks = false;
    QMap<QString, FolderListResponse> folders;
    // A server's levels by the folder value the player gets: "go_back", the
    // folder, the server's address or its name.
    QMap<QString, FolderListResponse> serverFolders;
    QSet<QString> failingServerFolders;
    ApiResult<ServerListResponse> servers = ApiResult<ServerListResponse>::success({});
    // Delays loginServer() only; addServer() gives the same `operation` at once.
    qint64 operationDelayMs = 0;
    ApiResult<ServerOperationResponse> operation = ApiResult<ServerOperationResponse>::success({1, "ok", true, true});
    QHash<QString, qint64> playAllDelayMs;  // by file path
    QHash<QString, qint64> listDelayMs;     // by folder
    QString playingPath;
    ServiceCapabilitiesProbeResult capabilities = ServiceCapabilitiesProbeResult::failed();
    qint64 volumeDelayMs = 0;
    // Shared by playNext(), playCloudFiles(), playWebDavFiles() and addToQueue(). It is not used
    // up, so it holds until a test changes it. playFolderFrom() and playFile() ignore it and
    // return a default Outcome.
    Outcome<> nextOutcome;
    QStringList calls;
    // CD reads answered in turn, the last one again and again.
    QList<ApiResult<CurrentCdTracksResponse>> cdReads;
    qint64 cdReadDelayMs = 0;
    ApiResult<CurrentCdPlayResponse> cdPlay = ApiResult<CurrentCdPlayResponse>::success(
        CurrentCdPlayResponse::fromJson(QJsonObject{{"code", 200}, {"data", QJsonObject{{"accepted", true}}}}));
    QString package;
    QString mediaId;
    bool devicePlaying = false;
    // File favourites; browse pages answered by "<nodeRef>|<cursor>".
    ApiResult<FileFavoritesResponse> favorites = ApiResult<FileFavoritesResponse>::success({});
    QMap<QString, ApiResult<FileFavoriteBrowseResponse>> favoritePages;
    QHash<QString, qint64> favoritePageDelayMs;
    ApiResult<FileFavoritePlayResponse> favoritePlay = ApiResult<FileFavoritePlayResponse>::success({true, {}});
    qint64 favoritePlayDelayMs = 0;

    int volumeChecks() const { return int(calls.filter("volumes").size()); }

    bool isPrimaryControlAvailable() const override { return connected; }
    QString currentDeviceSn() const override { return sn; }
    QCoro::Task<ApiResult<FolderListResponse>> folderList(QString serverType, QString folder) override {
        if (serverType == u"local") {
            calls << "volumes";
            const qint64 delay = volumeDelayMs;
            // Copied before the sleep, so the answer shows the volumes at the time of the call:
            // one unplugged during the wait is still listed here and is missing from the next
            // check. failVolumeChecks is read after the sleep and can still fail a check under
            // way.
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
        // Looked up after the sleep, so a listing changed meanwhile is answered in its new form. A
        // folder without a script gives a successful default response, not an error.
        co_return ApiResult<FolderListResponse>::success(folders.value(folder));
    }
    QCoro::Task<ApiResult<FolderListResponse>> serverFolderList(QString, QString folder, QString serverIp,
                                                                QString serverName) override {
        // Picks the one value that names the level, in this order: "go_back", folder, address,
        // server name. "go_back" wins even when a folder is passed too; an empty folder with an
        // address gives the address. The same value is the key into serverFolders and
        // failingServerFolders.
        const QString value = serverName == u"go_back" ? serverName
                              : !folder.isEmpty()      ? folder
                              : !serverIp.isEmpty()    ? serverIp
                                                       : serverName;
        calls << "server " + value;
        if (failingServerFolders.contains(value)) {
            FolderListResponse refused;
            // The refusal comes from the server, not the transport: the call itself succeeds and
            // the response inside says it did not.
            refused.isSuccess = false;
            co_return ApiResult<FolderListResponse>::success(refused);
        }
        co_return ApiResult<FolderListResponse>::success(serverFolders.value(value));
    }
    QCoro::Task<ApiResult<ServerListResponse>> serverList() override {
        calls << "servers";
        co_return servers;
    }
    QCoro::Task<ApiResult<ServerOperationResponse>> loginServer(QString ip, bool guest, QString password,
                                                                QString account) override {
        // The fields are joined with a bar, so an empty password still shows as an empty place
        // between two bars.
        calls << QStringList{"login", ip, guest ? "guest" : "user", password, account}.join('|');
        if (operationDelayMs > 0) co_await m_clock.sleep(operationDelayMs);
        co_return operation;
    }
    QCoro::Task<ApiResult<ServerOperationResponse>> addServer(QString ip, bool guest, std::optional<QString> password,
                                                              QString account) override {
        // An absent password gets its own marker in the log, which tells it apart from an empty
        // one.
        calls << QStringList{"add", ip, guest ? "guest" : "user", password.value_or("<none>"), account}.join('|');
        co_return operation;
    }
    QCoro::Task<ServiceCapabilitiesProbeResult> serviceCapabilities() override {
        calls << "capabilities";
        co_return capabilities;
    }
    QCoro::Task<Outcome<>> playFolderFrom(QString folder, QString filePath) override {
        calls << "all " + folder + " " + filePath;
        // The delay depends on the file, so a test can let an earlier play finish after a later
        // one.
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
    QCoro::Task<Outcome<>> addToQueue(QString name, QString path) override {
        calls << "queue " + name + " " + path;
        co_return nextOutcome;
    }
    QCoro::Task<ApiResult<CurrentCdTracksResponse>> currentCdTracks() override {
        calls << "cd read";
        // With answers A and B queued, the first read gets A and all later ones B, because the
        // last is never removed. Taking it before the sleep gives overlapping reads their answers
        // in the order of the calls.
        const ApiResult<CurrentCdTracksResponse> answer = cdReads.size() > 1 ? cdReads.takeFirst()
                                                          : cdReads.isEmpty() ? ApiResult<CurrentCdTracksResponse>::success({})
                                                                              : cdReads.first();
        if (cdReadDelayMs > 0) co_await m_clock.sleep(cdReadDelayMs);
        co_return answer;
    }
    QCoro::Task<ApiResult<CurrentCdPlayResponse>> playCdTrack(QString discId, int trackNumber) override {
        calls << "cd play " + discId + " " + QString::number(trackNumber);
        co_return cdPlay;
    }
    QString controlPackage() const override { return package; }
    QString nowPlayingMediaId() const override { return mediaId; }
    bool isDevicePlaying() const override { return devicePlaying; }
    void reportNowPlaying(const QString& pkg, const QString& id, bool playing) {
        package = pkg;
        mediaId = id;
        devicePlaying = playing;
        // Emitted after all three fields are set, so a handler that asks back sees the new
        // package, id and state together.
        emit playbackChanged();
    }
    QCoro::Task<ApiResult<FileFavoritesResponse>> fileFavorites() override {
        calls << "favorites";
        co_return favorites;
    }
    QCoro::Task<ApiResult<FileFavoriteBrowseResponse>> browseFileFavorite(qint64 id, QString nodeRef,
                                                                          QString cursor) override {
        // The first page of node "n1", with an empty cursor, has the key "n1|". The favourite's id
        // is logged but is not part of the key, so favourites with equal node references share
        // pages and delays.
        const QString key = nodeRef + "|" + cursor;
        calls << "browse " + QString::number(id) + " " + key;
        if (const qint64 delay = favoritePageDelayMs.value(key); delay > 0) co_await m_clock.sleep(delay);
        // Read after the delay; a key without a page gives a successful default response.
        co_return favoritePages.value(key, ApiResult<FileFavoriteBrowseResponse>::success({}));
    }
    QCoro::Task<ApiResult<FileFavoritePlayResponse>> playFileFavorite(qint64 id, QString nodeRef) override {
        calls << "favorite play " + QString::number(id) + " " + nodeRef;
        // Copied before the sleep, so a test can script the next play while this one is still
        // waiting.
        const ApiResult<FileFavoritePlayResponse> answer = favoritePlay;
        if (favoritePlayDelayMs > 0) co_await m_clock.sleep(favoritePlayDelayMs);
        co_return answer;
    }
    // The check for empty keeps a track without a path from counting as playing while nothing is.
    bool isPlaying(const MusicModel& track) const override { return !playingPath.isEmpty() && track.path == playingPath; }
    // Sets only the path isPlaying() compares; package, media id and playing state stay as
    // reportNowPlaying() left them.
    void reportPlaying(const QString& path) {
        playingPath = path;
        emit playbackChanged();
    }

private:
    FakeClock& m_clock;
};

