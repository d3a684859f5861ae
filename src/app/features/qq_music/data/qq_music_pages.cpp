/*
 * Converts the data maps of the player's replies into one record per page kind, and tells whether
 * a record has anything to show. The readers share helpers for paging, optional items, filters and
 * texts, and leave the entries themselves to QqMusicItem and QqMusicArtist. No reader reports an
 * error: unusable entries are dropped from several of the lists, and an optional number that
 * cannot be read stays none.
 */
#include "features/qq_music/data/qq_music_pages.h"
#include "features/qq_music/data/qq_music_values.h"
#include <QJsonArray>

namespace qv = QqMusicValues;

namespace {
// Keeps none apart from 0, which would itself be a page number or offset. The 64-bit value is
// narrowed, so it must lie within the range of int.
std::optional<int> qqPageOptionalInt(const QJsonValue& v) {
    const auto n = qv::nullableInteger(v);
    if (!n) return std::nullopt;
    return int(*n);
}
// An empty map gives none. Without this check fromJson would build an item of blank fields, and
// QqMusicHomeData::hasContent would take it for a real song.
std::optional<QqMusicItem> qqPageItemOrNone(const QJsonValue& v) {
    const QJsonObject o = qv::map(v);
    if (o.isEmpty()) return std::nullopt;
    return QqMusicItem::fromJson(o);
}
// The paging fields both page kinds share.
template <class Page>
void qqPageReadPaging(Page& p, const QJsonObject& o) {
    p.page = int(qv::integer(o.value(u"page")));
    // Overwrites the member default whatever the map holds, so the 20 in the struct applies only
    // to records that were not read from a reply.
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
    // One kind with hits is enough. Only the items count: a page with a totalCount of 40 but no
    // items is still empty.
    for (const QqMusicSearchPageData* p : {&songs, &albums, &artists, &playlists, &audiobooks})
        if (!p->items.isEmpty()) return true;
    return false;
}

QqMusicFollowedArtistData QqMusicFollowedArtistData::fromJson(const QJsonObject& o) {
    QqMusicFollowedArtistData p;
    qqPageReadPaging(p, o);
    // A name is enough here, while the singer tab also asks for an id. Dropped entries do not
    // lower totalCount, which stays as it was sent.
    for (const QJsonObject& e : qv::maps(o.value(u"items")))
        if (QqMusicArtist a = QqMusicArtist::fromJson(e); !a.name.isEmpty()) p.items.append(std::move(a));
    return p;
}

QqMusicHomeData QqMusicHomeData::fromJson(const QJsonObject& o) {
    QqMusicHomeData h;
    const QJsonObject user = qv::map(o.value(u"user"));
    h.complete = qv::flag(o.value(u"complete"));
    h.userName = qv::text(o.value(u"userName"));
    // The flat key wins and the nested user map fills in only for an empty text. Name and avatar
    // are decided separately, so they may come from different places.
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
        // newSongs is left empty here, so the same entries do not stand in two lists: a reply with
        // two newSongs and no latestSongs key gives two latestSongs and no newSongs.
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
    // User name, avatar and the complete flag do not count as content, nor does a similar-songs
    // title or seed song without items.
    if (forYouSong || dailySong) return true;
    for (const QList<QqMusicItem>* l : {&treasures, &songs, &recommendations, &newReleases, &hotMvs, &aiPlaylists,
                                         &newSongs, &latestSongs, &similarRecommendations.items})
        if (!l->isEmpty()) return true;
    return false;
}

namespace {
// Elements that read as empty text are skipped; a value that is not an array gives an empty list.
QStringList qqPageTexts(const QJsonValue& v) {
    QStringList out;
    for (const QJsonValue& e : v.toArray())
        if (const QString t = qv::text(e); !t.isEmpty()) out.append(t);
    return out;
}
std::optional<qint64> qqPageOptionalLong(const QJsonValue& v) { return qv::nullableInteger(v); }
// selectedFilterId refers to a filter by its id, so an entry without one is dropped; a missing
// title is let through.
QList<QqMusicBrowseFilter> qqPageFilters(const QJsonValue& v) {
    QList<QqMusicBrowseFilter> out;
    for (const QJsonObject& e : qv::maps(v))
        if (QqMusicBrowseFilter f = QqMusicBrowseFilter::fromJson(e); !f.id.isEmpty()) out.append(std::move(f));
    return out;
}
QList<QqMusicArtistFilterOption> qqPageArtistOptions(const QJsonValue& v) {
    QList<QqMusicArtistFilterOption> out;
    for (const QJsonObject& e : qv::maps(v)) {
        QqMusicArtistFilterOption option{qv::text(e.value(u"value")), qv::text(e.value(u"title"))};
        // An empty value means no restriction in QqMusicArtistFilters, so an option that has only
        // a title is dropped and does not appear among the choices.
        if (!option.value.isEmpty() && !option.title.isEmpty()) out.append(std::move(option));
    }
    return out;
}
}  // namespace

QqMusicContentDetailData QqMusicContentDetailData::fromJson(const QJsonObject& o) {
    QqMusicContentDetailData d;
    const QString type = qv::text(o.value(u"resourceType"));
    const QString resourceId = qv::text(o.value(u"resourceId"));
    d.complete = qv::flag(o.value(u"complete"));
    d.title = qv::text(o.value(u"title"));
    d.description = qv::text(o.value(u"description"));
    d.artworkUrl = qv::firstText(o, {QStringLiteral("artworkUrl"), QStringLiteral("coverUrl")});
    d.tags = qqPageTexts(o.value(u"tags"));
    // The counts stay optional, so that a count of 0 can be told from one that was not given.
    d.favoriteCount = qqPageOptionalLong(o.value(u"favoriteCount"));
    d.listenCount = qqPageOptionalLong(o.value(u"listenCount"));
    d.songCount = qqPageOptionalLong(o.value(u"songCount"));
    d.isCollected = qv::flag(o.value(u"isCollected"));
    d.folderId = qv::text(o.value(u"folderId"));
    // An explicit id wins; resourceId fills in only for the matching type. Type "playlist" with
    // resourceId "12" gives folderId "12" and leaves albumId alone. The comparison is
    // case-sensitive, so "Playlist" would not match.
    if (d.folderId.isEmpty() && type == u"playlist") d.folderId = resourceId;
    d.albumId = qv::text(o.value(u"albumId"));
    if (d.albumId.isEmpty() && type == u"album") d.albumId = resourceId;
    d.albumMid = qv::text(o.value(u"albumMid"));
    d.page = int(qv::integer(o.value(u"page")));
    d.pageSize = int(qv::integer(o.value(u"pageSize")));
    // A size below 1 counts as not given, and "limit" is read instead: pageSize 0 with limit 30
    // gives 30.
    if (d.pageSize < 1) d.pageSize = int(qv::integer(o.value(u"limit")));
    d.hasMore = qv::flag(o.value(u"hasMore"));
    d.nextPage = qqPageOptionalInt(o.value(u"nextPage"));
    d.cursor = qv::firstText(o, {QStringLiteral("cursor"), QStringLiteral("nextCursor")});
    d.items = QqMusicItem::itemsOf(o.value(u"items"));
    return d;
}

QqMusicArtistDetailData QqMusicArtistDetailData::fromJson(const QJsonObject& o) {
    QqMusicArtistDetailData d;
    d.complete = qv::flag(o.value(u"complete"));
    d.title = qv::firstText(o, {QStringLiteral("title"), QStringLiteral("name")});
    d.description = qv::text(o.value(u"description"));
    d.artworkUrl = qv::firstText(o, {QStringLiteral("artworkUrl"), QStringLiteral("coverUrl")});
    d.isCollected = qv::flag(o.value(u"isCollected"));
    // Unlike the album and playlist ids of the content detail, the singer id takes resourceId
    // without looking at resourceType.
    d.singerId = qv::firstText(o, {QStringLiteral("singerId"), QStringLiteral("resourceId")});
    d.singerMid = qv::text(o.value(u"singerMid"));
    d.page = int(qv::integer(o.value(u"page")));
    d.pageSize = int(qv::integer(o.value(u"pageSize")));
    if (d.pageSize < 1) d.pageSize = int(qv::integer(o.value(u"limit")));
    d.hasMore = qv::flag(o.value(u"hasMore"));
    d.nextPage = qqPageOptionalInt(o.value(u"nextPage"));
    d.items = QqMusicItem::itemsOf(o.value(u"items"));
    return d;
}

QqMusicBrowseFilter QqMusicBrowseFilter::fromJson(const QJsonObject& o) {
    // Filled by position: all four members are texts, so swapping two of them, here or in the
    // struct, would still compile and put the values in the wrong fields.
    return {qv::text(o.value(u"id")), qv::text(o.value(u"title")), qv::text(o.value(u"groupId")),
            qv::text(o.value(u"groupTitle"))};
}

QqMusicZoneData QqMusicZoneData::fromJson(const QJsonObject& o) {
    QqMusicZoneData z;
    z.title = qv::text(o.value(u"title"));
    z.filters = qqPageFilters(o.value(u"filters"));
    z.selectedFilterId = qv::text(o.value(u"selectedFilterId"));
    z.items = QqMusicItem::itemsOf(o.value(u"items"));
    for (const QJsonObject& e : qv::maps(o.value(u"sections"))) {
        QqMusicBrowseSection s{qv::text(e.value(u"title")), qv::text(e.value(u"type")).toLower(),
                               QqMusicItem::itemsOf(e.value(u"items"))};
        // Sections without items are left out, so a section in a record read here has at least one
        // entry.
        if (!s.items.isEmpty()) z.sections.append(std::move(s));
    }
    // This record has no hasMore field; whether the list goes on shows only in nextOffset. None
    // must not be turned into 0, which would be the start of the list again.
    z.nextOffset = qqPageOptionalInt(o.value(u"nextOffset"));
    return z;
}

bool QqMusicZoneData::hasContent() const {
    if (!items.isEmpty()) return true;
    // sections is a public member that can also be filled without fromJson, so each section's
    // items are tested and not just whether there are sections.
    for (const QqMusicBrowseSection& s : sections)
        if (!s.items.isEmpty()) return true;
    return false;
}

QqMusicPlaylistData QqMusicPlaylistData::fromJson(const QJsonObject& o) {
    QqMusicPlaylistData p;
    p.title = qv::text(o.value(u"title"));
    p.filters = qqPageFilters(o.value(u"filters"));
    p.selectedFilterId = qv::text(o.value(u"selectedFilterId"));
    p.items = QqMusicItem::itemsOf(o.value(u"items"));
    p.page = int(qv::integer(o.value(u"page")));
    // hasMore and nextPage are taken as sent and not reconciled, so hasMore can be true while
    // nextPage is none.
    p.hasMore = qv::flag(o.value(u"hasMore"));
    p.nextPage = qqPageOptionalInt(o.value(u"nextPage"));
    return p;
}

QqMusicArtistFilters QqMusicArtistFilters::fromJson(const QJsonObject& o) {
    return {qv::text(o.value(u"area")), qv::text(o.value(u"sex")), qv::text(o.value(u"genre")),
            qv::text(o.value(u"index"))};
}

QqMusicArtistFilters QqMusicArtistFilters::copyWith(std::optional<QString> a, std::optional<QString> s,
                                                    std::optional<QString> g) const {
    // An absent argument keeps the present choice, while one holding an empty text clears it: with
    // an empty area and nothing else given, the area restriction goes and sex, genre and index
    // stay.
    return {a.value_or(area), s.value_or(sex), g.value_or(genre), index};
}

QqMusicArtistData QqMusicArtistData::fromJson(const QJsonObject& o) {
    QqMusicArtistData a;
    a.filters = QqMusicArtistFilters::fromJson(qv::map(o.value(u"filters")));
    // "filters" is the selection the reply belongs to, "filterOptions" the choices for each of the
    // same four names.
    const QJsonObject options = qv::map(o.value(u"filterOptions"));
    a.areaOptions = qqPageArtistOptions(options.value(u"area"));
    a.sexOptions = qqPageArtistOptions(options.value(u"sex"));
    a.genreOptions = qqPageArtistOptions(options.value(u"genre"));
    a.indexOptions = qqPageArtistOptions(options.value(u"index"));
    a.offset = int(qv::integer(o.value(u"offset")));
    a.limit = int(qv::integer(o.value(u"limit")));
    a.totalCount = qv::integer(o.value(u"totalCount"));
    a.hasMore = qv::flag(o.value(u"hasMore"));
    // Continue from this value, not from offset plus the number of items, because entries may be
    // dropped below: with offset 0 and limit 20, one singer without a name leaves 19 items.
    a.nextOffset = qqPageOptionalInt(o.value(u"nextOffset"));
    // The id comes from "id", "resourceId" or "singerId", so a singer known only by a mid is
    // dropped as well.
    for (const QJsonObject& e : qv::maps(o.value(u"items")))
        if (QqMusicArtist s = QqMusicArtist::fromJson(e); !s.id.isEmpty() && !s.name.isEmpty()) a.items.append(std::move(s));
    return a;
}

QqMusicNewContentData QqMusicNewContentData::fromJson(const QJsonObject& o) {
    return {qqPageFilters(o.value(u"filters")), qv::text(o.value(u"selectedFilterId")),
            QqMusicItem::itemsOf(o.value(u"items"))};
}

QqMusicRankData QqMusicRankData::fromJson(const QJsonObject& o) {
    QqMusicRankData d;
    for (const QJsonObject& e : qv::maps(o.value(u"groups"))) {
        QqMusicRankGroup g{qv::text(e.value(u"title")), QqMusicItem::itemsOf(e.value(u"items"))};
        // QqMusicRankData::hasContent asks only whether there are groups and so relies on empty
        // ones being left out here.
        if (!g.items.isEmpty()) d.groups.append(std::move(g));
    }
    return d;
}

QqMusicAudiobookData QqMusicAudiobookData::fromJson(const QJsonObject& o) {
    QqMusicAudiobookData a;
    for (const QJsonObject& e : qv::maps(o.value(u"categories"))) {
        QqMusicAudiobookCategory c{qv::text(e.value(u"id")), qv::text(e.value(u"name")),
                                   qv::nullableInteger(e.value(u"categoryId")), qv::nullableInteger(e.value(u"subCategoryId"))};
        // A name is enough to keep a category. Its numbers stay optional, so a missing categoryId
        // or subCategoryId is not mistaken for 0.
        if (!c.name.isEmpty()) a.categories.append(std::move(c));
    }
    a.recommendations = QqMusicItem::itemsOf(o.value(u"recommendations"));
    for (const QJsonObject& e : qv::maps(o.value(u"ranks"))) {
        QqMusicAudiobookRank r{qv::text(e.value(u"id")), qv::text(e.value(u"title")), QqMusicItem::itemsOf(e.value(u"items"))};
        // A rank needs items but no title; one without items is dropped.
        if (!r.items.isEmpty()) a.ranks.append(std::move(r));
    }
    return a;
}

bool QqMusicAudiobookData::hasContent() const {
    if (!recommendations.isEmpty()) return true;
    for (const QqMusicAudiobookRank& r : ranks)
        if (!r.items.isEmpty()) return true;
    return false;
}

QqMusicProfileData QqMusicProfileData::fromJson(const QJsonObject& o) {
    QqMusicProfileData p;
    p.complete = qv::flag(o.value(u"complete"));
    p.name = qv::text(o.value(u"name"));
    p.avatarUrl = qv::text(o.value(u"avatarUrl"));
    // Lower-cased so that later comparisons need only one spelling.
    p.memberTier = qv::text(o.value(u"memberTier")).toLower();
    // A level of 0 or less is no content by itself in hasContent, whereas any tier or end time
    // text is.
    p.memberLevel = qv::integer(o.value(u"memberLevel"));
    p.memberEndTime = qv::text(o.value(u"memberEndTime"));
    return p;
}
