/*
 * Translates search hits into what the player and the service's pages need: song ids, web
 * addresses, queue tracks, and album or artist records. Hits may hold an id in several places, so
 * songId tries them from the most explicit to the least, and both queue and artistOf build on its
 * answer. Records already found by a search are preferred over ones put together from the hit's
 * own fields. The functions keep no state, so they can be called in any order.
 */
#include "features/apple_music/application/apple_music_search_hand_over_rules.h"
#include "data/models/library/music_model_display.h"
#include "domain/search/search_hit_rules.h"
#include "features/apple_music/data/apple_music_song_actions.h"
#include <QUrl>
#include <QUrlQuery>

namespace {
// Strict parsing alone would accept plain text as a relative address, so a scheme is required as
// well. A bare "12345" therefore gives an empty QUrl and is not treated as an address.
QUrl appleParsedAddress(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty() ? url : QUrl();
}

// The match is exact and case-sensitive. Only the record's title is trimmed here, so the caller
// passes a trimmed name; among records of equal title the first wins.
std::optional<QJsonObject> appleTitled(const QList<QJsonObject>& records, const QString& name) {
    for (const QJsonObject& record : records)
        if (record.value(QLatin1String("title")).toString().trimmed() == name) return record;
    return std::nullopt;
}
}  // namespace

// Query parameters come first, from path and then platformUrl, because an album's address can name
// the song there: one ending in /album/x/111?i=222 gives 222, not 111. Next comes the hit's plain
// id, then the last segment of the path, and finally the path text itself. The result is empty
// only when all of these are.
QString AppleMusicSearchHandOverRules::songId(const MusicModel& hit) {
    for (const QString& text : {hit.path, hit.platformUrl}) {
        const QUrl url = appleParsedAddress(text);
        if (url.isEmpty()) continue;
        const QUrlQuery query(url);
        for (const char* key : {"i", "songId", "song_id", "id"}) {
            if (!query.hasQueryItem(QLatin1String(key))) continue;
            const QString value = query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded).trimmed();
            if (!value.isEmpty()) return value;
            // The first key present decides for this address. If its value is blank, the later
            // keys are not tried and the search moves on to the next address.
            break;
        }
    }
    const QString id = SearchHitRules::plainSongId(hit);
    if (!id.isEmpty()) return id;
    const QString path = hit.path.trimmed();
    if (path.isEmpty()) return {};
    const QUrl url = appleParsedAddress(path);
    if (!url.isEmpty()) {
        // Empty parts are skipped, so a trailing slash does no harm: /song/x/333/ still gives 333.
        const QStringList segments = url.path().split(u'/', Qt::SkipEmptyParts);
        const QString last = segments.isEmpty() ? QString() : segments.last().trimmed();
        if (!last.isEmpty()) return last;
    }
    return path;
}

QString AppleMusicSearchHandOverRules::targetUrl(const MusicModel& hit) {
    for (const QString& text : {hit.path, hit.platformUrl}) {
        const QUrl url = appleParsedAddress(text);
        // Only web addresses with a host qualify, which keeps local files and other schemes out of
        // the track. The trimmed original text is returned, not a form rewritten by QUrl.
        if ((url.scheme() == u"https" || url.scheme() == u"http") && !url.host().isEmpty()) return text.trimmed();
    }
    return {};
}

QList<AppleMusicQueueTrack> AppleMusicSearchHandOverRules::queue(const QList<MusicModel>& hits) {
    return SearchHitRules::distinctQueue<AppleMusicQueueTrack>(
        hits, &AppleMusicSearchHandOverRules::songId,
        [](const MusicModel& hit, const QString& id) {
            const QString artist = SearchHitRules::displayArtist(hit);
            // The one id fills both id and playableSongId, and the artist serves as the subtitle
            // too. An unknown duration becomes 0 and a missing cover an empty string.
            return AppleMusicQueueTrack{.id = id,
                                        .title = SearchHitRules::queueTitle(hit),
                                        .subtitle = artist,
                                        .artistName = artist,
                                        .albumName = SearchHitRules::displayAlbum(hit),
                                        .artworkUrl = hit.coverArt.value_or(QString()).trimmed(),
                                        .targetUrl = targetUrl(hit),
                                        .durationText = MusicModelDisplay::formattedDuration(hit),
                                        .durationMs = hit.duration.value_or(0),
                                        .playableSongId = id};
        },
        kQueueLimit);
}

bool AppleMusicSearchHandOverRules::replyConfirmed(const QJsonObject& reply) {
    const QJsonValue code = reply.value(QLatin1String("code"));
    // Only a numeric 1 or 200 confirms by code; the text "200" does not. Any other code still
    // leaves the decision to the success flag, which must be a real boolean true, as toBool gives
    // false for other types.
    if (code.isDouble() && (code.toDouble() == 1 || code.toDouble() == 200)) return true;
    return reply.value(QLatin1String("success")).toBool(false);
}

std::optional<QJsonObject> AppleMusicSearchHandOverRules::albumOf(const MusicModel& hit,
                                                                 const QList<QJsonObject>& albums) {
    const QString name = SearchHitRules::displayAlbum(hit).trimmed();
    // A record from the search wins by title, without comparing artists. Otherwise one is built,
    // which needs an album id in the hit's platformUrl; without that there is no album to open.
    if (auto found = appleTitled(albums, name)) return found;
    const QString url = hit.platformUrl.trimmed();
    const QString id = AppleSongSheetEntries::extractAlbumId(url);
    if (id.isEmpty()) return std::nullopt;
    return QJsonObject{{"id", id},
                       {"type", "albums"},
                       {"title", name.isEmpty() ? hit.displayTitle() : name},
                       {"subtitle", SearchHitRules::displayArtist(hit)},
                       {"artworkUrl", hit.coverArt.value_or(QString())},
                       {"url", url},
                       {"kindLabel", QStringLiteral("专辑")}};
}

// Unlike albumOf, this fails only on a blank artist name: when no record matches, an id is derived
// from the name and the song's id, so a record can still be built.
std::optional<QJsonObject> AppleMusicSearchHandOverRules::artistOf(const MusicModel& hit,
                                                                  const QList<QJsonObject>& artists) {
    const QString name = SearchHitRules::displayArtist(hit).trimmed();
    if (name.isEmpty()) return std::nullopt;
    if (auto found = appleTitled(artists, name)) return found;
    // The catalogue's English "Artist": the service's pages show it through the catalogue's text lookup.
    return QJsonObject{{"id", AppleSongSheetEntries::artistId(name, songId(hit))},
                       {"type", "artists"},
                       {"title", name},
                       {"subtitle", QStringLiteral("Artist")},
                       {"artworkUrl", hit.coverArt.value_or(QString())},
                       {"url", hit.platformUrl.trimmed()},
                       {"kindLabel", QStringLiteral("Artist")}};
}
