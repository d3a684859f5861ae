/*
 * Runs text searches against the catalogue and turns the replies into items, tracks, hints or
 * plain JSON objects. Searches go through searchRequest, while the hints have their own path and
 * call the client directly. The combined search loops over searchCatalogPage and carries the
 * accepted set of types from page to page; the single-type searches loop until the limit, an empty
 * page or a short one. A page that fails discards the pages gathered before it. The overrides at
 * the end adapt these results to the search service interface and keep no state of their own.
 */
#include "features/apple_music/data/apple_music_catalog.h"
#include "core/log/log_categories.h"
#include "features/apple_music/data/apple_music_device_control.h"
#include <QSet>

namespace {
const QString kAmStorefront = QStringLiteral("cn");
// These names are also the keys read back in searchCatalogPage; a type added here needs a matching
// read there.
const QString kAmAllTypes = QStringLiteral("songs,albums,artists,playlists,music-videos,stations");
const QString kAmCoreTypes = QStringLiteral("songs,albums,artists,playlists");

// A type missing from the reply gives an undefined value, not an empty array, and is passed to the
// parser like that.
QJsonValue amDataOf(const QJsonObject& reply, const QString& type) {
    return reply.value(u"results").toObject().value(type).toObject().value(u"data");
}

QList<QJsonObject> amJsonOf(const QList<AppleMusicItem>& items) {
    QList<QJsonObject> out;
    for (const auto& item : items) out.append(item.toJson());
    return out;
}

// Walks any shape of JSON and gathers each distinct string value, so the hints don't depend on one
// reply layout. {"terms": ["pop", "rock", "pop"]} yields pop and rock; the key "terms" is not
// collected, and numbers, booleans and nulls are ignored.
void amCollectHints(const QJsonValue& value, QStringList& out) {
    if (value.isString()) {
        if (!out.contains(value.toString())) out.append(value.toString());
    } else if (value.isArray()) {
        for (const QJsonValue& v : value.toArray()) amCollectHints(v, out);
    } else if (value.isObject()) {
        const QJsonObject o = value.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) amCollectHints(it.value(), out);
    }
}
}  // namespace

// Limit and offset are sent as given, an offset of zero included. Clamping and page size are the
// callers' work.
QCoro::Task<AppleMusicCatalog::Result<QJsonObject>> AppleMusicCatalog::searchRequest(QString term, QString types,
                                                                                   int limit, int offset) {
    StrictUrlQuery q;
    q.add(QStringLiteral("term"), term);
    q.add(QStringLiteral("types"), types);
    q.add(QStringLiteral("limit"), QString::number(limit));
    q.add(QStringLiteral("offset"), QString::number(offset));
    co_return co_await m_client.get({u"v1"_qs, u"catalog"_qs, kAmStorefront, u"search"_qs}, q);
}

// Keeps input order, so whatever the caller puts first has priority. With a, b, a, c and a limit
// of 3 the result is a, b, c, as the repeat takes no place.
QList<AppleMusicItem> AppleMusicCatalog::buildBestMatchItems(const QList<AppleMusicItem>& items, int limit) {
    QList<AppleMusicItem> out;
    QSet<QString> seen;
    for (const AppleMusicItem& item : items) {
        // Checked before anything is added, so a limit of zero or below returns an empty list.
        if (out.size() >= limit) break;
        const QString key = item.dedupKey();
        if (seen.contains(key)) continue;
        seen.insert(key);
        out.append(item);
    }
    return out;
}

// The best matches are not tested because they are built from these same six lists.
bool AppleMusicCatalog::SearchPage::empty() const {
    return result.songs.isEmpty() && result.albums.isEmpty() && result.artists.isEmpty() && result.playlists.isEmpty() &&
           result.musicVideos.isEmpty() && stations.isEmpty();
}

