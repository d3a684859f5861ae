#pragma once
#include "app_export.h"
#include "data/services/device_api/lyrics_records.h"
#include "data/services/lyrics/lyric_load_result.h"
#include <QCoroTask>
#include <QJsonObject>
#include <functional>

// The app side of the player's lyrics search: cleans the query, asks the
// player, retries once when the player found nothing and a streaming
// service's rule names another query for the track, and parses the LRC
// answer. Holds only its fetcher and those rules.
class APP_EXPORT LyricService {
public:
    // One lyrics query; null texts mean "not given".
    struct Query {
        QString title;  // the song name
        QString album;
        QString artist;
        std::optional<int> durationSec;
        QString musicPath;
        QString remoteSourceId;
        QString songId;
        QString sourcePlatform;
        std::optional<int> trackId;  // above 0 for one track of a CUE sheet or disc image
    };
    // Sends the query to the player ("/music/getLyrics/v2/json") and gives the
    // reply, or none; the device API client's lyrics call.
    using Fetcher = std::function<QCoro::Task<std::optional<LyricsReply>>(Query)>;

    // After a "not found": the query to ask once more, or none. Setting
    // `error` (an undecodable id) ends the load as an error.
    using RetryRule = std::function<std::optional<Query>(const Query& missed, QString* error)>;

    explicit LyricService(Fetcher fetcher) : m_fetcher(std::move(fetcher)) {}
    bool hasFetcher() const { return bool(m_fetcher); }
    // The streaming services' table adds them; the first rule that answers decides.
    void addRetryRule(RetryRule rule) { m_retryRules.append(std::move(rule)); }

    // Never fails: every error becomes the failure result.
    QCoro::Task<LyricLoadResult> loadLyricForSong(Query song);
    static LyricModel createEmptyLyric() { return {}; }
    static LyricModel parseLrcContent(const QString& text);

    static QString cleanSongName(const QString& name);
    static LyricLoadState resolveLoadState(const std::optional<LyricsReply>& reply);
    static QString stripTrackSuffix(const QString& text);

private:
    QCoro::Task<LyricLoadResult> fetchLyricFromNetwork(Query query);

    Fetcher m_fetcher;
    QList<RetryRule> m_retryRules;
};
