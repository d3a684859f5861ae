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
class StreamingPlaybackHookSet;

// Music commands, playback and search play.
class APP_EXPORT PlaybackApi {
public:
    explicit PlaybackApi(ApiService& api);

    // --- streaming services ---
    // The registered services' say over their apps' sources (no service until the root sets them).
    void setPlaybackHooks(const StreamingPlaybackHookSet& hooks) { m_playbackHooks = &hooks; }
    const StreamingPlaybackHookSet& playbackHooks() const;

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
    // A failed command as a failure of its kind, with the text for the user.
    static ApiResult<void> commandOutcome(const MusicCommandResult& result);
    QCoro::Task<MusicCommandResult> sendMusicCommandResult(QString action, StrictUrlQuery parameters,
                                                           std::optional<int> expectedActualMode = std::nullopt);
    QCoro::Task<ApiResult<void>> sendMusicCommand(QString action, StrictUrlQuery parameters);
    QCoro::Task<MusicCommandResult> playMusic(QString songPath, QString songName, QString typePlay, int trackId = 0,
                                              PlaybackContext context = {});
    QCoro::Task<MusicCommandResult> pauseMusic(QString songPath, QString songName, int trackId = 0,
                                               PlaybackContext context = {});
    QCoro::Task<MusicCommandResult> nextTrack(PlaybackContext context = {});
    QCoro::Task<MusicCommandResult> previousTrack(PlaybackContext context = {});
    QCoro::Task<ApiResult<void>> sendMusicProgress(int percent, qint64 positionMs, QString songName, PlaybackContext context = {});
    QCoro::Task<ApiResult<void>> setPlayMode(QString controlContextId, int mode, QString source, QString targetPackage);
    QCoro::Task<MusicCommandResult> playMusicAllResult(PlayAllRequest request);
    QCoro::Task<ApiResult<void>> playMusicAll(PlayAllRequest request);
    QCoro::Task<ApiResult<void>> collectSong(QString songName, QString songPath, bool collect, int trackId = 0,
                                  std::optional<qint64> startOffset = std::nullopt);
    QCoro::Task<ApiResult<void>> collectAlbum(QString albumName, bool collect, QString artist = {});
    QCoro::Task<ApiResult<void>> collectArtist(QString artistName, bool collect);
    QCoro::Task<ApiResult<void>> addMusicToCustomPlaylist(int playlistId, QString songPath, int trackId = 0);
    QCoro::Task<ApiResult<void>> removeMusicFromCustomPlaylist(QString songPath, int trackId = 0);
    QCoro::Task<ApiResult<void>> updatePlaylist(QString name, QString playlistId, QString operate, QString pastName = {});
    QCoro::Task<ApiResult<void>> editSongInformation(QString songPath, QString title, QString artist, QString album,
                                          QString style, int trackId = 0);
    QCoro::Task<ApiResult<void>> scanFolder(QString path);
    QCoro::Task<ApiResult<void>> scanDelFolder(QString path);
    QCoro::Task<ApiResult<void>> launchStreamingApp(QString type, QString packageName, QString deepLinkUrl);
    QCoro::Task<ApiResult<int>> getPlayMode(QString deviceIp = {});
    QCoro::Task<ApiResult<void>> playMusicContext(PlayContextRequest request);
    // ---- search play -------------------------------------------------------------
    QCoro::Task<SearchPlayResult> playSearchSongKeepingQueue(QJsonObject item, QString operation, QString requestId,
                                                             QString source);

private:
    ApiService& m_api;
    const StreamingPlaybackHookSet* m_playbackHooks = nullptr;
};
