/*
 * Reads what the album, playlist, artist and song pages show and turns the JSON replies into items
 * and tracks. Track lists and playlist details go to the catalogue first; when it answers empty or
 * refuses and a user token is held, the same id is tried in the user's library. An artist page is
 * put together from relation requests plus a name search, so a relation that fails only thins the
 * page. Tracks of a regional chart pass through one more step, which looks up equivalent songs in
 * other storefronts before the list is returned. Every public page read first checks for a
 * developer token and ends in that failure without one.
 */
#include "features/apple_music/data/apple_music_details.h"
#include "core/async/off_thread.h"
#include "core/log/log_categories.h"
#include "features/apple_music/data/apple_music_rankings.h"

namespace {
void amDetailLog(const QString& line) { qCDebug(lcData).noquote() << QStringLiteral("[AppleMusicService] ") + line; }

Failure amDetailNoToken() { return AppleMusicApiClient::noDeveloperToken(); }

// Ids are trimmed, blank ones dropped and repeats removed with the first-seen order kept, so " 1",
// "2", "1" gives "1", "2". A song listed twice is then asked about once in the equivalents
// request.
QStringList amDetailDistinct(const QList<AppleMusicTrackItem>& tracks) {
    QStringList out;
    for (const auto& t : tracks)
        if (const QString id = t.id.trimmed(); !id.isEmpty() && !out.contains(id)) out.append(id);
    return out;
}

// An empty list becomes nullopt, which lets callers tell a reply without a record from a request
// that failed.
std::optional<AppleMusicItem> amFirstItem(const QJsonObject& reply) {
    const auto items = AppleMusicItem::fromApiList(AppleMusicBrowse::dataOf(reply));
    if (items.isEmpty()) return std::nullopt;
    return items.first();
}
// The library is asked when the catalogue answered without the list (an empty
// page, a 4xx); a platform that is down or silent is not asked twice over.
template <class T>
bool amTriesLibrary(const Outcome<T>& catalog) {
    return catalog.ok() || catalog.kind() == OutcomeKind::Refused;
}

// What a list's read ends in without the library: the catalogue's "not here" is
// an empty list, any other failure stays a failure.
AppleMusicDetails::Tracks amCatalogOnly(const AppleMusicDetails::Tracks& catalog) {
    if (!catalog && catalog.kind() == OutcomeKind::Refused) return AppleMusicDetails::Tracks::success({});
    return catalog;
}
}  // namespace

// Matches the prefix that artistFallbackItem puts on ids it makes up, ignoring case and outer
// spaces. getArtistDetail relies on this to keep such ids out of request paths, so the two
// prefixes must stay the same.
bool AppleMusicDetails::isSyntheticArtistId(const QString& id) {
    return id.trimmed().toLower().startsWith(u"artist_");
}

// Builds a stand-alone artist record when neither the catalogue nor the search gave one. With a
// blank id, one is made from the title: "Foo Bar" becomes "artist_foo_bar", which
// isSyntheticArtistId recognises when the page is opened again. A given id is kept, trimmed.
AppleMusicItem AppleMusicDetails::artistFallbackItem(const QString& id, const QString& name, const QString& artworkUrl) {
    AppleMusicItem item;
    item.type = QStringLiteral("artists");
    item.title = name.trimmed().isEmpty() ? QStringLiteral("未知艺人") : name.trimmed();
    item.id = id.trimmed().isEmpty() ? QStringLiteral("artist_") + QString(item.title.toLower()).replace(u' ', u'_')
                                     : id.trimmed();
    item.artworkUrl = artworkUrl.trimmed();
    item.typeLabel = QStringLiteral("艺人");
    return item;
}

