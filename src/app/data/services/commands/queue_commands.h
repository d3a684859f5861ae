#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/models/library/music_model.h"
#include "data/models/playback/current_playlist_item.h"
#include "data/models/playback/current_playlist_response.h"
#include "data/services/device_api/queue_api.h"
#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <memory>
#include <optional>

class AsyncLatch;
class DatabaseHelper;
class DeviceCommandTransport;
class PreferencesUtils;
struct FolderContinuationPreviewResponse;
struct NowPlayingSnapshot;

// The device's play queue: page reads, appends (HTTP first, else a WebSocket
// request the device confirms with "songAdd"), replace, remove, clear, the
// folder continuation preview, and whether the queue mixes the device
// player's tracks with a streaming app's (which decides the skip route).
class APP_EXPORT QueueCommands : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kAddReplyWaitMs = 15'000;
    static constexpr qint64 kMixedAnswerWaitMs = 2'000;
    static constexpr qint64 kMixedCacheMs = 2'000;
    static constexpr int kMixedQueryPageSize = 500;

    // `database` and `preferences` mark a confirmed append in the local
    // per-device table; either may be absent.
    QueueCommands(DeviceCommandTransport& transport, DatabaseHelper* database = nullptr,
                  PreferencesUtils* preferences = nullptr, QObject* parent = nullptr);
    ~QueueCommands() override;

    QCoro::Task<CurrentPlaylistResponse> getCurrentPlaylist(int page, int pageSize, bool deduplicate = true,
                                                            QString typePlay = QStringLiteral("default"));
    bool isCurrentPlaylistRequestActive() const { return m_currentPlaylistRequestsInFlight > 0; }

    QCoro::Task<Outcome<>> addSingleMusicToPlaylistViaWebSocket(QString songName, QString songPath, int trackId);
    QCoro::Task<Outcome<>> addMusicToPlaylistViaWebSocket(QString songName, QString songPath, int trackId,
                                                     QString clientCommandId = {}, bool preferHttp = true);
    QCoro::Task<QueueApi::LocalPlaylistReplaceStatus> replaceLocalCurrentPlaylist(int currentIndex, QList<MusicModel> tracks);
    QCoro::Task<Outcome<>> removeCurrentPlaylistItem(CurrentPlaylistItem item);
    QCoro::Task<Outcome<>> clearCurrentPlaylist(std::optional<CurrentPlaylistItem> expectedItem, int expectedTotal);
    QCoro::Task<FolderContinuationPreviewResponse> getFolderContinuationPreview();

    // ---- mixed queue -------------------------------------------------------------
    // Starts the mixed-queue check for an active managed source, else clears the flag.
    void refreshMixedPlaybackSkipQueueState(const NowPlayingSnapshot& snapshot);
    // The answer for `packageName`: cached (2 s), joined or asked; false when
    // no answer comes within 2 s (the query goes on and still fills the cache).
    QCoro::Task<bool> isCurrentPlaylistMixed(QString packageName);
    QString buildMixedPlaybackSkipRouteKey(const QString& packageName) const;
    std::optional<bool> readMixedPlaybackSkipRouteCache(const QString& key) const;
    bool isMixedPlaybackSkipQueue() const;
    void updateMixedPlaybackSkipQueueState(bool value);
    void resetMixedPlaybackSkipQueueState();

signals:
    // The mixed-queue flag of the current device changed.
    void mixedPlaybackSkipQueueChanged();

private:
    struct MixedQuery;
    QCoro::Task<Outcome<>> addMusicToPlayQueueViaHttp(QString id, QString songName, QString songPath, int trackId);
    QCoro::Task<Outcome<>> sendAddToPlaylistRequest(QString id, QString songName, QString songPath, int trackId);
    void handleAddToPlaylistReply(const QString& requestId, bool success, const QJsonObject& entry);
    QCoro::Task<bool> queryCurrentPlaylistMixedState(QString packageName);
    QCoro::Task<> runMixedQuery(std::shared_ptr<MixedQuery> query, QString packageName);

    DeviceCommandTransport& m_transport;
    DatabaseHelper* m_database = nullptr;
    PreferencesUtils* m_preferences = nullptr;
    int m_currentPlaylistRequestsInFlight = 0;
    QHash<QString, std::shared_ptr<AsyncLatch>> m_pendingAddToPlaylistCompleters;

    std::shared_ptr<MixedQuery> m_currentPlaylistMixedQuery;
    std::optional<QString> m_mixedSkipRouteCacheKey;
    std::optional<qint64> m_mixedSkipRouteCachedAtMs;
    bool m_mixedSkipRouteCacheValue = false;
    std::optional<QString> m_mixedPlaybackSkipQueueAddress;
    bool m_isMixedPlaybackSkipQueue = false;
};
