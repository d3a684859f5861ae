/*
 * Reads charts, playlists, recommendations, genres and searches through the API client and turns
 * each JSON reply into a list of items. A method builds its query, awaits the client, picks the
 * data array out of the reply, then filters, dedupes or interleaves what was parsed. Chart reads
 * share chartRead, and where a chart may hold nothing the code moves on to another type or to a
 * text search. The state kept between calls is the genre artwork map, which enrichGenreArtwork
 * fills and reads. The coroutines use the object and its client after they resume, so both must
 * outlive every running task.
 */
#include "features/apple_music/data/apple_music_browse.h"
#include "core/log/log_categories.h"
#include "features/apple_music/data/apple_music_catalog.h"
#include <QSet>
#include <vector>

namespace {
const QString kBrowseStorefront = QStringLiteral("cn");
// The order here does not set the order of results: searchPrimary walks its own list of the same
// four names. A type added here alone would be fetched and then ignored.
const QString kBrowseSearchTypes = QStringLiteral("playlists,albums,songs,artists");

void amBrowseLog(const QString& line) { qCDebug(lcData).noquote() << QStringLiteral("[AppleMusicService] ") + line; }

// An offset of zero or below is left out of the query, so a first page carries no offset parameter
// at all.
StrictUrlQuery amBrowseQuery(std::initializer_list<QPair<QString, QString>> items, int offset = 0) {
    StrictUrlQuery q;
    for (const auto& [k, v] : items) q.add(k, v);
    if (offset > 0) q.add(QStringLiteral("offset"), QString::number(offset));
    return q;
}
}  // namespace

// Matches by substring and without regard to case, so "songs" and "library-songs" both pass, while
// "stations", "music-videos" and a blank type do not.
bool AppleMusicBrowse::isPrimaryDisplayType(const AppleMusicItem& item) {
    const QString t = item.type.toLower();
    return t.contains(u"song") || t.contains(u"artist") || t.contains(u"album") || t.contains(u"playlist");
}

QList<AppleMusicItem> AppleMusicBrowse::primaryOnly(const QList<AppleMusicItem>& items) {
    QList<AppleMusicItem> out;
    for (const auto& item : items)
        if (isPrimaryDisplayType(item)) out.append(item);
    return out;
}

// A missing "data", or one that is not an array, becomes an empty array, so a malformed reply
// reads as no items instead of as a failure.
QJsonValue AppleMusicBrowse::dataOf(const QJsonObject& reply) {
    const QJsonValue data = reply.value(u"data");
    return data.isArray() ? data : QJsonValue(QJsonArray());
}

// The value under a chart type is itself a list of charts, hence the extra step compared with
// dataOf: for "albums" the items are at results.albums[0].data. Charts after the first are
// ignored, and any missing level ends in an empty array.
QJsonValue AppleMusicBrowse::chartDataOf(const QJsonObject& reply, const QString& type) {
    const QJsonArray charts = reply.value(u"results").toObject().value(type).toArray();
    if (charts.isEmpty()) return QJsonArray();
    const QJsonValue data = charts.first().toObject().value(u"data");
    return data.isArray() ? data : QJsonValue(QJsonArray());
}

// Ids are compared trimmed but with their case kept, and the item is stored with its id as it
// came. Order is that of first appearance.
QList<AppleMusicItem> AppleMusicBrowse::dedupeById(const QList<AppleMusicItem>& items) {
    QList<AppleMusicItem> out;
    QSet<QString> seen;
    for (const auto& item : items) {
        const QString id = item.id.trimmed();
        if (id.isEmpty() || seen.contains(id)) continue;
        seen.insert(id);
        out.append(item);
    }
    return out;
}