// The returned page says which set of types was accepted, and the caller should pass that flag
// back for the next page. If the second attempt fails as well, its failure is the one returned.
QCoro::Task<AppleMusicCatalog::Result<AppleMusicCatalog::SearchPage>> AppleMusicCatalog::searchCatalogPage(
    QString term, int limit, int offset, bool coreTypes) {
    QString types = coreTypes ? kAmCoreTypes : kAmAllTypes;
    auto reply = co_await searchRequest(term, types, limit, offset);
    // Only a catalogue that answered and refused the wider types is asked again: a silent one
    // has had the client's deadline already, and a second wait would double it.
    if (!reply && reply.status() != 0 && offset == 0 && !coreTypes) {
        qCDebug(lcData).noquote() << QStringLiteral(
                                         "[AppleMusicService] search primary types failed, fallback to core types "
                                         "storefront=%1 error=%2")
                                         .arg(kAmStorefront, AppleMusicApiClient::describe(reply.failure()));
        // Remembered in the page so that later pages ask for the core types directly; with an
        // offset above zero they would not get this second attempt.
        coreTypes = true;
        reply = co_await searchRequest(term, kAmCoreTypes, limit, 0);
    }
    if (!reply) co_return reply.failure();
    SearchPage page;
    page.coreTypes = coreTypes;
    // Types that were not requested come out as empty lists, as music videos and stations do after
    // the fall back to core types.
    page.result.songs = AppleMusicItem::fromApiList(amDataOf(*reply, u"songs"_qs));
    page.result.albums = AppleMusicItem::fromApiList(amDataOf(*reply, u"albums"_qs));
    page.result.artists = AppleMusicItem::fromApiList(amDataOf(*reply, u"artists"_qs));
    page.result.playlists = AppleMusicItem::fromApiList(amDataOf(*reply, u"playlists"_qs));
    page.result.musicVideos = AppleMusicItem::fromApiList(amDataOf(*reply, u"music-videos"_qs));
    page.stations = AppleMusicItem::fromApiList(amDataOf(*reply, u"stations"_qs));
    const AppleMusicSearchResult& r = page.result;
    // Songs come first and can fill the list alone: with a limit of 25, 25 distinct songs leave no
    // room for albums or artists.
    page.result.bestMatch = buildBestMatchItems(r.songs + r.albums + r.artists + r.playlists + r.musicVideos + page.stations,
                                                limit);
    co_return Result<SearchPage>::success(page);
}

// The limit applies to each type separately. A limit of 60 asks for pages of 25, 25 and 10 at
// offsets 0, 25 and 50. There is no upper clamp here as in the single-type searches, so a large
// limit means many requests.
QCoro::Task<AppleMusicCatalog::Result<AppleMusicSearchResult>> AppleMusicCatalog::searchCatalogResult(QString term,
                                                                                                    int limit) {
    term = term.trimmed();
    if (term.isEmpty()) co_return Result<AppleMusicSearchResult>::success({});
    limit = qMax(1, limit);
    bool coreTypes = false;
    QList<AppleMusicItem> songs, albums, artists, playlists, videos, stations;
    for (int offset = 0; offset < limit;) {
        const int pageSize = qMin(limit - offset, kPageSize);
        const auto page = co_await searchCatalogPage(term, pageSize, offset, coreTypes);
        if (!page) co_return page.failure();
        // Once a page has fallen back to the core types, the remaining pages start with them and
        // avoid one refused request each.
        coreTypes = page->coreTypes;
        songs += page->result.songs;
        albums += page->result.albums;
        artists += page->result.artists;
        playlists += page->result.playlists;
        videos += page->result.musicVideos;
        stations += page->stations;
        // Stops only when every type came back empty; one type running out must not cut off the
        // others.
        if (page->empty()) break;
        offset += pageSize;
    }
    AppleMusicSearchResult result;
    // Each page was read on its own, so an item may occur on two of them. Repeats are removed
    // again over the joined lists, and the pages' own best matches are not used.
    result.songs = buildBestMatchItems(songs, limit);
    result.albums = buildBestMatchItems(albums, limit);
    result.artists = buildBestMatchItems(artists, limit);
    result.playlists = buildBestMatchItems(playlists, limit);
    result.musicVideos = buildBestMatchItems(videos, limit);
    const auto processedStations = buildBestMatchItems(stations, limit);
    // Rebuilt from the lists already deduped, in the same order of types as on a single page.
    result.bestMatch = buildBestMatchItems(result.songs + result.albums + result.artists + result.playlists +
                                               result.musicVideos + processedStations,
                                           limit);
    co_return Result<AppleMusicSearchResult>::success(result);
}

