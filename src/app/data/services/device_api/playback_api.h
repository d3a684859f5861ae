#pragma once
#include "data/services/device_api/api_result.h"
#include "data/models/playback/music_command_result.h"
#include "data/models/playback/search_play_result.h"
#include "core/net/strict_url_query.h"
#include "app_export.h"
#include <QCoroTask>
#include <QJsonObject>
#include <functional>
#include <optional>

class ApiService;

// Music commands, playback and search play.
class APP_EXPORT PlaybackApi {
public:
    explicit PlaybackApi(ApiService& api);

    // ---- music commands --------------------------------------------------------
    // Inputs shared by the playback commands; empty texts are not sent.
    struct PlaybackContext {
        QString source;  // metadata_key_source
        QString targetPackage;
        QString controlContextId;
        QString requestId;
        QString clientCommandId;
    };
    struct PlayAllRequest {
        QString listType;  // music_all_type
        QString listValue; // music_all
        QString musicPath;
        QString requestId;
        QString playbackScope;
        QString playbackScopeRoot;
        QString autoAdvancePolicy;
        int trackId = 0;
    };
    struct PlayContextRequest {
        QString contextId;
        QString contextName;
        QString contextType;
        QString requestId;
        QString targetMusicId;
        QString targetPath;
        QString targetTitle;
        int trackId = 0;
    };
    static MusicCommandResult musicCommandRejection(const QJsonObject& reply);
    QCoro::Task<MusicCommandResult> sendMusicCommandResult(QString action, StrictUrlQuery parameters,
                                                           std::optional<int> expectedActualMode = std::nullopt);
    QCoro::Task<bool> sendMusicCommand(QString action, StrictUrlQuery parameters);
    QCoro::Task<MusicCommandResult> playMusic(QString songPath, QString songName, QString typePlay, int trackId = 0,
                                              PlaybackContext context = {});
    QCoro::Task<MusicCommandResult> pauseMusic(QString songPath, QString songName, int trackId = 0,
                                               PlaybackContext context = {});
    QCoro::Task<MusicCommandResult> nextTrack(PlaybackContext context = {});
    QCoro::Task<MusicCommandResult> previousTrack(PlaybackContext context = {});
    QCoro::Task<bool> sendMusicProgress(int percent, qint64 positionMs, QString songName, PlaybackContext context = {});
    QCoro::Task<bool> setPlayMode(QString controlContextId, int mode, QString source, QString targetPackage);
    QCoro::Task<MusicCommandResult> playMusicAllResult(PlayAllRequest request);
    QCoro::Task<bool> playMusicAll(PlayAllRequest request);
    QCoro::Task<bool> collectSong(QString songName, QString songPath, bool collect, int trackId = 0,
                                  std::optional<qint64> startOffset = std::nullopt);
    QCoro::Task<bool> collectAlbum(QString albumName, bool collect, QString artist = {});
    QCoro::Task<bool> collectArtist(QString artistName, bool collect);
    QCoro::Task<bool> addMusicToCustomPlaylist(int playlistId, QString songPath, int trackId = 0);
    QCoro::Task<bool> removeMusicFromCustomPlaylist(QString songPath, int trackId = 0);
    QCoro::Task<bool> updatePlaylist(QString name, QString playlistId, QString operate, QString pastName = {});
    QCoro::Task<bool> editSongInformation(QString songPath, QString title, QString artist, QString album,
                                          QString style, int trackId = 0);
    QCoro::Task<bool> scanFolder(QString path);
    QCoro::Task<bool> scanDelFolder(QString path);
    QCoro::Task<bool> launchStreamingApp(QString type, QString packageName, QString deepLinkUrl);
    QCoro::Task<std::optional<int>> getPlayMode(QString deviceIp = {});
    QCoro::Task<bool> playMusicContext(PlayContextRequest request);
    QCoro::Task<std::optional<QJsonObject>> setMusicMuted(bool muted, QString output = {});
    // ---- search play -------------------------------------------------------------
    QCoro::Task<SearchPlayResult> playSearchSongKeepingQueue(QJsonObject item, QString operation, QString requestId,
                                                             QString source);

private:
    ApiService& m_api;
};
