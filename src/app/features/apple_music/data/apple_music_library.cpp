/*
 * Reads and extends the user's library through the API client, which every request goes through.
 * The reads come in two layers: the shared ones return the client's result as it is, and on top of
 * them the strict ones turn records into hub entries and pass failures on, while the lenient ones
 * check the tokens first, log a failed request and return an empty success. Recently added content
 * has two paths and several reply shapes, which are brought to one list here. The additions answer
 * with a plain bool, so their reasons for failing appear only in the log.
 */
#include "features/apple_music/data/apple_music_library.h"
#include "core/log/log_categories.h"
#include "features/apple_music/data/apple_music_artist_artwork.h"
#include "features/apple_music/data/apple_music_device_control.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace {
void amLibraryLog(const QString& line) { qCDebug(lcData).noquote() << QStringLiteral("[AppleMusicService] ") + line; }

// An offset of zero is left out of the query: (100, 0) gives limit=100 and (100, 200) gives
// limit=100 and offset=200. Nothing is clamped here, so callers bring both numbers into range
// first.
StrictUrlQuery amPageQuery(int limit, int offset) {
    StrictUrlQuery q;
    q.add(QStringLiteral("limit"), QString::number(limit));
    if (offset > 0) q.add(QStringLiteral("offset"), QString::number(offset));
    return q;
}

// The hub words a failed read itself: only whether an answer came travels.
StreamingFavoriteFailure amFavoriteFailure(const Failure& f) {
    // Status 0 means no HTTP status arrived. A timeout without a status sets the flag; a 401 or
    // 500 leaves it false, because the service did answer.
    return {QString(), f.status == 0 && (f.kind == OutcomeKind::Connection || f.kind == OutcomeKind::Timeout)};
}

// Accepts a top-level data array, or a results object whose members are either one group with data
// or an array of such groups. QJsonObject iterates by sorted key, so groups are joined in key
// order, not in the order of the reply text. Values of another shape read as empty arrays, so an
// unexpected reply yields an empty list and no failure.
QJsonArray amRecentlyAddedData(const QJsonObject& reply) {
    const QJsonArray data = reply.value(u"data").toArray();
    if (!data.isEmpty()) return data;
    QJsonArray out;
    const QJsonObject results = reply.value(u"results").toObject();
    for (auto it = results.begin(); it != results.end(); ++it) {
        if (it.value().isArray()) {
            for (const QJsonValue& element : it.value().toArray())
                for (const QJsonValue& v : element.toObject().value(u"data").toArray()) out.append(v);
        } else {
            for (const QJsonValue& v : it.value().toObject().value(u"data").toArray()) out.append(v);
        }
    }
    return out;
}

// The record type T picks the entryOf overload. A failed read is reduced to the hub's failure, so
// its status and message end here.
template <class T>
AppleFavoriteLibrary::Entries amEntries(const AppleMusicApiClient::Result<QList<T>>& read) {
    if (!read) return AppleFavoriteLibrary::Entries::failure(amFavoriteFailure(read.failure()));
    QList<AppleFavoriteEntry> out;
    for (const T& record : *read) out.append(AppleMusicLibrary::entryOf(record));
    return AppleFavoriteLibrary::Entries::success(out);
}
}  // namespace

// artistName keeps its default here, unlike in the track overload; raw carries the whole record as
// toJson writes it.
AppleFavoriteEntry AppleMusicLibrary::entryOf(const AppleMusicItem& item) {
    AppleFavoriteEntry e;
    e.id = item.id;
    e.type = item.type;
    e.title = item.title;
    e.subtitle = item.subtitle;
    e.artworkUrl = item.artworkUrl;
    e.playabilityKnown = item.playabilityKnown;
    e.isPlayable = item.isPlayable;
    e.hasPlayParameters = item.hasPlayParameters;
    e.raw = item.toJson();
    return e;
}

