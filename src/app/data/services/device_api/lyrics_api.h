#pragma once
#include "data/services/device_api/api_result.h"
#include "data/services/device_api/lyrics_records.h"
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
    QCoro::Task<ApiResult<LyricsReply>> getLyricsV2(LyricQuery query);
    QCoro::Task<ApiResult<LyricDeepSearchReply>> searchLyricsByAi(LyricQuery query);
    QCoro::Task<ApiResult<LyricsAck>> clearCurrentLyricCache(LyricQuery query);
    QCoro::Task<ApiResult<LyricSearchSeed>> getManualLyricSearchSeed(QString artist, QString musicPath, QString title,
                                                                 int trackId = 0);
    QCoro::Task<ApiResult<LyricCandidateList>> searchManualLyricCandidates(QString artist, QString musicPath,
                                                                    QString title, int trackId = 0);
    QCoro::Task<ApiResult<LyricApplyReply>> applyManualLyricCandidate(QJsonObject candidate, QString musicPath,
                                                                  int trackId = 0);
    QCoro::Task<ApiResult<LyricAiAnswer>> searchManualLyricsByAi(QJsonObject request, int trackId = 0);
    QCoro::Task<ApiResult<LyricSettingsReply>> getLyricSettings();
    // Sends only the values given.
    QCoro::Task<ApiResult<LyricsAck>> updateLyricSettings(std::optional<bool> localEnabled,
                                                          std::optional<bool> networkEnabled,
                                                          std::optional<bool> aiEnabled,
                                                          std::optional<bool> aiDisableAutoScroll);
    QCoro::Task<ApiResult<LyricsAck>> clearAllLyricCache();

private:
    ApiService& m_api;
};