// Pages through a tracks path until maxItems is used up or a page comes back short. A failure on
// any page ends the whole read with that failure, and the pages already collected are dropped, so
// a caller never takes a partial list for a full one.
QCoro::Task<AppleMusicDetails::Tracks> AppleMusicDetails::getTrackCollection(int maxItems, int pageSize, int offset,
                                                                           QStringList path, bool withUserToken) {
    // The bounds turn 0 or a negative count into 1 and 1000 into 300, and a negative offset into
    // 0. pageSize is not bounded here, so callers must pass at least 1: it drives both the
    // countdown and the offset.
    maxItems = qBound(1, maxItems, kMaxCollection);
    offset = qMax(0, offset);
    QList<AppleMusicTrackItem> out;
    while (maxItems > 0) {
        // The last page asks only for what is still wanted. The catalogue reads of 200 tracks with
        // a page size of 300 make one request with limit 200; the library reads with a page size
        // of 100 make up to two, at offsets 0 and 100.
        const int n = qMin(maxItems, pageSize);
        StrictUrlQuery q;
        q.add(QStringLiteral("limit"), QString::number(n));
        if (offset > 0) q.add(QStringLiteral("offset"), QString::number(offset));
        const auto reply = co_await m_client.get(path, q, withUserToken);
        if (!reply) co_return reply.failure();
        // A long list's records are built off the GUI thread.
        const auto page = co_await Async::offThread(
            [data = AppleMusicBrowse::dataOf(*reply)] { return AppleMusicTrackItem::fromApiList(data); });
        out += page;
        offset += n;
        maxItems -= n;
        // Fewer records than asked for is taken as the end of the list, which saves a request that
        // would come back empty. A list whose length is an exact multiple of the page size costs
        // that extra request unless maxItems is reached first.
        if (page.size() < n) break;
    }
    co_return Tracks::success(out);
}

// A non-empty catalogue list wins. An empty or refused one leads to the library when a user token
// is held, and a blank album id gives an empty list without any request.
QCoro::Task<AppleMusicDetails::Tracks> AppleMusicDetails::getAlbumTracks(QString albumId) {
    if (noDeveloperToken()) co_return amDetailNoToken();
    albumId = albumId.trimmed();
    if (albumId.isEmpty()) co_return Tracks::success({});
    const auto catalog = co_await getTrackCollection(kMaxTracks, kCatalogTrackPage, 0,
                                                     {u"v1"_qs, u"catalog"_qs, u"cn"_qs, u"albums"_qs, albumId, u"tracks"_qs});
    if (catalog && !catalog->isEmpty()) co_return catalog;
    if (!catalog)
        amDetailLog(QStringLiteral("album tracks catalog fallback album=%1 error=%2").arg(albumId, AppleMusicApiClient::describe(catalog.failure())));
    // A catalogue that failed stays a failure unless the library answers: never an empty list.
    if (!m_client.hasMusicUserToken() || !amTriesLibrary(catalog)) co_return amCatalogOnly(catalog);
    const auto library = co_await getTrackCollection(
        kMaxTracks, kLibraryTrackPage, 0, {u"v1"_qs, u"me"_qs, u"library"_qs, u"albums"_qs, albumId, u"tracks"_qs}, true);
    if (library) co_return library;
    amDetailLog(QStringLiteral("album tracks library fallback failed album=%1 error=%2").arg(albumId, AppleMusicApiClient::describe(library.failure())));
    // Reached when the library failed too. An empty catalogue answer stands as the empty list.
    // Otherwise the catalogue had refused: if the library refused as well, the album is in neither
    // place and the result is an empty list, while any other library failure is returned as that
    // failure.
    co_return catalog ? catalog : amCatalogOnly(library.kind() == OutcomeKind::Refused ? catalog : library);
}