// raw is spelled out key by key, so a field added to the track reaches the hub's raw data only if
// it is added to this object too.
AppleFavoriteEntry AppleMusicLibrary::entryOf(const AppleMusicTrackItem& track) {
    AppleFavoriteEntry e;
    e.id = track.id;
    e.type = track.type;
    e.title = track.title;
    e.subtitle = track.subtitle;
    e.artistName = track.artistName;
    e.artworkUrl = track.artworkUrl;
    e.playabilityKnown = track.playabilityKnown;
    e.isPlayable = track.isPlayable;
    e.hasPlayParameters = track.hasPlayParameters;
    e.raw = QJsonObject{{"id", track.id},
                        {"type", track.type},
                        {"title", track.title},
                        {"subtitle", track.subtitle},
                        {"artistName", track.artistName},
                        {"albumName", track.albumName},
                        {"artworkUrl", track.artworkUrl},
                        {"targetUrl", track.targetUrl},
                        {"durationText", track.durationText},
                        {"durationMs", track.durationMs},
                        {"playableSongId", track.playableSongId},
                        {"playabilityKnown", track.playabilityKnown},
                        {"hasPlayParameters", track.hasPlayParameters},
                        {"isPlayable", track.isPlayable}};
    return e;
}

// Whatever the device replied is resolved to a status and wrapped as a success, so callers must
// look at the status itself: a signed-out user is not a failed read.
QCoro::Task<StreamingFavoriteRead<AppleFavoriteLibrary::LoginStatus>> AppleMusicLibrary::login() {
    const auto reply = co_await m_client.deviceControl().login();
    co_return StreamingFavoriteRead<LoginStatus>::success(
        AppleMusicDeviceControlService::resolveDeviceLoginStatus(reply));
}

// Collects up to kMaxSongs by asking page after page, since one request carries at most kMaxPage.
// A limit of 250 from offset 0 asks for 100, 100 and 50 at offsets 0, 100 and 200. A limit below 1
// becomes 1.
QCoro::Task<AppleMusicLibrary::Result<QList<AppleMusicTrackItem>>> AppleMusicLibrary::librarySongs(int limit,
                                                                                                int offset) {
    limit = qBound(1, limit, kMaxSongs);
    offset = qMax(0, offset);
    QList<AppleMusicTrackItem> out;
    while (out.size() < limit) {
        const int page = qMin(limit - int(out.size()), kMaxPage);
        const auto reply = co_await m_client.get({u"v1"_qs, u"me"_qs, u"library"_qs, u"songs"_qs},
                                                 amPageQuery(page, offset), true);
        // A failure on a later page drops the songs already gathered; the caller gets either the
        // full read or the failure.
        if (!reply) co_return reply.failure();
        const auto tracks = AppleMusicTrackItem::fromApiList(reply->value(u"data"));
        out += tracks;
        offset += page;
        // A short page marks the end of the library. Without this stop, empty pages would never
        // bring the list up to the limit and the loop would keep asking.
        if (tracks.size() < page) break;
    }
    // Holds the limit even if a page brought more than was asked for.
    co_return Result<QList<AppleMusicTrackItem>>::success(out.mid(0, limit));
}

// Makes a single request, so a limit of 300 still brings at most 100 items; callers that want more
// must move the offset themselves. The collection becomes the last segment of the path.
QCoro::Task<AppleMusicLibrary::Result<QList<AppleMusicItem>>> AppleMusicLibrary::libraryItems(QString collection,
                                                                                           int limit, int offset) {
    const auto reply = co_await m_client.get({u"v1"_qs, u"me"_qs, u"library"_qs, collection},
                                             amPageQuery(qBound(1, limit, kMaxPage), qMax(0, offset)), true);
    if (!reply) co_return reply.failure();
    co_return Result<QList<AppleMusicItem>>::success(AppleMusicItem::fromApiList(reply->value(u"data")));
}

// The strict reads make no token check of their own and swallow nothing: whatever the client
// reports passes through amEntries to the hub.
QCoro::Task<AppleFavoriteLibrary::Entries> AppleMusicLibrary::getLibrarySongsStrict(int limit, int offset) {
    co_return amEntries(co_await librarySongs(limit, offset));
}
QCoro::Task<AppleFavoriteLibrary::Entries> AppleMusicLibrary::getLibraryPlaylistsStrict(int limit, int offset) {
    co_return amEntries(co_await libraryItems(u"playlists"_qs, limit, offset));
}
QCoro::Task<AppleFavoriteLibrary::Entries> AppleMusicLibrary::getLibraryAlbumsStrict(int limit, int offset) {
    co_return amEntries(co_await libraryItems(u"albums"_qs, limit, offset));
}
QCoro::Task<AppleFavoriteLibrary::Entries> AppleMusicLibrary::getLibraryArtistsStrict(int limit, int offset) {
    co_return amEntries(co_await libraryArtistsWithArtwork(limit, offset));
}