// Takes turns so that one long list can't crowd out the others. With [a, b, c] and [a, d] and a
// limit of 3, the first round gives a and skips the repeated a, the second gives b and d, and the
// result is a, b, d. A list whose turn falls on a repeat waits for the next round.
QList<AppleMusicItem> AppleMusicBrowse::interleaveDistinct(const QList<QList<AppleMusicItem>>& lists, int limit) {
    QList<AppleMusicItem> out;
    if (lists.isEmpty() || limit < 1) return out;
    QList<int> cursors(lists.size(), 0);
    QSet<QString> seen;
    // A round counts as productive if it consumed anything, even only repeats; the loop ends when
    // every cursor has reached the end of its list.
    for (bool took = true; took;) {
        took = false;
        for (int i = 0; i < lists.size(); ++i) {
            if (cursors[i] >= lists[i].size()) continue;
            took = true;
            // The cursor moves before the repeat check, so a skipped item is not met again and the
            // loop always advances.
            const AppleMusicItem& item = lists[i][cursors[i]++];
            const QString key = item.dedupKey();
            if (seen.contains(key)) continue;
            seen.insert(key);
            out.append(item);
            if (out.size() >= limit) return out;
        }
    }
    return out;
}

// Earlier lists win twice: their copy of a repeated item is kept, and they fill the limit first.
// If the first list has 10 distinct items and the limit is 10, nothing from the later lists gets
// in.
QList<AppleMusicItem> AppleMusicBrowse::mergeDistinct(const QList<QList<AppleMusicItem>>& lists, int limit) {
    QList<AppleMusicItem> all;
    for (const auto& list : lists) all += list;
    return AppleMusicCatalog::buildBestMatchItems(all, limit);
}

// Searches type by type, so a playlist cover is preferred to an album or song cover wherever it
// stands in the reply. Types absent from the reply read as empty arrays and are passed over.
QString AppleMusicBrowse::extractArtworkFromSearch(const QJsonObject& reply) {
    const QJsonObject results = reply.value(u"results").toObject();
    for (const char* type : {"playlists", "albums", "songs", "music-videos", "stations"}) {
        for (const QJsonValue& r : results.value(QLatin1String(type)).toObject().value(u"data").toArray()) {
            const QJsonObject artwork = r.toObject().value(u"attributes").toObject().value(u"artwork").toObject();
            QString url = AppleMusicRecordReader::safeString(artwork.value(u"url"));
            if (url.isEmpty()) continue;
            // The URL is a template whose size and format must be filled in before it can be
            // loaded: "{w}x{h}.{f}" becomes "360x360.jpg".
            return url.replace(u"{w}"_qs, u"360"_qs).replace(u"{h}"_qs, u"360"_qs).replace(u"{f}"_qs, u"jpg"_qs);
        }
    }
    return {};
}

// The id is preferred and the title used only when the id is blank: id "34" gives "cn:34", while a
// blank id with title " Pop " gives "cn:pop". Trimming and lowercasing let small differences in
// spelling share one cache entry.
QString AppleMusicBrowse::genreArtworkKey(const AppleMusicItem& genre) {
    const QString id = genre.id.trimmed().toLower();
    return kBrowseStorefront + u':' + (id.isEmpty() ? genre.title.trimmed().toLower() : id);
}

// The strings are taken by value because the coroutine still needs them after it suspends;
// references to a caller's temporaries could dangle by then. A limit below 1 is raised to 1, and
// an empty genre leaves the chart unrestricted.
QCoro::Task<AppleMusicBrowse::Items> AppleMusicBrowse::chartRead(QString storefront, QString type, int limit, int offset,
                                                               QString genre) {
    StrictUrlQuery q;
    q.add(QStringLiteral("types"), type);
    if (!genre.isEmpty()) q.add(QStringLiteral("genre"), genre);
    q.add(QStringLiteral("limit"), QString::number(qMax(1, limit)));
    if (offset > 0) q.add(QStringLiteral("offset"), QString::number(offset));
    const auto reply = co_await m_client.get({u"v1"_qs, u"catalog"_qs, storefront, u"charts"_qs}, q);
    if (!reply) co_return reply.failure();
    // The same `type` serves as the query value and as the key looked up in the reply, so it must
    // name a single type.
    co_return Items::success(AppleMusicItem::fromApiList(chartDataOf(*reply, type)));
}