// Follows the same catalogue-then-library path as getAlbumTracks, but in the caller's storefront
// instead of a fixed one. Catalogue tracks also go through localizeWeeklyTop100Tracks, which
// returns playlists that are not regional charts as they came; library tracks skip that step.
QCoro::Task<AppleMusicDetails::Tracks> AppleMusicDetails::getPlaylistTracks(QString playlistId, QString storefront) {
    if (noDeveloperToken()) co_return amDetailNoToken();
    playlistId = playlistId.trimmed();
    if (playlistId.isEmpty()) co_return Tracks::success({});
    storefront = AppleMusicApiClient::normalizeStorefront(storefront);
    const auto catalog = co_await getTrackCollection(
        kMaxTracks, kCatalogTrackPage, 0, {u"v1"_qs, u"catalog"_qs, storefront, u"playlists"_qs, playlistId, u"tracks"_qs});
    if (catalog && !catalog->isEmpty())
        co_return Tracks::success(co_await localizeWeeklyTop100Tracks(playlistId, storefront, *catalog));
    if (!catalog)
        amDetailLog(
            QStringLiteral("playlist tracks catalog fallback playlist=%1 error=%2").arg(playlistId, AppleMusicApiClient::describe(catalog.failure())));
    if (!m_client.hasMusicUserToken() || !amTriesLibrary(catalog)) co_return amCatalogOnly(catalog);
    const auto library = co_await getTrackCollection(
        kMaxTracks, kLibraryTrackPage, 0, {u"v1"_qs, u"me"_qs, u"library"_qs, u"playlists"_qs, playlistId, u"tracks"_qs},
        true);
    if (library) co_return library;
    amDetailLog(QStringLiteral("playlist tracks library fallback failed playlist=%1 error=%2")
                    .arg(playlistId, AppleMusicApiClient::describe(library.failure())));
    co_return catalog ? catalog : amCatalogOnly(library.kind() == OutcomeKind::Refused ? catalog : library);
}

// Success holding nullopt means that no record was found, or that the id was blank; a failure
// means the question could not be answered. Callers need both cases, since an absent playlist is
// not an error here.
QCoro::Task<AppleMusicDetails::Result<std::optional<AppleMusicItem>>> AppleMusicDetails::getPlaylistDetail(
    QString playlistId, QString storefront) {
    using R = Result<std::optional<AppleMusicItem>>;
    if (noDeveloperToken()) co_return amDetailNoToken();
    playlistId = playlistId.trimmed();
    if (playlistId.isEmpty()) co_return R::success(std::nullopt);
    storefront = AppleMusicApiClient::normalizeStorefront(storefront);
    const auto catalog = co_await m_client.get({u"v1"_qs, u"catalog"_qs, storefront, u"playlists"_qs, playlistId}, {});
    if (catalog) {
        if (auto item = amFirstItem(*catalog)) {
            // The storefront is noted on the item because the same playlist id was asked for in
            // that storefront's path. The library path further down names no storefront, so its
            // item is not stamped.
            item->sourceStorefront = storefront;
            co_return R::success(item);
        }
    } else {
        amDetailLog(
            QStringLiteral("playlist detail catalog fallback playlist=%1 error=%2").arg(playlistId, AppleMusicApiClient::describe(catalog.failure())));
    }
    // Without the library a refusal counts as "not there" and ends in nullopt, and so does a good
    // reply without a record. Other catalogue failures are passed on so the page can show them.
    if (!m_client.hasMusicUserToken() || !amTriesLibrary(catalog)) {
        if (!catalog && catalog.kind() != OutcomeKind::Refused) co_return catalog.failure();
        co_return R::success(std::nullopt);
    }
    const auto library = co_await m_client.get({u"v1"_qs, u"me"_qs, u"library"_qs, u"playlists"_qs, playlistId}, {}, true);
    if (library) co_return R::success(amFirstItem(*library));
    amDetailLog(QStringLiteral("playlist detail library fallback failed playlist=%1 error=%2")
                    .arg(playlistId, AppleMusicApiClient::describe(library.failure())));
    if (!library && library.kind() != OutcomeKind::Refused) co_return library.failure();
    co_return R::success(std::nullopt);
}

// Loads one list that hangs off an artist. Any failure is logged and becomes an empty list,
// because getArtistDetail combines several of these and has search results to fall back on. A
// blank artist id returns at once without a request, which getArtistDetail depends on when no id
// could be resolved.
QCoro::Task<QList<AppleMusicItem>> AppleMusicDetails::artistRelation(QString artistId, int limit, QString relation) {
    artistId = artistId.trimmed();
    if (artistId.isEmpty()) co_return {};
    limit = qBound(1, limit, 100);
    // Playlist relations have a lower cap than the others: a call with 20 for "playlists" is sent
    // with limit 10, while "albums" keeps its 20.
    if (relation.toLower().endsWith(u"playlists")) limit = qMin(limit, kArtistPlaylistLimit);
    QStringList path{u"v1"_qs, u"catalog"_qs, u"cn"_qs, u"artists"_qs, artistId};
    // A relation such as "view/top-songs" is split so that "view" and "top-songs" become separate
    // path segments, like the others in the list.
    path += relation.split(u'/');
    StrictUrlQuery q;
    q.add(QStringLiteral("limit"), QString::number(limit));
    const auto reply = co_await m_client.get(path, q);
    if (!reply) {
        amDetailLog(QStringLiteral("artist relation request failed artist=%1 relation=%2 error=%3")
                        .arg(artistId, relation, AppleMusicApiClient::describe(reply.failure())));
        co_return {};
    }
    co_return AppleMusicItem::fromApiList(AppleMusicBrowse::dataOf(*reply));
}