// Artwork is looked up only for the page just read, and only once that read has succeeded.
QCoro::Task<AppleMusicLibrary::Result<QList<AppleMusicItem>>> AppleMusicLibrary::libraryArtistsWithArtwork(int limit,
                                                                                                       int offset) {
    auto read = co_await libraryItems(u"artists"_qs, limit, offset);
    if (!read) co_return read;
    AppleMusicArtistArtwork artwork(m_client);
    co_return Result<QList<AppleMusicItem>>::success(co_await artwork.enrich(*read));
}

// Walks all playlist pages, because editable ones may sit on any of them. It ends at
// kEditablePlaylists hits, at a short page, or at a page without a new id. With 230 playlists and
// few editable ones it reads at offsets 0, 100 and 200, and the 30 items of the third page end it.
QCoro::Task<AppleMusicLibrary::Result<QList<AppleMusicItem>>> AppleMusicLibrary::getEditableLibraryPlaylists() {
    QList<AppleMusicItem> editable;
    QSet<QString> seen;
    int offset = 0;
    while (true) {
        const auto page = co_await libraryItems(u"playlists"_qs, kMaxPage, offset);
        // A failed page ends the walk with that failure, even if editable playlists were already
        // found.
        if (!page) co_return page;
        offset += int(page->size());
        bool anyNew = false;
        for (const AppleMusicItem& item : *page) {
            const QString id = item.id.trimmed();
            // Blank ids are passed over, and an id repeated across pages is judged once, so the
            // result holds no duplicates.
            if (id.isEmpty() || seen.contains(id)) continue;
            seen.insert(id);
            anyNew = true;
            // canEdit may be unset; a playlist that does not say it can be changed counts as not
            // editable.
            if (item.canEdit.value_or(false)) editable.append(item);
            if (editable.size() >= kEditablePlaylists) co_return Result<QList<AppleMusicItem>>::success(editable);
        }
        // The check for new ids guards against a service that repeats the same full page whatever
        // the offset; page size alone would never end that loop.
        if (page->size() < kMaxPage || !anyNew) break;
    }
    co_return Result<QList<AppleMusicItem>>::success(editable);
}

// Only 404 and 405, which say the newer path is not offered, lead to the older one. Any other
// failure, such as 401 or 500, goes straight to the caller, and an empty answer is accepted as it
// is, unlike in getLibraryRecentlyAdded.
QCoro::Task<AppleMusicLibrary::Result<QList<AppleMusicItem>>> AppleMusicLibrary::libraryRecentlyAdded(int limit,
                                                                                                   int offset) {
    // Both paths get the same query, so the offset holds whichever one answers.
    const StrictUrlQuery q = amPageQuery(qBound(1, limit, kMaxRecentlyAdded), qMax(0, offset));
    auto reply = co_await m_client.get({u"v1"_qs, u"me"_qs, u"library"_qs, u"recently-added"_qs}, q, true);
    if (!reply && (reply.status() == 404 || reply.status() == 405))
        reply = co_await m_client.get({u"v1"_qs, u"me"_qs, u"recent"_qs, u"added"_qs}, q, true);
    if (!reply) co_return reply.failure();
    co_return Result<QList<AppleMusicItem>>::success(AppleMusicItem::fromApiList(amRecentlyAddedData(*reply)));
}

