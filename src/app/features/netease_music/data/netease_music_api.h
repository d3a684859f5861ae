#pragma once
#include "app_export.h"
#include "core/json/ordered_json.h"
#include "data/models/streaming/device_service_reply.h"
#include "data/services/device_api/api_result.h"
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <optional>

class ApiService;
struct ApiError;

// NetEase Cloud Music through the player ("/netease/music/..."): the device's
// login, playback quality (confirmed against what is really playing), and
// handing songs to the device's queue. List-add cards and tracks from the
// data layer are normalised into one fixed form before they go out; a play
// comes typed.
class APP_EXPORT NeteaseMusicApi {
public:
    explicit NeteaseMusicApi(ApiService& api);
    ApiService& api() const { return m_api; }
    using Result = ApiResult<DeviceServiceReply>;

    struct ListAddOptions {
        QJsonObject card;
        QString defaultAlbum;
        QString defaultCoverUrl;
        QString sourceId;
        QString sourceResourceType;
        QJsonArray tracks;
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
    static std::optional<bool> toBool(const QJsonValue& value);
    static std::optional<qint64> toNonNegativeInt(const QJsonValue& value);
    static std::optional<OrderedJson> normalizeNeteaseListAddCard(const QJsonObject& card);
    static std::optional<OrderedJson> normalizeNeteaseListAddTrack(const QJsonObject& track, int position);
    static std::optional<QList<OrderedJson>> normalizeNeteaseListAddTracks(const QJsonArray& tracks);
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