// Works in stages: the artist record by id, an id from a name search if there was none, the
// relations of that id, then a merge with the search hits. Requests run one after another. A
// failed search ends the page only when no usable id was given; in other cases the page is built
// from what did arrive.
QCoro::Task<AppleMusicDetails::Result<AppleMusicArtistDetailData>> AppleMusicDetails::getArtistDetail(
    QString artistId, QString artistName, QString artworkUrl) {
    using R = Result<AppleMusicArtistDetailData>;
    if (noDeveloperToken()) co_return amDetailNoToken();
    artistId = artistId.trimmed();
    artistName = artistName.trimmed();
    artworkUrl = artworkUrl.trimmed();
    // Made-up ids mean nothing to the service, so an "artist_..." id is treated like a missing one
    // and the artist is looked for by name.
    const bool usable = !artistId.isEmpty() && !isSyntheticArtistId(artistId);
    std::optional<AppleMusicItem> artist;
    if (usable) {
        const auto reply = co_await m_client.get({u"v1"_qs, u"catalog"_qs, u"cn"_qs, u"artists"_qs, artistId}, {});
        if (reply) artist = amFirstItem(*reply);
        else
            amDetailLog(QStringLiteral("artist detail primary artist request failed artist=%1 error=%2")
                            .arg(artistId, AppleMusicApiClient::describe(reply.failure())));
    }
    // The title in the service's own record is preferred to the caller's name, and it is also what
    // the search is run with.
    const QString name = artist && !artist->title.trimmed().isEmpty() ? artist->title.trimmed() : artistName;
    std::optional<AppleMusicSearchResult> search;
    std::optional<Failure> searchFailure;
    // Runs the name search once and keeps the result for later calls. Afterwards search always
    // holds a value, empty on a blank name or a failure, which is why the code below can use
    // search-> without a check. The lambda captures this coroutine's locals by reference, so it
    // must be awaited here and not left running.
    auto ensureSearch = [&]() -> QCoro::Task<> {
        if (search) co_return;
        if (name.isEmpty()) {
            search = AppleMusicSearchResult{};
            co_return;
        }
        const auto found = co_await m_catalog.searchCatalogResult(name, kArtistListLimit);
        if (!found) {
            searchFailure = found.failure();
            amDetailLog(QStringLiteral("artist detail search fallback failed artistName=%1 error=%2")
                            .arg(name, AppleMusicApiClient::describe(found.failure())));
        }
        search = found ? *found : AppleMusicSearchResult{};
    };
    // If the artist request failed for a usable id, that id is still used for the relations, since
    // they may answer even so. The result is empty only for a blank or made-up id.
    QString resolvedId = artist && !artist->id.trimmed().isEmpty() ? artist->id.trimmed() : (usable ? artistId : QString());
    if (resolvedId.isEmpty()) {
        co_await ensureSearch();
        // Nothing of the artist could be read: a failure, never an artist without songs.
        if (searchFailure && !artist) co_return *searchFailure;
        if (!search->artists.isEmpty()) resolvedId = search->artists.first().id.trimmed();
    }
    // With resolvedId still empty, these relation calls return empty lists without a request, and
    // the page consists of search results alone.
    const auto latest = co_await artistRelation(resolvedId, 1, u"view/latest-release"_qs);
    const auto single = co_await artistRelation(resolvedId, 1, u"albums"_qs);
    // Does nothing if the search already ran to find the id. It has to come before the first use
    // of search below, which would otherwise read an empty optional.
    co_await ensureSearch();
    AppleMusicArtistDetailData out;
    // The first source with an entry wins: the latest-release view, then the first of the artist's
    // albums, then the first album among the search hits. With none of them the field stays unset.
    if (!latest.isEmpty()) out.latestRelease = latest.first();
    else if (!single.isEmpty()) out.latestRelease = single.first();
    else if (!search->albums.isEmpty()) out.latestRelease = search->albums.first();
    const auto topSongs = co_await artistRelation(resolvedId, kArtistListLimit, u"view/top-songs"_qs);
    const auto songs = co_await artistRelation(resolvedId, kArtistListLimit, u"songs"_qs);
    QList<AppleMusicItem> bestSongs;
    // Best matches can be of mixed types, so only entries whose type contains "song" go into the
    // song list; this accepts both "songs" and "library-songs".
    for (const auto& item : search->bestMatch)
        if (item.type.toLower().contains(u"song")) bestSongs.append(item);
    out.topSongs = AppleMusicBrowse::mergeDistinct({topSongs, songs, search->songs, bestSongs}, kArtistListLimit);
    const auto albums = co_await artistRelation(resolvedId, kArtistListLimit, u"albums"_qs);
    out.albums = AppleMusicBrowse::mergeDistinct({albums, search->albums}, kArtistListLimit);
    const auto appearsOn = co_await artistRelation(resolvedId, kArtistListLimit, u"view/appears-on-albums"_qs);
    const auto playlists = co_await artistRelation(resolvedId, kArtistListLimit, u"playlists"_qs);
    out.relatedCollections =
        AppleMusicBrowse::mergeDistinct({appearsOn, playlists, search->playlists}, kArtistListLimit);
    // The record read by id comes first, then the first artist found by name. Failing both, a
    // record is made from the caller's values, keeping a made-up artistId if there was one so that
    // the page's identity does not change.
    if (artist) out.artist = *artist;
    else if (!search->artists.isEmpty()) out.artist = search->artists.first();
    else out.artist = artistFallbackItem(resolvedId.isEmpty() ? artistId : resolvedId, name, artworkUrl);
    co_return R::success(out);
}

