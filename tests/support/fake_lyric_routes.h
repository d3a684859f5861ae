#pragma once
#include "fake_player.h"
#include <QHash>
#include <QJsonObject>
#include <QString>

// The player's lyric route on a fake player, scripted per song title: LRC
// text (optionally from the AI source), a status without lyrics ("loading",
// "not_found"), or a refusal; unknown titles answer not found.
class FakeLyricRoutes {
public:
    static constexpr auto kLyricsPath = "/music/getLyrics/v2/json";

    explicit FakeLyricRoutes(FakePlayer& player);

    void setLyrics(const QString& title, const QString& lrc, const QString& fetchSource = QStringLiteral("local"));
    void setStatus(const QString& title, const QString& status);
    // Every reply waits this long (real time; the client's own waits are on its clock).
    void setDelayMs(int delayMs) { m_delayMs = delayMs; }
    // The player's lyric settings and cache routes: what they answer.
    static constexpr auto kSettingsPath = "/music/getLyricSettings/json";
    static constexpr auto kSavePath = "/music/updateLyricSettings/json";
    static constexpr auto kClearCurrentPath = "/music/clearCurrentLyricCache/json";
    static constexpr auto kClearAllPath = "/music/clearAllLyricCache/json";
    void setSettingsReply(const QByteArray& json);
    void setSaveReply(const QByteArray& json);
    void setClearReply(const QByteArray& json);
    // The manual lyric search: the player's seed, its candidates, and its answer to a chosen one.
    static constexpr auto kSeedPath = "/music/getManualLyricSearchSeed/json";
    static constexpr auto kSearchPath = "/music/searchManualLyricCandidates/json";
    static constexpr auto kApplyPath = "/music/applyManualLyricCandidate/json";
    void setSearchReplies(const QByteArray& seed, const QByteArray& candidates, const QByteArray& apply);
    // The player's AI: lyrics for typed inputs, and the deep web search.
    static constexpr auto kAiSearchPath = "/music/searchManualLyricsByAi/json";
    static constexpr auto kDeepSearchPath = "/music/searchLyricsByAi/json";
    void setAiReplies(const QByteArray& manual, const QByteArray& deep);
    // Karaoke: the state the player reports (its song is whatever is asked
    // for), and its answers to a mode switch and a level change.
    static constexpr auto kKaraokeStatePath = "/music/getKaraokeState/json";
    static constexpr auto kKaraokeModePath = "/music/setKaraokeMode/json";
    static constexpr auto kKaraokeVolumePath = "/music/setKaraokeGuideVocalVolume/json";
    void setKaraokeState(const QJsonObject& state);
    // A mode switch succeeds (the state takes the mode) unless refused.
    void setKaraokeRefusesSwitch(bool refuse) { m_karaokeRefuses = refuse; }
    QList<RecordedRequest> lyricRequests() const { return m_player.requests(QString::fromLatin1(kLyricsPath)); }

    // A small LRC text: one line per entry, "[mm:ss.xx]text".
    static QString lrc(const QList<QPair<qint64, QString>>& lines);

private:
    FakePlayer& m_player;
    QHash<QString, QByteArray> m_bodies;  // by title
    int m_delayMs = 0;
    QJsonObject m_karaoke;
    bool m_karaokeRefuses = false;
};
