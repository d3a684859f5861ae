#include "features/qq_music/data/qq_music_pages.h"
#include "features/qq_music/data/qq_music_values.h"

namespace qv = QqMusicValues;

namespace {
std::optional<int> qqPageOptionalInt(const QJsonValue& v) {
    const auto n = qv::nullableInteger(v);
    if (!n) return std::nullopt;
    return int(*n);
}
std::optional<QqMusicItem> qqPageItemOrNone(const QJsonValue& v) {
    const QJsonObject o = qv::map(v);
    if (o.isEmpty()) return std::nullopt;
    return QqMusicItem::fromJson(o);
}
// The paging fields both page kinds share.
template <class Page>
void qqPageReadPaging(Page& p, const QJsonObject& o) {
    p.page = int(qv::integer(o.value(u"page")));
    p.pageSize = int(qv::integer(o.value(u"pageSize")));
    p.totalCount = qv::integer(o.value(u"totalCount"));
    p.hasMore = qv::flag(o.value(u"hasMore"));
    p.nextPage = qqPageOptionalInt(o.value(u"nextPage"));
}
}  // namespace

QqMusicSearchPageData QqMusicSearchPageData::fromJson(const QJsonObject& o) {
    QqMusicSearchPageData p;
    qqPageReadPaging(p, o);
    p.cursor = qv::firstText(o, {QStringLiteral("cursor"), QStringLiteral("nextCursor")});
    p.items = QqMusicItem::itemsOf(o.value(u"items"));
    return p;
}

bool QqMusicSearchData::hasContent() const {
    for (const QqMusicSearchPageData* p : {&songs, &albums, &artists, &playlists, &audiobooks})
        if (!p->items.isEmpty()) return true;
    return false;
}

QqMusicFollowedArtistData QqMusicFollowedArtistData::fromJson(const QJsonObject& o) {
    QqMusicFollowedArtistData p;
    qqPageReadPaging(p, o);
    for (const QJsonObject& e : qv::maps(o.value(u"items")))
        if (QqMusicArtist a = QqMusicArtist::fromJson(e); !a.name.isEmpty()) p.items.append(std::move(a));
    return p;
}

QqMusicHomeData QqMusicHomeData::fromJson(const QJsonObject& o) {
    QqMusicHomeData h;
    const QJsonObject user = qv::map(o.value(u"user"));
    h.complete = qv::flag(o.value(u"complete"));
    h.userName = qv::text(o.value(u"userName"));
    if (h.userName.isEmpty()) h.userName = qv::text(user.value(u"name"));
    h.userAvatarUrl = qv::text(o.value(u"userAvatarUrl"));
    if (h.userAvatarUrl.isEmpty()) h.userAvatarUrl = qv::text(user.value(u"avatarUrl"));
    h.treasures = QqMusicItem::itemsOf(o.value(u"treasures"));
    h.songs = QqMusicItem::itemsOf(o.value(u"songs"));
    h.recommendations = QqMusicItem::itemsOf(o.value(u"recommendations"));
    h.newReleases = QqMusicItem::itemsOf(o.value(u"newReleases"));
    h.hotMvs = QqMusicItem::itemsOf(o.value(u"hotMvs"));
    h.aiPlaylists = QqMusicItem::itemsOf(o.value(u"aiPlaylists"));
    // The key's presence decides, whatever its value.
    if (o.contains(u"latestSongs")) {
        h.newSongs = QqMusicItem::itemsOf(o.value(u"newSongs"));
        h.latestSongs = QqMusicItem::itemsOf(o.value(u"latestSongs"));
    } else {
        h.latestSongs = QqMusicItem::itemsOf(o.value(u"newSongs"));
    }
    const QJsonObject similar = qv::map(o.value(u"similarRecommendations"));
    h.similarRecommendations = {qv::text(similar.value(u"title")), qqPageItemOrNone(similar.value(u"seedSong")),
                                QqMusicItem::itemsOf(similar.value(u"items"))};
    h.forYouSong = qqPageItemOrNone(o.value(u"forYouSong"));
    h.dailySong = qqPageItemOrNone(o.value(u"dailySong"));
    return h;
}

bool QqMusicHomeData::hasContent() const {
    if (forYouSong || dailySong) return true;
    for (const QList<QqMusicItem>* l : {&treasures, &songs, &recommendations, &newReleases, &hotMvs, &aiPlaylists,
                                         &newSongs, &latestSongs, &similarRecommendations.items})
        if (!l->isEmpty()) return true;
    return false;
}