// Finds a song's album in up to three steps: the full album record included in the song's reply, a
// request for the album id named in the song's relationships, and finally an album put together
// from the song's own attributes. A failed song request is returned as a failure; a song that
// names no album gives nullopt.
QCoro::Task<AppleMusicDetails::Result<std::optional<AppleMusicItem>>> AppleMusicDetails::getSongAlbum(
    QString songId, QString storefront) {
    using R = Result<std::optional<AppleMusicItem>>;
    if (noDeveloperToken()) co_return amDetailNoToken();
    songId = songId.trimmed();
    if (songId.isEmpty()) co_return R::success(std::nullopt);
    storefront = AppleMusicApiClient::normalizeStorefront(storefront);
    StrictUrlQuery q;
    q.add(QStringLiteral("include"), QStringLiteral("albums"));
    q.add(QStringLiteral("limit[albums]"), QStringLiteral("1"));
    const auto reply = co_await m_client.get({u"v1"_qs, u"catalog"_qs, storefront, u"songs"_qs, songId}, q);
    if (!reply) co_return reply.failure();
    if (reply->value(u"included").isArray()) {
        // The included array may hold other kinds of record, so the first one of type "albums"
        // with a non-blank id is taken and the rest are skipped.
        for (const QJsonValue& v : reply->value(u"included").toArray()) {
            const QJsonObject o = v.toObject();
            if (AppleMusicRecordReader::safeString(o.value(u"type")) != u"albums" ||
                AppleMusicRecordReader::safeString(o.value(u"id")).trimmed().isEmpty())
                continue;
            AppleMusicItem album = AppleMusicItem::fromApi(o);
            album.sourceStorefront = storefront;
            co_return R::success(album);
        }
    }
    // Qt returns an undefined value for an index outside the array, and toObject makes that an
    // empty object. A reply with an empty data array therefore ends with a blank albumId and
    // nullopt.
    const QJsonObject song = reply->value(u"data").toArray().at(0).toObject();
    const QJsonArray albums = song.value(u"relationships").toObject().value(u"albums").toObject().value(u"data").toArray();
    const QString albumId =
        albums.isEmpty() ? QString() : AppleMusicRecordReader::safeString(albums.at(0).toObject().value(u"id")).trimmed();
    if (albumId.isEmpty()) co_return R::success(std::nullopt);
    const auto detail = co_await m_client.get({u"v1"_qs, u"catalog"_qs, storefront, u"albums"_qs, albumId}, {});
    if (detail) {
        if (auto album = amFirstItem(*detail)) {
            album->sourceStorefront = storefront;
            co_return R::success(album);
        }
    } else {
        amDetailLog(QStringLiteral("related album detail failed song=%1 album=%2 error=%3")
                        .arg(songId, albumId, AppleMusicApiClient::describe(detail.failure())));
    }
    // The album id is known but its record could not be read, so the failure is logged, not
    // returned. The song supplies album name, artist and artwork, which is enough to show the
    // album and open it by id.
    const QJsonObject attributes = song.value(u"attributes").toObject();
    AppleMusicItem album;
    album.id = albumId;
    album.type = QStringLiteral("albums");
    const QString albumName = AppleMusicRecordReader::safeString(attributes.value(u"albumName")).trimmed();
    album.title = albumName.isEmpty() ? QStringLiteral("专辑") : albumName;
    album.subtitle = AppleMusicRecordReader::safeString(attributes.value(u"artistName"));
    album.artworkUrl = AppleMusicItem::fromApi(song).artworkUrl;
    album.typeLabel = QStringLiteral("专辑");
    album.sourceStorefront = storefront;
    co_return R::success(album);
}