QCoro::Task<AppleMusicLibrary::Result<QList<AppleMusicItem>>> AppleMusicLibrary::getLibraryRecentlyAdded(int offset) {
    using R = Result<QList<AppleMusicItem>>;
    const StrictUrlQuery q = amPageQuery(kMaxRecentlyAdded, qMax(0, offset));
    const auto first = co_await m_client.get({u"v1"_qs, u"me"_qs, u"library"_qs, u"recently-added"_qs}, q, true);
    if (first) {
        const QList<AppleMusicItem> items = AppleMusicItem::fromApiList(amRecentlyAddedData(*first));
        // An empty answer does not return here but goes on to the older path, just as a failure
        // does.
        if (!items.isEmpty()) co_return R::success(items);
    } else {
        amLibraryLog(u"recently added primary request failed error="_qs + AppleMusicApiClient::describe(first.failure()));
    }
    const auto second = co_await m_client.get({u"v1"_qs, u"me"_qs, u"recent"_qs, u"added"_qs}, q, true);
    QList<AppleMusicItem> older;
    if (second) older = AppleMusicItem::fromApiList(amRecentlyAddedData(*second));
    else amLibraryLog(u"recently added fallback request failed error="_qs + AppleMusicApiClient::describe(second.failure()));
    // A newer path that answered empty is an empty library; one that could not be read is said,
    // unless the older path had items to show.
    if (first || !older.isEmpty()) co_return R::success(older);
    // Both paths gave nothing to show; the newer path's failure is the one reported, while the
    // older one's went to the log at most.
    co_return first.failure();
}

QCoro::Task<AppleFavoriteLibrary::Entries> AppleMusicLibrary::getLibraryRecentlyAddedStrict(int limit, int offset) {
    co_return amEntries(co_await libraryRecentlyAdded(limit, offset));
}

// The developer token is checked first, so with both missing that is the failure reported. nullopt
// means both are present.
std::optional<Failure> AppleMusicLibrary::missingToken() const {
    if (m_client.developerToken().isEmpty()) return AppleMusicApiClient::noDeveloperToken();
    if (!m_client.hasMusicUserToken()) return AppleMusicApiClient::noUserToken();
    return std::nullopt;
}

// A missing token is returned before any request, since the user can act on it. After that a
// failed request looks the same as an empty collection to the caller; label serves only the log
// line that tells them apart.
QCoro::Task<AppleMusicLibrary::Result<QList<AppleMusicItem>>> AppleMusicLibrary::lenientItems(QString collection,
                                                                                           int limit, int offset,
                                                                                           QString label) {
    using R = Result<QList<AppleMusicItem>>;
    if (const auto missing = missingToken()) co_return *missing;
    const auto read = co_await libraryItems(collection, limit, offset);
    if (read) co_return read;
    amLibraryLog(QStringLiteral("%1 request failed error=%2").arg(label, AppleMusicApiClient::describe(read.failure())));
    co_return R::success({});
}

// Same rules as lenientItems, but over the multi-page song read: if the third page fails, the
// result is empty and not the first 200 songs.
QCoro::Task<AppleMusicLibrary::Result<QList<AppleMusicTrackItem>>> AppleMusicLibrary::getLibrarySongs(int limit,
                                                                                                   int offset) {
    using R = Result<QList<AppleMusicTrackItem>>;
    if (const auto missing = missingToken()) co_return *missing;
    const auto read = co_await librarySongs(limit, offset);
    if (read) co_return read;
    amLibraryLog(QStringLiteral("library songs request failed error=%1").arg(AppleMusicApiClient::describe(read.failure())));
    co_return R::success({});
}

QCoro::Task<AppleMusicLibrary::Result<QList<AppleMusicItem>>> AppleMusicLibrary::getLibraryAlbums(int limit, int offset) {
    co_return co_await lenientItems(u"albums"_qs, limit, offset, u"library albums"_qs);
}
// Artists come back as the library lists them; unlike the strict read, this one does not complete
// missing artwork.
QCoro::Task<AppleMusicLibrary::Result<QList<AppleMusicItem>>> AppleMusicLibrary::getLibraryArtists(int limit,
                                                                                                int offset) {
    co_return co_await lenientItems(u"artists"_qs, limit, offset, u"library artists"_qs);
}
QCoro::Task<AppleMusicLibrary::Result<QList<AppleMusicItem>>> AppleMusicLibrary::getLibraryPlaylists(int limit,
                                                                                                  int offset) {
    co_return co_await lenientItems(u"playlists"_qs, limit, offset, u"library playlists"_qs);
}

