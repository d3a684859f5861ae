#pragma once
#include "app_export.h"
#include "core/net/strict_url_query.h"
#include "data/models/streaming/device_service_reply.h"
#include "data/services/device_api/api_result.h"
#include <QCoroTask>
#include <QJsonValue>
#include <QStringList>
#include <optional>

class ApiService;

// Apple Music through the player ("/apple/music/..."): the login that gives
// the app its tokens, and playing or queueing songs sent as flat "extra_"
// fields (lists as parallel lists, one per attribute).
class APP_EXPORT AppleMusicApi {
public:
    explicit AppleMusicApi(ApiService& api);
    using Result = ApiResult<DeviceServiceReply>;

    // Longest encoded query a list request may carry: longer URLs are cut or
    // refused by HTTP servers, so such a request fails here instead.
    static constexpr int kMaxListQueryLength = 8'000;

    struct Song {
        QString album;
        QString artist;
        QString artworkUrl;
        QString durationText;
        bool hasPlayParameters = false;
        bool isPlayable = false;
        bool playabilityKnown = false;
        QString requestId;
        QString songId;
        QString source;
        QString targetUrl;
        QString title;
    };
    // Each attribute a text or a list of values, one per song.
    struct SongList {
        QString requestId;
        QJsonValue songIds;
        QJsonValue titles;
        QJsonValue artists;
        QJsonValue albums;
        QJsonValue artworks;
        QJsonValue targetUrls;
        QJsonValue durations;
        QJsonValue playabilityKnown;
        QJsonValue hasPlayParameters;
        QJsonValue isPlayable;
        std::optional<int> songMode;
        QString source;
        std::optional<int> startIndex;  // playlist only
    };

    // With a limit, a time-out answers {"code":408,"message":"登录超时","data":false}.
    QCoro::Task<Result> appleMusicLogin(std::optional<QString> ip = std::nullopt,
                                        std::optional<qint64> limitMs = std::nullopt, bool forceRefresh = false);
    QCoro::Task<Result> appleMusicPlay(Song song);
    QCoro::Task<Result> appleMusicPlaylist(SongList songs);
    QCoro::Task<Result> appleMusicListAdd(SongList songs);
    QCoro::Task<Result> appleMusicQueueSelect(std::optional<int> queueIndex, QString requestId, QString songId);

    static std::optional<qint64> remainingTimeout(std::optional<qint64> limitMs, qint64 elapsedMs);
    // A trimmed text, or a list of trimmed texts without the empty ones; none when nothing is left.
    static std::optional<QJsonValue> normalizeListQueryValue(const QJsonValue& value);
    // The same, a list written as the JSON text of its strings.
    static std::optional<QString> normalizeListFlatParamValue(const QJsonValue& value);
    static std::optional<int> normalizeSongMode(std::optional<int> mode);
    static QStringList previewListLike(const QJsonValue& value);

private:
    // The fields of a list request in their order; false when there are no ids.
    bool listFields(const QString& label, const SongList& songs, bool flat, StrictUrlQuery& fields) const;

    ApiService& m_api;
};