// Maps each requested id to a track, or leaves it out. For ids 1, 2, 3 and 4, with tracks 1 and 9
// in data and equivalents 2 to [9] and 3 to [], the map holds 1 to track 1 and 2 to track 9. Id 3
// is a definite "no equivalent", but 4 is not mentioned at all, so complete becomes false.
AppleMusicDetails::EquivalentLookup AppleMusicDetails::parseEquivalentTrackMetadata(const QJsonObject& reply,
                                                                                   const QStringList& requestedIds) {
    QHash<QString, AppleMusicTrackItem> byId;
    for (const auto& track : AppleMusicTrackItem::fromApiList(reply.value(u"data"))) byId.insert(track.id, track);
    const QJsonObject equivalents =
        reply.value(u"meta").toObject().value(u"filters").toObject().value(u"equivalents").toObject();
    EquivalentLookup out;
    // A "next" link means that more records exist than this reply holds, so an id missing here may
    // still have an equivalent on a later page.
    out.complete = AppleMusicRecordReader::safeString(reply.value(u"next")).trimmed().isEmpty();
    for (const QString& id : requestedIds) {
        // An id present in data exists in the target storefront itself, so its own record is used
        // and the equivalents are not consulted.
        if (const auto it = byId.constFind(id); it != byId.cend()) {
            out.tracksById.insert(id, *it);
            continue;
        }
        const QJsonValue listed = equivalents.value(id);
        if (listed.isArray()) {
            const QJsonArray entries = listed.toArray();
            bool found = false;
            for (const QJsonValue& e : entries) {
                const QString eid = AppleMusicRecordReader::safeString(e.toObject().value(u"id")).trimmed();
                // An equivalent that is named but has no record in data gives nothing to show or
                // play, so the next candidate is tried.
                if (eid.isEmpty() || !byId.contains(eid)) continue;
                out.tracksById.insert(id, byId.value(eid));
                found = true;
                break;
            }
            // An empty array is a clear answer and leaves complete alone. A non-empty array whose
            // tracks are all absent from data falls through and counts as incomplete.
            if (found || entries.isEmpty()) continue;
        }
        out.complete = false;
    }
    return out;
}

