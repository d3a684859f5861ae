#pragma once
#include "app_export.h"
#include "features/apple_music/data/apple_music_records.h"
#include "presentation/widgets/streaming/streaming_list_route.h"
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

// The pages behind the section's rows as the kit's list pages: a home row, a genre, a ranking
// or a collection of the user's library as a grid of cards, and the library's songs as rows.
// Home and library read 25 at a time while the list nears its end; the library asks the
// player's login first. A song card plays its song; another card opens its page.
namespace AppleMusicCollectionList {
inline constexpr int kPageSize = 25;
inline constexpr int kGenreLimit = 80;
// How near the list's end (pixels below what is shown) the next page is read.
inline constexpr double kHomeNearEnd = 180;
inline constexpr double kLibraryNearEnd = 220;

enum class Kind { Home, Genre, Ranking, Library, Songs };
// What a collection page's opener hands: the section's key, its title, the genre and the
// library's collection it is of and, for a ranking, the tab's items (item maps).
struct APP_EXPORT AppleMusicCollectionGiven {
    Q_GADGET
    Q_PROPERTY(QString sectionKey MEMBER sectionKey)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString genreId MEMBER genreId)
    Q_PROPERTY(QString collectionType MEMBER collectionType)
    Q_PROPERTY(QVariantList items MEMBER items)
public:
    QString sectionKey;
    QString title;
    QString genreId;
    QString collectionType;
    QVariantList items;
};
// The route of each kind, by its page's name.
APP_EXPORT StreamingListRoute route(Kind kind);

// "home_style_21_3" gives "21"; a key of another kind gives nothing.
APP_EXPORT QString extractStyleGenreId(const QString& key);
// The first item of each key (the trimmed id, else type, title and subtitle).
APP_EXPORT QList<AppleMusicItem> dedupeItems(const QList<AppleMusicItem>& items);
// Those of `fetched` whose trimmed id is neither blank nor in `seen` (which takes them in).
template <class T>
QList<T> freshById(const QList<T>& fetched, QSet<QString>& seen) {
    QList<T> out;
    for (const T& entry : fetched) {
        const QString id = entry.id.trimmed();
        if (id.isEmpty() || seen.contains(id)) continue;
        seen.insert(id);
        out.append(entry);
    }
    return out;
}
APP_EXPORT AppleMusicItem itemFromMap(const QVariantMap& map);
// "album · artist", either alone, or nothing.
APP_EXPORT QString trackSubtitle(const AppleMusicTrackItem& track);
APP_EXPORT QString trackLetter(const QString& title);
}  // namespace AppleMusicCollectionList
