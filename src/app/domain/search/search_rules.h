#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// The kinds one search runs: `All` runs songs, albums and artists.
enum class SearchScope { All, Singles, Albums, Artists };

// A streaming service's song as the search lanes read it, before it becomes a
// library-shaped record.
struct StreamingSearchTrack {
    QString id;
    QString playableId;  // Apple Music's playable id, when known
    QString title;
    QString artist;
    QString album;
    QString coverUrl;
    QString catalogueUrl;
    QString qualityLabel;
    qint64 durationMs = 0;
    bool playabilityKnown = false;
    bool playable = false;
    bool hasPlayParameters = false;
};

// The flags of the search in flight, as the duplicate guard reads them.
struct SearchFlags {
    bool searching = false;
    bool singles = false;
    bool albums = false;
    bool artists = false;
    bool loadingSingles = false;
    bool any() const { return searching || singles || albums || artists || loadingSingles; }
};

// The decisions of the search state and its streaming lanes, pure.
struct APP_EXPORT SearchRules {
    static QString scopeName(SearchScope scope);
    static bool runsSongs(SearchScope scope) { return scope == SearchScope::All || scope == SearchScope::Singles; }
    static bool runsAlbums(SearchScope scope) { return scope == SearchScope::All || scope == SearchScope::Albums; }
    static bool runsArtists(SearchScope scope) { return scope == SearchScope::All || scope == SearchScope::Artists; }

    // Same keyword, and a search of the same kinds still running.
    static bool isDuplicateInFlight(SearchScope scope, const SearchFlags& flags);
    // A repeated keyword whose kind already completed (never for `All`).
    static bool isCachedSkip(SearchScope scope, const QString& keyword, const std::optional<QString>& singles,
                             const std::optional<QString>& albums, const std::optional<QString>& artists);

    // Whether the player's NetEase login reply says it is signed in (once the
    // reply carried an access token at all).
    static bool neteaseLoginSucceeded(const std::optional<QJsonObject>& reply);
    // An access token in "data" or at the top ("access_token" or "accessToken").
    static bool carriesNeteaseAccessToken(const std::optional<QJsonObject>& reply);

    // Apple Music tracks the player can play: a song id, and playable with
    // play parameters unless playability is unknown.
    static bool isPlayableAppleTrack(const StreamingSearchTrack& track);
    static QString resolvedAppleSongId(const StreamingSearchTrack& track);

    // The continuation page after a Rodaz OvAv page (the first by default):
    // the next whenever the service returned anything before its own filtering.
    static std::optional<int> kugouNextPage(int rawCount, int page = 1) {
        return rawCount >= 1 ? std::optional<int>(page + 1) : std::nullopt;
    }
    // The continuation page after a QQ Music page.
    static std::optional<int> qqNextPage(bool hasMore, std::optional<int> nextPage, int page);

    static MusicModel appleSong(const StreamingSearchTrack& track);
    // NetEase song card: id, title, subtitle, cover, song id and artist line.
    static MusicModel neteaseSong(const QJsonObject& card);
    static MusicModel kugouSong(const StreamingSearchTrack& song);
};