// Asks for up to `limit` items of each type, then joins them as playlists, albums, songs, artists
// and cuts the whole to `limit`. With a limit of 15, fifteen distinct playlists leave no room for
// the other types.
QCoro::Task<AppleMusicBrowse::Items> AppleMusicBrowse::searchPrimary(QString term, int limit) {
    const auto reply = co_await m_client.get({u"v1"_qs, u"catalog"_qs, kBrowseStorefront, u"search"_qs},
                                             amBrowseQuery({{u"term"_qs, term},
                                                            {u"types"_qs, kBrowseSearchTypes},
                                                            {u"limit"_qs, QString::number(limit)}}));
    if (!reply) co_return reply.failure();
    const QJsonObject results = reply->value(u"results").toObject();
    QList<AppleMusicItem> items;
    for (const char* type : {"playlists", "albums", "songs", "artists"})
        items += AppleMusicItem::fromApiList(results.value(QLatin1String(type)).toObject().value(u"data"));
    // Filtering comes before the cut so that an item which won't be shown can't use up a place.
    co_return Items::success(AppleMusicCatalog::buildBestMatchItems(primaryOnly(items), limit));
}

// The list is the storefront's albums chart; no release date is checked or sorted on.
QCoro::Task<AppleMusicBrowse::Items> AppleMusicBrowse::getHomeNewReleases(int limit, int offset) {
    co_return co_await chartRead(kBrowseStorefront, u"albums"_qs, limit, qMax(0, offset));
}

QCoro::Task<AppleMusicBrowse::Items> AppleMusicBrowse::getHomeHotSongs(int limit, QString storefront, int offset) {
    storefront = AppleMusicApiClient::normalizeStorefront(storefront);
    co_return co_await chartRead(storefront, u"songs"_qs, limit, qMax(0, offset));
}

// Builds artists out of the hot songs: each distinct subtitle becomes one artist. Songs read are
// min(limit, 50), so a limit of 80 reads 50 songs, and songs sharing an artist make the list
// shorter still. The offset counts songs, not artists, so an artist may appear again on the next
// page.
QCoro::Task<AppleMusicBrowse::Items> AppleMusicBrowse::getHomeHotArtists(int limit, int offset) {
    if (noDeveloperToken()) co_return AppleMusicApiClient::noDeveloperToken();
    limit = qMax(1, limit);
    amBrowseLog(QStringLiteral("hot artists skip charts artists for storefront=cn, fallback to songs dedupe"));
    const auto songs = co_await getHomeHotSongs(qMin(limit, kMaxHotArtistSongs), kBrowseStorefront, offset);
    if (!songs) co_return songs;
    QList<AppleMusicItem> artists;
    QSet<QString> keys;
    for (const AppleMusicItem& song : *songs) {
        const QString name = song.subtitle.trimmed();
        // Names are compared trimmed and in lower case. The first song of a name supplies the
        // artwork and link, which makes chart order matter.
        if (name.isEmpty() || keys.contains(name.toLower())) continue;
        keys.insert(name.toLower());
        AppleMusicItem artist;
        // This id is made up locally, for example "artist_some band_12" for song 12, and is not a
        // catalogue artist id. The song id is part of it, so the same artist reached through
        // another song gets a different id.
        artist.id = QStringLiteral("artist_") + name.toLower() + u'_' + song.id;
        artist.type = QStringLiteral("artists");
        artist.title = name;
        artist.subtitle = kHotArtistSubtitle;
        artist.artworkUrl = song.artworkUrl;
        artist.url = song.url;
        artist.typeLabel = QStringLiteral("艺人");
        artists.append(artist);
        if (artists.size() >= limit) break;
    }
    co_return Items::success(artists);
}

// Only an empty answer leads to the playlists chart; a failed request is returned as it is. An
// empty later page takes the same route, reading the chart at the same offset.
QCoro::Task<AppleMusicBrowse::Items> AppleMusicBrowse::getHomeTopicRecommendations(int limit, int offset) {
    limit = qMax(1, limit);
    offset = qMax(0, offset);
    const auto reply = co_await m_client.get({u"v1"_qs, u"catalog"_qs, kBrowseStorefront, u"playlists"_qs},
                                             amBrowseQuery({{u"filter[storefront-chart]"_qs, kBrowseStorefront},
                                                            {u"limit"_qs, QString::number(limit)}},
                                                           offset));
    if (!reply) co_return reply.failure();
    const auto items = AppleMusicItem::fromApiList(dataOf(*reply));
    if (!items.isEmpty()) co_return Items::success(items);
    amBrowseLog(QStringLiteral("topic playlists empty, fallback to charts playlists"));
    co_return co_await chartRead(kBrowseStorefront, u"playlists"_qs, limit, offset);
}

