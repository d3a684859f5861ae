#pragma once
#include "app_export.h"
#include <QString>
#include <QStringList>
#include <optional>

// How each of the account's list pages pages on: its page size, whether
// another page may follow an answer, and the total its title shows.
struct APP_EXPORT KugouMinePaging {
    enum class Kind { favoriteSongs, selfPlaylists, savedPlaylists, favoriteAlbums, favoriteSingers, recentPlays };
    struct Answer {
        int pageRows = 0;      // records the page carried (before hidden ones were dropped, for playlists)
        int listLength = 0;    // rows listed after this page
        qint64 total = 0;      // the answer's total; below 1: unknown
    };
    struct Step {
        qint64 total = 0;
        bool hasMore = false;
        bool advancesPage = false;
    };

    static int pageSize(Kind kind);
    static Step next(Kind kind, const Answer& answer);
    static bool kindFromName(const QString& name, Kind* kind);

    // Parts trimmed, blanks dropped, joined by " · ".
    static QString joinNonEmpty(const QStringList& parts);
    // Trimmed, white space runs removed, lower-cased: equal and not empty.
    static bool isSameText(const QString& a, const QString& b);

    // What the player says of the Kugou song it plays: its id and favourite flag (none: not said).
    struct FavoriteReport {
        QString songId;
        std::optional<bool> collect;
    };
    // The liked song that left the favourites elsewhere between two reports, or empty. Only the
    // same song's flag turning from true to false counts: a song's first report (a player that
    // starts a song says its own default) and a change of song say nothing.
    static QString unfavoritedBetween(const std::optional<FavoriteReport>& before,
                                      const std::optional<FavoriteReport>& now);
};
