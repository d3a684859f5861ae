#pragma once
#include "app_export.h"
#include "data/models/playback/karaoke_state.h"
#include "data/services/device_api/lyrics_records.h"
#include "data/services/lyrics/lyric_service.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <optional>
#include <qqmlregistration.h>

// Where the lyrics page gets the lyrics of a track: the player, through the
// lyric service, in the app; a script in tests. Never fails: a failure is the
// error state of the answer.
class APP_EXPORT LyricSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("An interface: pages pass DeviceLyricSource.")
public:
    using QObject::QObject;
    virtual QCoro::Task<LyricLoadResult> loadLyricForSong(LyricService::Query query) = 0;

    // The player's own lyric settings and caches; none when there was no reply.
    // A save carries only the values that are set.
    struct Settings {
        std::optional<bool> localEnabled;
        std::optional<bool> networkEnabled;
        std::optional<bool> aiEnabled;
        std::optional<bool> aiDisableAutoScroll;
    };
    virtual QCoro::Task<std::optional<LyricSettingsReply>> lyricSettings() { co_return std::nullopt; }
    virtual QCoro::Task<std::optional<LyricsAck>> saveLyricSettings(Settings) { co_return std::nullopt; }
    virtual QCoro::Task<std::optional<LyricsAck>> clearCurrentLyricCache(LyricService::Query) { co_return std::nullopt; }
    virtual QCoro::Task<std::optional<LyricsAck>> clearAllLyricCache() { co_return std::nullopt; }

    // The player's manual lyric search: its seed for the inputs, its
    // candidates, and binding a chosen candidate to the track.
    struct ManualSearch {
        QString artist;
        QString musicPath;
        QString title;
        int trackId = 0;
    };
    virtual QCoro::Task<std::optional<LyricSearchSeed>> manualSearchSeed(ManualSearch) { co_return std::nullopt; }
    virtual QCoro::Task<std::optional<LyricCandidateList>> searchManualCandidates(ManualSearch) { co_return std::nullopt; }
    virtual QCoro::Task<std::optional<LyricApplyReply>> applyManualCandidate(QJsonObject, QString, int) {
        co_return std::nullopt;
    }

    // The player's AI: lyrics for what the user typed, and a deep web search
    // for the playing track.
    virtual QCoro::Task<std::optional<LyricAiAnswer>> searchManualLyricsByAi(QJsonObject, int) { co_return std::nullopt; }
    virtual QCoro::Task<std::optional<LyricDeepSearchReply>> searchLyricsByAi(LyricService::Query) { co_return std::nullopt; }

    // Karaoke of a streaming app's song on the player.
    virtual QCoro::Task<std::optional<KaraokeState>> karaokeState(QString /*songId*/, QString /*sourcePackage*/) {
        co_return std::nullopt;
    }
    virtual QCoro::Task<std::optional<KaraokeState>> setKaraokeMode(QString /*mode*/, QString /*songId*/,
                                                                    QString /*sourcePackage*/) {
        co_return std::nullopt;
    }
    virtual QCoro::Task<std::optional<KaraokeState>> setKaraokeGuideVocalVolume(QString /*songId*/,
                                                                                QString /*sourcePackage*/,
                                                                                double /*level*/) {
        co_return std::nullopt;
    }
};
