#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "features/qq_music/data/qq_music_device_control.h"
#include "features/qq_music/data/qq_music_pages.h"
#include "features/qq_music/presentation/qq_music_page_rules.h"
#include <QCoroTask>
#include <QHash>
#include <QVariantMap>
#include <functional>

// How the QQ Music listing pages (singer, library, purchased, liked, new
// releases) name their items when a next page repeats some, and how a row's
// tap reaches the player.
namespace QqMusicListingRules {
using ItemKey = std::function<QString(const QqMusicItem&)>;

// "song:", "songMid:", "album:", "albumMid:", "id:", else type|title|artist.
APP_EXPORT QString artistDetailItemKey(const QqMusicItem& item);
// "songId:", "songMid:", "id:", else title|artist|album.
APP_EXPORT QString songCollectionItemKey(const QqMusicItem& item);
// The id, else the resource id, else type|title|cover.
APP_EXPORT QString libraryItemKey(const QqMusicItem& item);
// The id, else type|title|cover.
APP_EXPORT QString purchasedItemKey(const QqMusicItem& item);
// Type, resource id, album id, album mid and id joined by "|", empty ones included.
APP_EXPORT QString audiobookListingKey(const QqMusicItem& item);
// A followed singer (read as an item): its id, else its mid, else name|portrait.
APP_EXPORT QString followedArtistKey(const QqMusicItem& item);

// `current` then `next` by `key`: a repeated key takes the newer record at the first place.
APP_EXPORT QList<QqMusicItem> mergeItems(const QList<QqMusicItem>& current, const QList<QqMusicItem>& next,
                                         const ItemKey& key);
// The same in place over `index` (key → place in `items`, kept between pages), so
// a page costs its own length however long the list; `replaced`: the places a newer record took.
APP_EXPORT void mergeInto(QList<QqMusicItem>& items, QHash<QString, qsizetype>& index, const QList<QqMusicItem>& next,
                          const ItemKey& key, QList<qsizetype>* replaced = nullptr);
// A followed singer as the row an item list holds.
APP_EXPORT QqMusicItem artistAsItem(const QqMusicArtist& artist);

// A cover the artwork provider fetches: http(s) only, else none.
APP_EXPORT QString cover(const QString& url);

// A tap that plays: the request the options choose, answered as playAnswer() says;
// refused with "暂无可用的节目标识" for an item that cannot be named.
APP_EXPORT QCoro::Task<Outcome<>> play(QqMusicDeviceControl& control, QqMusicItem item, QList<QqMusicItem> queue,
                                       QqMusicPageRules::PlayOptions options);
// The player's answer to a play: taken for code 200; a call that never got its answer
// (timed out, connection lost) fails as that, not as a refusal; else refused in the
// player's message or the fixed text.
APP_EXPORT Outcome<> playAnswer(const QqMusicDeviceControl::Reply& reply);
}  // namespace QqMusicListingRules
