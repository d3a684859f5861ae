/*
 * Decides whether a search can be skipped, because one of its scope is running or its keyword has
 * already completed, and tidies texts and ids for song records. It keeps no state, so callers pass
 * in the current flags and keywords.
 */
#include "domain/search/search_rules.h"

std::optional<QString> SearchRules::nonEmpty(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

std::optional<qint64> SearchRules::numericId(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    // `ok` tells a real "0" from a failure: empty text, "12a" and values beyond 64 bits give none.
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QString SearchRules::songNameOr(const QString& title) {
    const QString t = title.trimmed();
    return t.isEmpty() ? QStringLiteral("Unknown Song") : t;
}

QString SearchRules::scopeName(SearchScope scope) {
    switch (scope) {
    case SearchScope::All: return QStringLiteral("all");
    case SearchScope::Singles: return QStringLiteral("singles");
    case SearchScope::Albums: return QStringLiteral("albums");
    case SearchScope::Artists: return QStringLiteral("artists");
    }
    return {};
}

// Reads only the flags; the caller has to establish that the keyword is the same.
bool SearchRules::isDuplicateInFlight(SearchScope scope, const SearchFlags& f) {
    switch (scope) {
    case SearchScope::All: return f.any();
    case SearchScope::Singles: return f.searching || f.singles || f.loadingSingles;
    case SearchScope::Albums: return f.albums;
    case SearchScope::Artists: return f.artists;
    }
    return false;
}

bool SearchRules::isCachedSkip(SearchScope scope, const QString& keyword, const std::optional<QString>& singles,
                               const std::optional<QString>& albums, const std::optional<QString>& artists) {
    switch (scope) {
    case SearchScope::All: return false;
    // An unset optional equals no keyword, not even an empty one, so a kind that never completed
    // is not skipped.
    case SearchScope::Singles: return singles == keyword;
    case SearchScope::Albums: return albums == keyword;
    case SearchScope::Artists: return artists == keyword;
    }
    return false;
}