// Asks for the ids in batches, so 650 ids become requests of 300, 300 and 50. A failed batch is
// logged and skipped, the others still add to the map, and complete turns false for the lookup as
// a whole. No ids means no request and a complete, empty result.
QCoro::Task<AppleMusicDetails::EquivalentLookup> AppleMusicDetails::fetchEquivalentTrackLookup(QString playlistId,
                                                                                             QStringList ids,
                                                                                             QString source,
                                                                                             QString target) {
    EquivalentLookup all;
    for (qsizetype start = 0; start < ids.size(); start += kEquivalentBatch) {
        const QStringList batch = ids.mid(start, kEquivalentBatch);
        StrictUrlQuery q;
        q.add(QStringLiteral("filter[equivalents]"), batch.join(u','));
        const auto reply = co_await m_client.get({u"v1"_qs, u"catalog"_qs, target, u"songs"_qs}, q);
        if (!reply) {
            amDetailLog(QStringLiteral("区域榜单等价歌曲查询失败 playlist=%1 source=%2 target=%3 error=%4")
                            .arg(playlistId, source, target, AppleMusicApiClient::describe(reply.failure())));
            all.complete = false;
            continue;
        }
        const EquivalentLookup result = parseEquivalentTrackMetadata(*reply, batch);
        all.tracksById.insert(result.tracksById);
        if (!result.complete) {
            amDetailLog(QStringLiteral("区域榜单等价歌曲响应不完整 playlist=%1 source=%2 target=%3 requested=%4 mapped=%5")
                            .arg(playlistId, source, target)
                            .arg(batch.size())
                            .arg(result.tracksById.size()));
            all.complete = false;
        }
    }
    co_return all;
}

// Up to three storefronts are involved: source, where the list was read; metadata, whose texts are
// wanted; and playback, where the songs are to be played. A lookup is skipped when its storefront
// equals source, because the tracks already come from there. The list is returned unchanged when
// the playlist has no metadata storefront or no track has an id.
QCoro::Task<QList<AppleMusicTrackItem>> AppleMusicDetails::localizeWeeklyTop100Tracks(QString playlistId,
                                                                                    QString storefront,
                                                                                    QList<AppleMusicTrackItem> tracks) {
    const QString metadataStorefront = AppleMusicTop100PlaylistCatalog::metadataStorefrontFor(playlistId);
    if (metadataStorefront.isEmpty() || tracks.isEmpty()) co_return tracks;
    const QString source = AppleMusicApiClient::normalizeStorefront(storefront);
    const QString metadata = metadataStorefront.trimmed().toLower();
    const QString playback = QStringLiteral("cn");
    const QStringList ids = amDetailDistinct(tracks);
    if (ids.isEmpty()) co_return tracks;
    std::optional<EquivalentLookup> metadataLookup;
    if (metadata != source) metadataLookup = co_await fetchEquivalentTrackLookup(playlistId, ids, source, metadata);
    std::optional<EquivalentLookup> playbackLookup;
    if (playback != source) {
        // When texts and playback share a storefront, one lookup serves both. With source "us" and
        // metadata "cn" there is one lookup; with metadata "jp" there are two.
        if (playback == metadata && metadataLookup) playbackLookup = metadataLookup;
        else playbackLookup = co_await fetchEquivalentTrackLookup(playlistId, ids, source, playback);
    }
    amDetailLog(QStringLiteral("区域榜单歌曲转换完成 playlist=%1 metadata=%2 playback=%3 metadataCount=%4 "
                               "playbackCount=%5 playbackComplete=%6")
                    .arg(playlistId, metadata, playback)
                    .arg(metadataLookup ? metadataLookup->tracksById.size() : 0)
                    .arg(playbackLookup ? playbackLookup->tracksById.size() : 0)
                    .arg(playbackLookup ? (playbackLookup->complete ? u"true"_qs : u"false"_qs) : u"true"_qs));
    // A song may be marked as missing only if the playback lookup ran and was complete. After a
    // failed batch or a partial reply, an absent id could just as well be one that was never
    // answered.
    const bool markMissing = playback != source && playbackLookup && playbackLookup->complete;
    co_return AppleMusicTop100PlaylistCatalog::mergeRegionalTrackData(
        metadataLookup ? metadataLookup->tracksById : QHash<QString, AppleMusicTrackItem>{}, tracks, markMissing,
        playbackLookup ? playbackLookup->tracksById : QHash<QString, AppleMusicTrackItem>{});
}
