#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// The kinds one search runs: `All` runs songs, albums and artists.
enum class SearchScope { All, Singles, Albums, Artists };

// A streaming service's song as its search client reads it, before it becomes a
// library-shaped record.
struct StreamingSearchTrack {
    QString id;
    QString playableId;  // the id the service plays, when it differs and is known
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

// The decisions of the search state, pure.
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

    // Helpers of the services' song records: a trimmed text or none, a decimal id or none, a title or
    // "Unknown Song".
    static std::optional<QString> nonEmpty(const QString& text);
    static std::optional<qint64> numericId(const QString& text);
    static QString songNameOr(const QString& title);
};
