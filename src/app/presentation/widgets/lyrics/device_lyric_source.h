/*
 * Declares the QML singleton that fulfils the LyricSource interface through a lyric service, a
 * lyrics API and a karaoke API. Its overrides are coroutines that take their arguments by value,
 * since a reference parameter could dangle once the coroutine suspends.
 */
#pragma once
#include "app_export.h"
#include "data/services/device_api/karaoke_api.h"
#include "data/services/device_api/lyrics_api.h"
#include "presentation/widgets/lyrics/lyric_source.h"

class QJSEngine;
class QQmlEngine;

// The app's lyric source: the root builds one over its lyric service and the
// player's lyrics API.
class APP_EXPORT DeviceLyricSource : public LyricSource {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // The services are kept as references and not owned, so they must outlive this object and any
    // call still waiting on it. There is no default constructor, which leaves create as QML's way
    // to the instance.
    DeviceLyricSource(LyricService& service, LyricsApi& api, KaraokeApi& karaoke, QObject* parent = nullptr)
        : LyricSource(parent), m_service(service), m_api(api), m_karaoke(karaoke) {}
    static DeviceLyricSource* create(QQmlEngine*, QJSEngine*);
    // The lyrics API's form of a lyric query.
    static LyricsApi::LyricQuery requestOf(const LyricService::Query& query);

    // Failure is told by the result's own state here, whereas the overrides below return nullopt
    // when the call fails.
    QCoro::Task<LyricLoadResult> loadLyricForSong(LyricService::Query query) override;
    QCoro::Task<std::optional<LyricSettingsReply>> lyricSettings() override;
    QCoro::Task<std::optional<LyricsAck>> saveLyricSettings(Settings settings) override;
    QCoro::Task<std::optional<LyricsAck>> clearCurrentLyricCache(LyricService::Query query) override;
    QCoro::Task<std::optional<LyricsAck>> clearAllLyricCache() override;
    QCoro::Task<std::optional<LyricSearchSeed>> manualSearchSeed(ManualSearch search) override;
    QCoro::Task<std::optional<LyricCandidateList>> searchManualCandidates(ManualSearch search) override;
    QCoro::Task<std::optional<LyricApplyReply>> applyManualCandidate(QJsonObject body, QString musicPath,
                                                                 int trackId) override;
    QCoro::Task<std::optional<LyricAiAnswer>> searchManualLyricsByAi(QJsonObject body, int trackId) override;
    QCoro::Task<std::optional<LyricDeepSearchReply>> searchLyricsByAi(LyricService::Query query) override;
    // The karaoke calls go through m_karaoke, not through the lyrics API.
    QCoro::Task<std::optional<KaraokeState>> karaokeState(QString songId, QString sourcePackage) override;
    QCoro::Task<std::optional<KaraokeState>> setKaraokeMode(QString mode, QString songId, QString sourcePackage) override;
    QCoro::Task<std::optional<KaraokeState>> setKaraokeGuideVocalVolume(QString songId, QString sourcePackage,
                                                                       double level) override;

private:
    LyricService& m_service;
    LyricsApi& m_api;
    KaraokeApi& m_karaoke;
};