// Limits above 100 are cut to 100, which means at most four requests. A limit of 60 from offset 10
// asks for 25 at 10, 25 at 35 and 10 at 60.
QCoro::Task<AppleMusicCatalog::Result<QList<AppleMusicTrackItem>>> AppleMusicCatalog::searchCatalogTracks(
    QString term, int limit, int offset) {
    term = term.trimmed();
    if (term.isEmpty() || limit < 1) co_return Result<QList<AppleMusicTrackItem>>::success({});
    limit = qMin(limit, kMaxPagedLimit);
    offset = qMax(0, offset);
    QList<AppleMusicTrackItem> out;
    QSet<QString> seen;
    for (int fetched = 0; fetched < limit;) {
        const int pageSize = qMin(limit - fetched, kPageSize);
        const auto reply = co_await searchRequest(term, u"songs"_qs, pageSize, offset);
        if (!reply) co_return reply.failure();
        const auto page = AppleMusicTrackItem::fromApiList(amDataOf(*reply, u"songs"_qs));
        if (page.isEmpty()) break;
        for (const auto& track : page) {
            const QString id = track.resolvedSongId();
            // A track without a resolved song id is dropped, whereas searchCatalogItemsPage keeps
            // items with a blank id.
            if (id.isEmpty() || seen.contains(id)) continue;
            seen.insert(id);
            out.append(track);
        }
        // Both counters move by the size requested, not by the tracks kept. Dropped tracks are
        // therefore not made up for, and the result can be shorter than the limit.
        offset += pageSize;
        fetched += pageSize;
        // Fewer entries than requested means the catalogue has run out, which saves a further
        // request. The raw page is measured, so repeats don't end the loop early.
        if (page.size() < pageSize) break;
    }
    // Guards the limit in case a reply held more entries than were asked for.
    co_return Result<QList<AppleMusicTrackItem>>::success(out.mid(0, limit));
}

// `type` is both the query value and the key read from the reply, so it must be one type: a list
// such as "songs,albums" would match no key. Paging and clamping work as in searchCatalogTracks.
QCoro::Task<AppleMusicCatalog::Result<QList<AppleMusicItem>>> AppleMusicCatalog::searchCatalogItemsPage(
    QString term, int limit, int offset, QString type) {
    term = term.trimmed();
    if (term.isEmpty() || limit < 1) co_return Result<QList<AppleMusicItem>>::success({});
    limit = qMin(limit, kMaxPagedLimit);
    offset = qMax(0, offset);
    QList<AppleMusicItem> out;
    QSet<QString> seen;
    for (int fetched = 0; fetched < limit;) {
        const int pageSize = qMin(limit - fetched, kPageSize);
        const auto reply = co_await searchRequest(term, type, pageSize, offset);
        if (!reply) co_return reply.failure();
        const auto page = AppleMusicItem::fromApiList(amDataOf(*reply, type));
        if (page.isEmpty()) break;
        for (const auto& item : page) {
            const QString id = item.id.trimmed();
            // Items with a blank id can't be compared, so all of them are kept; only known ids are
            // checked for repeats.
            if (!id.isEmpty() && seen.contains(id)) continue;
            if (!id.isEmpty()) seen.insert(id);
            out.append(item);
        }
        offset += pageSize;
        fetched += pageSize;
        if (page.size() < pageSize) break;
    }
    co_return Result<QList<AppleMusicItem>>::success(out.mid(0, limit));
}

