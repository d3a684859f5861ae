#pragma once
#include "app_export.h"
#include "core/json/ordered_json.h"
#include "data/models/streaming/device_service_reply.h"
#include "data/services/device_api/api_result.h"
#include <QCoroTask>
#include <QJsonObject>
#include <optional>

class ApiService;
struct ApiError;

// NetEase Cloud Music through the player ("/netease/music/..."): the device's
// login, playback quality (confirmed against what is really playing), and
// handing songs to the device's queue. Plays and appends come typed and go
// out in one fixed form.
class APP_EXPORT NeteaseMusicApi {
public:
    explicit NeteaseMusicApi(ApiService& api);
    ApiService& api() const { return m_api; }
    using Result = ApiResult<DeviceServiceReply>;

    // The song a single append adds; its one id is sent as its extSongId too.
    struct ListAddCard {
        QString id;
        QString title;
        QString subtitle;
        QString imageUrl;
        QString artist;
    };
    // One song of a list append; `index` is its 1-based place in the list it came from (below 1: its place here).
    struct ListAddTrack {
        QString id;
        int index = 0;
        QString title;
    };
    struct ListAddOptions {
        std::optional<ListAddCard> card;
        QString defaultAlbum;
        QString defaultCoverUrl;
        QString sourceId;
        QString sourceResourceType;
        QList<ListAddTrack> tracks;
    };
    // The song a play starts on; its one id is sent as its extSongId too.
    struct PlayCard {
        QString id;
        QString title;
        QString subtitle;
        QString imageUrl;
        QString artist;
        QString resourceType;
        QString category;
        QString extPlaylistId;
        QString queueMode;
    };
    // One entry of the queue a play hands over (a collection played by its id is one entry with that id).
    struct PlayTrack {
        QString id;
        QString title;
        QString artist;
        QString album;
        QString coverUrl;
        bool selected = false;
    };
    struct PlayOptions {
        QString clientSessionId;
        int currentIndex = 0;
        QString defaultAlbum;
        std::optional<QString> ip;
        std::optional<int> sequence;
        bool useCorrelatedResultV2 = false;
    };

    // ---- login and quality ---------------------------------------------------
    QCoro::Task<Result> neteaseMusicLogin(bool forceRefresh = false);
    // The last login reply this player gave (its firmware sign rides on it), none from another player.
    std::optional<QJsonObject> answeredLoginOf(const QString& player) const;
    // The bound player as "serial|address", empty with none.
    static QString playerIdentity(const ApiService& api);
    QCoro::Task<Result> neteaseMusicPlaybackQuality();
    QCoro::Task<Result> neteaseMusicDefaultPlaybackQuality();
    QCoro::Task<Result> setNeteaseMusicPlaybackQuality(QString quality);
    QCoro::Task<Result> setNeteaseMusicDefaultPlaybackQuality(QString quality);

    // ---- queue and play ------------------------------------------------------
    // An empty `ip` sends no "ip" and looks none up; none looks it up.
    QCoro::Task<Result> neteaseMusicListAdd(QString action, std::optional<QString> ip, ListAddOptions options);
    // Refused before anything is sent without a request id, a card id or title, a track or a track id.
    QCoro::Task<Result> neteaseMusicPlay(PlayCard card, QString defaultCoverUrl, QString requestId,
                                         QList<PlayTrack> tracks, PlayOptions options);

    // ---- pure rules ------------------------------------------------------------
    static std::optional<QString> normalizeNeteasePlaybackQualityKey(const QString& text);
    // The reply naming the quality really playing (the requested one kept as
    // data.preferenceQualityKey when they differ).
    static QJsonObject withActualNeteasePlaybackQuality(const QJsonObject& reply, const QString& actual);
    static OrderedJson buildNeteaseListAddSourceCard(const QString& defaultAlbum, const QString& defaultCoverUrl,
                                                     const QString& sourceId, const QString& sourceType);
    static OrderedJson buildNeteaseListAddSourceTrack(const QString& defaultAlbum, const QString& defaultCoverUrl,
                                                      const QString& sourceId, const QString& sourceType);
    // The early close older firmware does once it has taken a play command.
    static bool isNeteaseMusicPlayAcceptedConnectionClose(const ApiError& error);

private:
    QCoro::Task<Result> askLogin(bool forceRefresh);
    QCoro::Task<Result> postQuality(QString label, OrderedJson body);
    QCoro::Task<std::optional<QString>> loadCurrentNeteasePlaybackQualityKey();

    ApiService& m_api;
    struct AnsweredLogin {
        QString player;
        QJsonObject raw;
    };
    std::optional<AnsweredLogin> m_lastLogin;
};
