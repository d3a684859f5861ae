#pragma once
#include "data/services/device_api/api_result.h"
#include "app_export.h"
#include <QCoroTask>
#include <QJsonObject>
#include <functional>
#include <optional>

class ApiService;

// Lyrics and lyric settings.
class APP_EXPORT LyricsApi {
public:
    explicit LyricsApi(ApiService& api);

    // Lyrics.
    struct LyricQuery {
        QString album;
        QString artist;
        int durationSec = 0;
        QString musicPath;
        QString remoteSourceId;
        QString songId;
        QString sourcePlatform;
        QString title;
        int trackId = 0;
    };
    static QString withLyricTrackSuffix(const QString& path, int trackId);
    static void normalizeFetchOriginSourceFields(QJsonObject& reply);
    QCoro::Task<std::optional<QJsonObject>> getLyricsV2(LyricQuery query);
    QCoro::Task<std::optional<QJsonObject>> searchLyricsByAi(LyricQuery query);
    QCoro::Task<std::optional<QJsonObject>> clearCurrentLyricCache(LyricQuery query);
    QCoro::Task<std::optional<QJsonObject>> getManualLyricSearchSeed(QString artist, QString musicPath, QString title,
                                                                     int trackId = 0);
    QCoro::Task<std::optional<QJsonObject>> searchManualLyricCandidates(QString artist, QString musicPath,
                                                                        QString title, int trackId = 0);
    QCoro::Task<std::optional<QJsonObject>> applyManualLyricCandidate(QJsonObject candidate, QString musicPath,
                                                                      int trackId = 0);
    QCoro::Task<std::optional<QJsonObject>> searchManualLyricsByAi(QJsonObject request, int trackId = 0);
    QCoro::Task<std::optional<QJsonObject>> getLyricSettings();
    QCoro::Task<std::optional<QJsonObject>> updateLyricSettings(bool localEnabled, bool networkEnabled, bool aiEnabled,
                                                                bool aiDisableAutoScroll);
    QCoro::Task<std::optional<QJsonObject>> clearAllLyricCache();

private:
    ApiService& m_api;
};