QCoro::Task<AppleMusicCatalog::Result<QStringList>> AppleMusicCatalog::getSearchHints(QString term) {
    term = term.trimmed();
    if (term.isEmpty()) co_return Result<QStringList>::success({});
    StrictUrlQuery q;
    q.add(QStringLiteral("term"), term);
    q.add(QStringLiteral("limit"), QString::number(kMaxHints));
    const auto reply = co_await m_client.get({u"v1"_qs, u"catalog"_qs, kAmStorefront, u"search"_qs, u"hints"_qs}, q);
    if (!reply) co_return reply.failure();
    QStringList collected, hints;
    if (reply->contains(u"results")) amCollectHints(reply->value(u"results"), collected);
    // The limit is applied again here because the walk collects every string in the results, which
    // can be more than the number of hints requested.
    for (const QString& text : collected) {
        const QString t = text.trimmed();
        if (!t.isEmpty() && hints.size() < kMaxHints) hints.append(t);
    }
    co_return Result<QStringList>::success(hints);
}

QCoro::Task<bool> AppleMusicCatalog::ensureCatalogToken(bool forceRefresh) {
    co_return co_await m_client.deviceControl().ensureCatalogToken(forceRefresh);
}

StreamingSearchTrack AppleMusicCatalog::searchTrack(const AppleMusicTrackItem& track) {
    StreamingSearchTrack t;
    t.id = track.id;
    t.playableId = track.playableSongId;
    t.title = track.title;
    // A blank artist name falls back to the subtitle, so the track still shows a line of text for
    // its artist.
    t.artist = track.artistName.trimmed().isEmpty() ? track.subtitle : track.artistName;
    t.album = track.albumName;
    t.coverUrl = track.artworkUrl;
    t.catalogueUrl = track.targetUrl;
    t.durationMs = track.durationMs;
    t.playabilityKnown = track.playabilityKnown;
    t.playable = track.isPlayable;
    t.hasPlayParameters = track.hasPlayParameters;
    return t;
}

// The interface puts the term last while searchCatalogTracks puts it first. Its rules carry over:
// a blank term or a limit below 1 gives an empty success without a request.
QCoro::Task<Outcome<QList<StreamingSearchTrack>>> AppleMusicCatalog::searchCatalogSongs(int limit, int offset,
                                                                                                QString term) {
    const auto tracks = co_await searchCatalogTracks(term, limit, offset);
    if (!tracks) co_return tracks.failure();
    QList<StreamingSearchTrack> out;
    for (const auto& track : *tracks) out.append(searchTrack(track));
    co_return Outcome<QList<StreamingSearchTrack>>::success(out);
}

QCoro::Task<Outcome<QList<QJsonObject>>> AppleMusicCatalog::searchCatalogAlbums(int limit, int offset,
                                                                                        QString term) {
    const auto items = co_await searchCatalogItemsPage(term, limit, offset, u"albums"_qs);
    if (!items) co_return items.failure();
    co_return Outcome<QList<QJsonObject>>::success(amJsonOf(*items));
}

QCoro::Task<Outcome<QList<QJsonObject>>> AppleMusicCatalog::searchCatalogArtists(int limit, int offset,
                                                                                         QString term) {
    const auto items = co_await searchCatalogItemsPage(term, limit, offset, u"artists"_qs);
    if (!items) co_return items.failure();
    co_return Outcome<QList<QJsonObject>>::success(amJsonOf(*items));
}

// Runs the whole combined search but passes on only the albums and artists; the other types are
// fetched and dropped. A limit below 1 counts as 1 here, unlike in the single-type lanes.
QCoro::Task<Outcome<AppleMusicSearchService::Catalog>> AppleMusicCatalog::searchCatalog(int limit,
                                                                                                 QString term) {
    const auto result = co_await searchCatalogResult(term, limit);
    if (!result) co_return result.failure();
    co_return Outcome<Catalog>::success(Catalog{amJsonOf(result->albums), amJsonOf(result->artists)});
}
