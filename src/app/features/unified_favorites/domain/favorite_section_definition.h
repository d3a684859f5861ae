#pragma once
#include "app_export.h"
#include <QString>

// A source of the favourites hub: the player's library, its recent plays, or
// a streaming service by the source kind it is registered under. The name is
// what stored keys and the pages carry ("local", "recent", a source kind).
class APP_EXPORT FavoriteSource {
public:
    static const FavoriteSource local;
    static const FavoriteSource recent;

    // The library.
    FavoriteSource() : m_name(QStringLiteral("local")) {}
    explicit FavoriteSource(QString name) : m_name(std::move(name)) {}

    const QString& name() const { return m_name; }
    // A streaming service's source: neither the library nor the recent plays.
    bool isStreaming() const { return m_name != u"local" && m_name != u"recent"; }

    friend bool operator==(const FavoriteSource& a, const FavoriteSource& b) { return a.m_name == b.m_name; }
    friend bool operator!=(const FavoriteSource& a, const FavoriteSource& b) { return a.m_name != b.m_name; }
    friend bool operator<(const FavoriteSource& a, const FavoriteSource& b) { return a.m_name < b.m_name; }

private:
    QString m_name;
};

inline const FavoriteSource FavoriteSource::local{QStringLiteral("local")};
inline const FavoriteSource FavoriteSource::recent{QStringLiteral("recent")};

enum class FavoriteResourceType { song, playlist, album, artist };
enum class FavoriteMembershipRole { liked, owned, recent, recentlyAdded, saved };

// One section of a source, as the hub defines it.
struct FavoriteSectionDefinition {
    QString id;
    QString defaultTitle;  // Simplified Chinese
    FavoriteSource source = FavoriteSource::local;
    FavoriteResourceType resourceType = FavoriteResourceType::song;
    FavoriteMembershipRole role = FavoriteMembershipRole::saved;
    // The catalogue key of the section's title; empty: the hub's own table, else `defaultTitle`.
    QString titleKey = {};
};