// Needs both tokens, checked before any request is made. `limit` is only sent in the query; the
// list returned is not cut to it.
QCoro::Task<AppleMusicBrowse::Items> AppleMusicBrowse::getHomePersonalizedRecommendations(int limit) {
    if (noDeveloperToken()) co_return AppleMusicApiClient::noDeveloperToken();
    if (!m_client.hasMusicUserToken()) co_return AppleMusicApiClient::noUserToken();
    amBrowseLog(QStringLiteral("personalized request start path=/v1/me/recommendations limit=%1 hasUserToken=true")
                    .arg(limit));
    const auto reply = co_await m_client.get({u"v1"_qs, u"me"_qs, u"recommendations"_qs},
                                             amBrowseQuery({{u"limit"_qs, QString::number(limit)}}), true);
    if (!reply) {
        amBrowseLog(QStringLiteral("personalized request failed error=%1").arg(AppleMusicApiClient::describe(reply.failure())));
        co_return reply.failure();
    }
    QJsonArray contents;
    for (const QJsonValue& group : reply->value(u"data").toArray()) {
        const QJsonArray data =
            group.toObject().value(u"relationships").toObject().value(u"contents").toObject().value(u"data").toArray();
        // Only the first recommendation group that has contents is used, and the groups after it
        // are dropped. If none has any, the result is a successful empty list.
        if (!data.isEmpty()) {
            contents = data;
            break;
        }
    }
    const auto raw = AppleMusicItem::fromApiList(contents);
    const auto visible = primaryOnly(raw);
    const auto deduped = dedupeById(visible);
    amBrowseLog(QStringLiteral("personalized parsed rawCount=%1 visibleCount=%2 dedupedCount=%3")
                    .arg(raw.size())
                    .arg(visible.size())
                    .arg(deduped.size()));
    co_return Items::success(deduped);
}

QCoro::Task<AppleMusicBrowse::Items> AppleMusicBrowse::getHomeGenres() {
    const auto reply = co_await m_client.get({u"v1"_qs, u"catalog"_qs, kBrowseStorefront, u"genres"_qs},
                                             amBrowseQuery({{u"limit"_qs, QString::number(kGenreLimit)}}));
    if (!reply) co_return reply.failure();
    co_return Items::success(AppleMusicItem::fromApiList(dataOf(*reply)));
}

// Best effort: a failed or fruitless search returns the genre unchanged, so the caller sees no
// error. An item that already has artwork, or has no title to search for, costs no request.
QCoro::Task<AppleMusicItem> AppleMusicBrowse::enrichGenreArtwork(AppleMusicItem genre) {
    const QString title = genre.title.trimmed();
    if (!genre.artworkUrl.isEmpty() || title.isEmpty()) co_return genre;
    const QString key = genreArtworkKey(genre);
    // A missing key yields an empty string, which is treated as a miss.
    QString url = m_genreArtwork.value(key);
    if (url.isEmpty()) {
        const auto reply = co_await m_client.get({u"v1"_qs, u"catalog"_qs, kBrowseStorefront, u"search"_qs},
                                                 amBrowseQuery({{u"term"_qs, title},
                                                                {u"types"_qs, u"playlists,albums,songs"_qs},
                                                                {u"limit"_qs, QString::number(kArtworkSearchLimit)}}));
        if (reply) url = extractArtworkFromSearch(*reply);
        if (url.isEmpty()) co_return genre;
        // Only a URL that was found is stored, so a genre without one is searched again on the
        // next call. Other tasks may have changed the map during the await, which is why no
        // iterator or reference into it is held across that point.
        m_genreArtwork.insert(key, url);
    }
    // Fields are copied one by one; a field of AppleMusicItem not named here is left at its
    // default in the result.
    AppleMusicItem out;
    out.id = genre.id;
    out.type = genre.type;
    out.title = genre.title;
    out.subtitle = genre.subtitle;
    out.url = genre.url;
    out.typeLabel = genre.typeLabel;
    out.releaseDate = genre.releaseDate;
    out.artworkUrl = url;
    co_return out;
}

