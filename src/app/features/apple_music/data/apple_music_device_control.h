#pragma once
#include "app_export.h"
#include "features/apple_music/data/apple_music_api.h"
#include "features/apple_music/data/apple_music_favorite_library.h"
#include "features/apple_music/data/apple_music_local_config.h"
#include "features/apple_music/data/apple_music_records.h"
#include <QCoroTask>
#include <QJsonObject>
#include <memory>
#include <optional>

class AsyncLatch;
class Clock;

// The player's side of Apple Music: its login hands over the API tokens, and
// songs, lists and queue jumps go to it through its "/apple/music/..." routes.
// A reply is the player's JSON object, or none when nothing came back.
class APP_EXPORT AppleMusicDeviceControlService {
public:
    using Reply = std::optional<QJsonObject>;
    using LoginStatus = AppleFavoriteLibrary::LoginStatus;
    static inline const QString kDefaultSource = QStringLiteral("apple_music_quorvex");
    static constexpr int kListWindow = 10;

    AppleMusicDeviceControlService(AppleMusicApi& api, AppleMusicLocalConfig& config, Clock& clock);
    ~AppleMusicDeviceControlService();

    AppleMusicLocalConfig& config() { return m_config; }

    // Every reply replaces all three stored values; none clears them.
    QCoro::Task<Reply> login(std::optional<qint64> timeoutMs = std::nullopt);
    // True when a developer token is held afterwards; callers share one request.
    QCoro::Task<bool> ensureCatalogToken(bool forceRefresh = false, std::optional<qint64> timeoutMs = std::nullopt);

    static bool isSuccess(const Reply& reply);
    static QString messageOf(const Reply& reply, const QString& fallback);
    static LoginStatus resolveDeviceLoginStatus(const Reply& reply);
    static bool isLoginTimeoutResponse(const Reply& reply);
    // "token&&&version", both trimmed.
    static std::pair<QString, QString> parseMusicUserTokenPayload(const QString& payload);
    // Dotted integers compared part by part; a missing part is 0.
    static bool isVersionAtLeast(const QString& version, const QString& minimum);
    bool supportsContainerPlaylistProtocol() const;
    // "id|storefront=xx" for a playlist read from a two-letter storefront.
    static QString encodeContainerReference(const QString& containerId, const QString& kind,
                                            const std::optional<QString>& storefront);

    // --- hand-over ---
    // "am-" + microseconds + "-" + a running number.
    QString nextRequestId();
    static bool isPlayableForHandOver(const AppleMusicTrackItem& track);
    // Position in the playable list for the caller's start index.
    static std::optional<int> resolveTrackStartIndex(const QList<AppleMusicTrackItem>& playable,
                                                     const QList<AppleMusicTrackItem>& all, std::optional<int> index);
    struct ListPlay {
        QString source;
        std::optional<int> startIndex;
        QString containerId;
        std::optional<QString> containerStorefront;
        QString fallbackTargetUrl;
        QString requestId;
        int songMode = 0;
    };
    // A new request id unless `requestId` is given.
    QCoro::Task<Reply> playSingleFromTrack(AppleMusicTrackItem track, QString source, QString requestId = {});
    QCoro::Task<Reply> playPlaylistFromTracks(QList<AppleMusicTrackItem> tracks, ListPlay how);
    QCoro::Task<Reply> addToCurrentPlaylistFromTrack(AppleMusicTrackItem track, QString fallbackTargetUrl);
    QCoro::Task<Reply> addToCurrentPlaylistFromTracks(QList<AppleMusicTrackItem> tracks, QString containerId,
                                                      QString fallbackTargetUrl, QString source,
                                                      std::optional<QString> containerStorefront);
    QCoro::Task<Reply> selectQueueSong(std::optional<int> queueIndex, QString songId);

    // The same for catalogue items (an artist page's songs): no album or
    // duration, the link as target; a list is always the artist's.
    static AppleMusicTrackItem trackOfItem(const AppleMusicItem& item);
    QCoro::Task<Reply> playSingleFromItem(AppleMusicItem item, QString source = {});
    QCoro::Task<Reply> playPlaylistFromItems(QList<AppleMusicItem> items, QString containerId,
                                             std::optional<int> startIndex, int songMode = 0);
    QCoro::Task<Reply> addToCurrentPlaylistFromItem(AppleMusicItem item);
    QCoro::Task<Reply> addToCurrentPlaylistFromItems(QList<AppleMusicItem> items, QString containerId);

private:
    static Reply replyOf(const AppleMusicApi::Result& result);
    bool useContainerForm(const QString& containerId, const QString& source) const;
    AppleMusicApi::SongList songList(const QList<AppleMusicTrackItem>& tracks, const QString& fallbackTargetUrl) const;

    AppleMusicApi& m_api;
    AppleMusicLocalConfig& m_config;
    Clock& m_clock;
    struct CatalogRequest;
    std::shared_ptr<CatalogRequest> m_catalogRequest;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
