#pragma once
#include "app_export.h"
#include "data/services/device_api/lyrics_records.h"
#include "data/services/lyrics/lyric_load_result.h"
#include <QCoroTask>
#include <QJsonObject>
#include <functional>

// The app side of the player's lyrics search: cleans the query, asks the
// player, retries once with the external Rodaz OvAv path when the player found
// nothing for such a track, and parses the LRC answer. Holds only its fetcher.
class APP_EXPORT LyricService {
public:
    static constexpr auto kKugouHifiPackage = "com.vessany.kugouhifi";
    static constexpr auto kKugouHifiExternalPrefix = "external_com.vessany.kugouhifi:";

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
    struct FallbackQuery {
        QString musicPath;
        QString remoteSourceId;
        QString songId;
        bool operator==(const FallbackQuery&) const = default;
    };
    // Sends the query to the player ("/music/getLyrics/v2/json") and gives the
    // reply, or none; the device API client's lyrics call.
    using Fetcher = std::function<QCoro::Task<std::optional<LyricsReply>>(Query)>;

    explicit LyricService(Fetcher fetcher) : m_fetcher(std::move(fetcher)) {}
    bool hasFetcher() const { return bool(m_fetcher); }

    // Never fails: every error becomes the failure result.
    QCoro::Task<LyricLoadResult> loadLyricForSong(Query song);
    static LyricModel createEmptyLyric() { return {}; }
    static LyricModel parseLrcContent(const QString& text);

    static QString cleanSongName(const QString& name);
    static LyricLoadState resolveLoadState(const std::optional<LyricsReply>& reply);
    // None, with the reason in `error`, for an undecodable percent escape in an id.
    static std::optional<FallbackQuery> buildKugouHifiFallbackQuery(const QString& musicPath,
                                                                    const QString& remoteSourceId,
                                                                    const QString& songId,
                                                                    const QString& sourcePlatform,
                                                                    std::optional<int> trackId,
                                                                    QString* error = nullptr);
    static std::optional<QString> extractKugouHifiSongId(const QString& text, QString* error = nullptr);
    static QString stripTrackSuffix(const QString& text);

private:
    QCoro::Task<LyricLoadResult> fetchLyricFromNetwork(Query query);

    Fetcher m_fetcher;
};