QCoro::Task<AppleMusicBrowse::Items> AppleMusicBrowse::getGenresWithArtwork() {
    const auto genres = co_await getHomeGenres();
    if (!genres || genres->isEmpty()) co_return genres;
    QList<AppleMusicItem> out;
    // Groups limit how many searches run at once. Forty genres make seven groups, six of 6 and a
    // last one of 4.
    for (qsizetype start = 0; start < genres->size(); start += kArtworkGroup) {
        // Coroutine tasks start at once: a group is in flight together, then awaited in order.
        std::vector<QCoro::Task<AppleMusicItem>> group;
        for (qsizetype i = start; i < qMin(start + kArtworkGroup, genres->size()); ++i)
            group.push_back(enrichGenreArtwork(genres->at(i)));
        // Awaiting in index order keeps the genres in catalogue order whichever search finishes
        // first. The next group starts only after the slowest of this one.
        for (auto& task : group) out.append(co_await task);
    }
    co_return Items::success(out);
}

// Tries the charts in order and returns the first that still has items after filtering. Chart
// failures are logged and skipped, so apart from a missing token only the closing search can hand
// a failure to the caller. A blank id gives an empty list at once, even if a name is given.
QCoro::Task<AppleMusicBrowse::Items> AppleMusicBrowse::getHomeGenrePreview(QString genreId, QString genreName) {
    if (noDeveloperToken()) co_return AppleMusicApiClient::noDeveloperToken();
    genreId = genreId.trimmed();
    if (genreId.isEmpty()) co_return Items::success({});
    for (const QString type : {u"playlists"_qs, u"albums"_qs, u"songs"_qs}) {
        const auto items = co_await chartRead(kBrowseStorefront, type, kPreviewLimit, 0, genreId);
        if (!items) {
            amBrowseLog(QStringLiteral("genre preview fallback type=%1 genre=%2 error=%3")
                            .arg(type, genreId, AppleMusicApiClient::describe(items.failure())));
            continue;
        }
        const auto best = AppleMusicCatalog::buildBestMatchItems(primaryOnly(*items), kPreviewLimit);
        if (!best.isEmpty()) co_return Items::success(best);
    }
    genreName = genreName.trimmed();
    if (genreName.isEmpty()) co_return Items::success({});
    co_return co_await searchPrimary(genreName, kPreviewLimit);
}

// Reads the four charts one after another, each with the full limit and the same offset, since any
// of them may turn out empty. A limit of 20 can thus fetch 80 items, which interleaving brings
// down to 20.
QCoro::Task<AppleMusicBrowse::Items> AppleMusicBrowse::getGenreSectionContent(QString genreId, QString genreName,
                                                                            int limit, int offset) {
    if (noDeveloperToken()) co_return AppleMusicApiClient::noDeveloperToken();
    genreId = genreId.trimmed();
    if (genreId.isEmpty()) co_return Items::success({});
    limit = qMax(1, limit);
    offset = qMax(0, offset);
    QList<QList<AppleMusicItem>> lists;
    for (const QString type : {u"playlists"_qs, u"albums"_qs, u"songs"_qs, u"artists"_qs}) {
        const auto items = co_await chartRead(kBrowseStorefront, type, limit, offset, genreId);
        if (!items)
            amBrowseLog(QStringLiteral("genre section charts failed type=%1 genre=%2 error=%3")
                            .arg(type, genreId, AppleMusicApiClient::describe(items.failure())));
        // A failed chart counts as an empty list, so the other types can still fill the section.
        lists.append(items ? primaryOnly(*items) : QList<AppleMusicItem>());
    }
    const auto result = interleaveDistinct(lists, limit);
    // The search is tried only for the first page. It takes no offset, so on a later page it would
    // return the same items again; there an empty result simply ends the list.
    if (!result.isEmpty() || offset > 0 || genreName.trimmed().isEmpty()) co_return Items::success(result);
    const auto found = co_await searchPrimary(genreName.trimmed(), limit);
    if (!found) {
        amBrowseLog(QStringLiteral("genre section search fallback failed genre=%1 error=%2")
                        .arg(genreId, AppleMusicApiClient::describe(found.failure())));
        // Unlike the preview, a failed search becomes an empty success here: once the token check
        // has passed, this method returns no failure.
        co_return Items::success({});
    }
    co_return found;
}
