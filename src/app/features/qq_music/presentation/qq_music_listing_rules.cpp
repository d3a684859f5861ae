/*
 * Tells listing items apart, joins their pages and sends play requests to the device. A key
 * function goes to mergeInto() or mergeItems(), which use it to place items. play() picks one
 * device call by route, and playAnswer() turns the reply into success or a failure with a text.
 */
#include "features/qq_music/presentation/qq_music_listing_rules.h"
#include "data/services/device_api/api_outcome.h"
#include "features/qq_music/data/qq_music_values.h"
#include "features/qq_music/presentation/qq_music_list_rules.h"
#include <QHash>

namespace QqMusicListingRules {

QString artistDetailItemKey(const QqMusicItem& i) { return QqMusicListRules::detailItemKey(i); }

QString songCollectionItemKey(const QqMusicItem& i) { return QqMusicListRules::collectionItemKey(i); }

QString libraryItemKey(const QqMusicItem& i) {
    if (!i.id.isEmpty()) return i.id;
    if (!i.resourceId.isEmpty()) return i.resourceId;
    return i.resourceType + u'|' + i.title + u'|' + i.artworkUrl;
}

// resourceId isn't consulted, unlike in libraryItemKey: without an id, items differ by type, title
// and cover.
QString purchasedItemKey(const QqMusicItem& i) {
    if (!i.id.isEmpty()) return i.id;
    return i.resourceType + u'|' + i.title + u'|' + i.artworkUrl;
}

// All five fields take part, empty ones too: type "album" with only albumId 5 gives "album||5||".
QString audiobookListingKey(const QqMusicItem& i) {
    return QStringList{i.resourceType, i.resourceId, i.albumId, i.albumMid, i.id}.join(u'|');
}

QString followedArtistKey(const QqMusicItem& i) {
    if (!i.id.isEmpty()) return i.id;
    if (!i.singerMid.isEmpty()) return i.singerMid;
    return i.title + u'|' + i.artworkUrl;
}

// index must map the keys of items to their positions, so the two must change together. With [A,
// B] held and [B2, C, C2] arriving, items become [A, B2, C2] and replaced gets 1 and 2: items
// appended in this call count too, and a position can occur twice. The replaced list isn't cleared
// first, and null skips it.
void mergeInto(QList<QqMusicItem>& items, QHash<QString, qsizetype>& index, const QList<QqMusicItem>& next,
               const ItemKey& key, QList<qsizetype>* replaced) {
    for (const QqMusicItem& item : next) {
        const QString k = key(item);
        const auto found = index.constFind(k);
        if (found != index.cend()) {
            items[*found] = item;
            if (replaced) replaced->append(*found);
            continue;
        }
        index.insert(k, items.size());
        items.append(item);
    }
}

// Starts from an empty list, so repeats within current collapse as well.
QList<QqMusicItem> mergeItems(const QList<QqMusicItem>& current, const QList<QqMusicItem>& next, const ItemKey& key) {
    QList<QqMusicItem> out;
    QHash<QString, qsizetype> index;
    mergeInto(out, index, current, key);
    mergeInto(out, index, next, key);
    return out;
}

QqMusicItem artistAsItem(const QqMusicArtist& a) {
    QqMusicItem i;
    i.id = a.id;
    i.title = a.name;
    i.singerId = a.id;
    i.singerMid = a.mid;
    i.artworkUrl = a.artworkUrl;
    i.resourceId = a.resourceId;
    i.resourceType = QStringLiteral("artist");
    i.raw = QJsonObject{{"id", a.id}, {"name", a.name}, {"mid", a.mid}, {"artworkUrl", a.artworkUrl},
                        {"resourceId", a.resourceId}, {"resourceType", "artist"}};
    return i;
}

QString cover(const QString& url) { return QqMusicListRules::coverSource(url); }

Outcome<> playAnswer(const QqMusicDeviceControl::Reply& reply) {
    if (reply && !reply->ok())
        if (const auto unanswered = ApiOutcome::unanswered(reply->error)) return *unanswered;
    // A failed or absent reply that got past the check above goes on as an empty object, with no
    // code or message to read.
    const QJsonObject raw = reply && reply->ok() ? (*reply)->raw : QJsonObject();
    if (QqMusicValues::isSuccessCode(raw.value(u"code"))) return Outcome<>();
    const QString said = QqMusicValues::text(raw.value(u"message")).trimmed();
    return Failure{OutcomeKind::Refused, said.isEmpty() ? QStringLiteral("播放失败，请检查设备状态") : said};
}

// control is a reference and must outlive the coroutine; item, queue and options are copies held
// across the await.
QCoro::Task<Outcome<>> play(QqMusicDeviceControl& control, QqMusicItem item, QList<QqMusicItem> queue,
                          QqMusicPageRules::PlayOptions o) {
    using Route = QqMusicPageRules::PlayRoute;
    // Filled in before playRoute() runs, so the route is chosen with the length at hand: 30 queued
    // items give 30. A size set by the caller stays.
    if (!o.queueSize && !queue.isEmpty()) o.queueSize = int(queue.size());
    QqMusicDeviceControl::Reply reply;
    switch (QqMusicPageRules::playRoute(item, o)) {
    case Route::notPlayable: co_return Failure{OutcomeKind::Refused, QStringLiteral("暂无可用的节目标识")};
    case Route::recentSource: reply = co_await control.playRecentSource(item); break;
    case Route::playlistSource: reply = co_await control.playPlaylistSource(o.playlistFolderId.trimmed(), item); break;
    case Route::albumSource:
        reply = co_await control.playAlbumSource(o.albumId.trimmed(), o.albumMid.trimmed(), item);
        break;
    case Route::artistSource:
        reply = co_await control.playArtistSource(o.singerId.trimmed(), o.singerMid.trimmed(), item);
        break;
    // Dereferences selectedIndex, so this case relies on playRoute() choosing it only when an
    // index is set.
    case Route::queue: reply = co_await control.playPlaylist(queue, *o.selectedIndex, o.allowIdentityFallback); break;
    case Route::single: reply = co_await control.playSingle(item, o.allowIdentityFallback); break;
    }
    co_return playAnswer(reply);
}
}  // namespace QqMusicListingRules