// An empty name is a success and may mean a failed request, a profile without a name or no profile
// at all. Only a missing token is a failure.
QCoro::Task<AppleMusicLibrary::Result<QString>> AppleMusicLibrary::getUserDisplayName() {
    if (const auto missing = missingToken()) co_return *missing;
    const auto reply = co_await m_client.get({u"v1"_qs, u"me"_qs, u"social-profile"_qs}, {}, true);
    if (!reply) {
        amLibraryLog(QStringLiteral("user social profile request failed error=%1").arg(AppleMusicApiClient::describe(reply.failure())));
        co_return Result<QString>::success({});
    }
    // No index check is needed: at(0) on an empty QJsonArray gives an undefined value, which turns
    // into an empty object and then an empty name.
    const QJsonObject first = reply->value(u"data").toArray().at(0).toObject();
    co_return Result<QString>::success(
        AppleMusicRecordReader::safeString(first.value(u"attributes").toObject().value(u"name")));
}

// Matches by substring, so "library-songs" and "Song" both become "songs". The first match in this
// order wins, and a type such as "music-videos" gives an empty string, which the add below
// refuses.
QString AppleMusicLibrary::normalizeLibraryResourceType(const QString& type) {
    const QString t = type.trimmed().toLower();
    if (t.contains(u"song")) return QStringLiteral("songs");
    if (t.contains(u"album")) return QStringLiteral("albums");
    if (t.contains(u"artist")) return QStringLiteral("artists");
    if (t.contains(u"playlist")) return QStringLiteral("playlists");
    return {};
}

// Keeps the first place of each id and compares after trimming, case included: " a ", "b", "a" and
// a blank give "a", "b".
QStringList AppleMusicLibrary::distinctIds(const QStringList& ids) {
    QStringList out;
    for (const QString& id : ids) {
        const QString t = id.trimmed();
        if (!t.isEmpty() && !out.contains(t)) out.append(t);
    }
    return out;
}

// Both arguments are normalised before anything is sent; an unknown type or blank id returns false
// without a request.
QCoro::Task<bool> AppleMusicLibrary::addCatalogResourceToLibrary(QString id, QString type) {
    type = normalizeLibraryResourceType(type);
    id = id.trimmed();
    if (type.isEmpty() || id.isEmpty()) co_return false;
    amLibraryLog(QStringLiteral("add to library request type=%1 id=%2").arg(type, id));
    StrictUrlQuery q;
    // The type is part of the parameter's name, as in ids[songs]; the request body is an empty
    // object and carries no id.
    q.add(QStringLiteral("ids[%1]").arg(type), id);
    const auto sent = co_await m_client.post({u"v1"_qs, u"me"_qs, u"library"_qs}, "{}", q);
    if (!sent) amLibraryLog(QStringLiteral("add to library failed type=%1 id=%2 error=%3").arg(type, id, AppleMusicApiClient::describe(sent.failure())));
    co_return sent.ok();
}

// The ids may belong to the catalogue or to the library, and the caller does not say which. The
// whole list is posted as "songs" first and, if that fails, once more as "library-songs"; the
// second answer is then the result.
QCoro::Task<bool> AppleMusicLibrary::addSongsToLibraryPlaylist(QString playlistId, QStringList songIds) {
    playlistId = playlistId.trimmed();
    const QStringList ids = distinctIds(songIds);
    if (playlistId.isEmpty() || ids.isEmpty()) co_return false;
    if (co_await postSongsToLibraryPlaylist(u"songs"_qs, playlistId, ids)) co_return true;
    co_return co_await postSongsToLibraryPlaylist(u"library-songs"_qs, playlistId, ids);
}

// All ids go in one request under one type, in the order given, so a single bool covers the whole
// list.
QCoro::Task<bool> AppleMusicLibrary::postSongsToLibraryPlaylist(QString type, QString playlistId, QStringList ids) {
    QJsonArray data;
    for (const QString& id : ids) data.append(QJsonObject{{"id", id}, {"type", type}});
    // The log names at most the first five ids next to the full count.
    amLibraryLog(QStringLiteral("add songs to library playlist request playlist=%1 type=%2 count=%3 songIds=%4")
                     .arg(playlistId, type)
                     .arg(ids.size())
                     .arg(ids.mid(0, 5).join(u',')));
    const QByteArray body = QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact);
    const auto sent =
        co_await m_client.post({u"v1"_qs, u"me"_qs, u"library"_qs, u"playlists"_qs, playlistId, u"tracks"_qs}, body);
    if (!sent)
        amLibraryLog(QStringLiteral("add songs to library playlist failed playlist=%1 type=%2 error=%3")
                         .arg(playlistId, type, AppleMusicApiClient::describe(sent.failure())));
    co_return sent.ok();
}
