#include "features/netease_music/data/netease_album_detail.h"
#include "features/netease_music/data/netease_failure_log.h"
#include "core/log/log_categories.h"
#include "app_localizations.h"
#include "core/json/ordered_json.h"
#include "features/netease_music/data/netease_home_placeholders.h"
#include "features/netease_music/data/netease_open_api_client.h"
#include "features/netease_music/data/netease_open_api_records.h"
#include "features/netease_music/data/netease_queue_hand_over.h"
#include "features/netease_music/data/netease_search_service.h"
#include <QDateTime>
#include <QJsonArray>

namespace {
using AlbumClient = NetEaseOpenApiClient;

// Anything but an object becomes an empty one, so nested fields can be read in a chain without
// checking each level.
QJsonObject albumMap(const QJsonValue& v) { return v.isObject() ? v.toObject() : QJsonObject(); }

// Returns the first value with non-empty text, so the order of the list is the order of
// preference.
QString albumFirst(const QList<QJsonValue>& values) {
    for (const QJsonValue& v : values)
        if (const QString s = AlbumClient::asString(v); !s.isEmpty()) return s;
    return {};
}

void albumLog(const QString& line) { qCDebug(lcStreaming).noquote() << QStringLiteral("[NetEaseAlbumDetailData] ") + line; }

// Gathers the single artistName and each name in the artists array, since a record may carry
// either or both, and leaves joining them to joinNames.
QString songArtistName(const QJsonObject& record) {
    QStringList names{AlbumClient::asString(record.value(u"artistName"))};
    for (const QJsonValue& a : record.value(u"artists").toArray()) names << AlbumClient::asString(albumMap(a).value(u"name"));
    return NetEaseOpenApiRecords::joinNames(names);
}

// Records that songRow cannot turn into a row are dropped, and duplicates are removed afterwards
// over the whole list. The cover and the unknown text are handed on for each row.
QList<NetEasePlaylistSong> albumRows(const QList<QJsonObject>& records, const QString& cover, const QString& unknown) {
    QList<NetEasePlaylistSong> rows;
    for (const QJsonObject& r : records)
        if (auto row = NetEasePlaylistDetailData::songRow(r, cover, unknown)) rows.append(*row);
    return NetEasePlaylistDetailData::deduplicate(rows);
}

const QString kAlbumMarks = QStringLiteral("-_.,!?:;'\"/\\|()[]{}<>#$%^&*+=~@`·，。！？、；：“”‘’【】（）《》");
}  // namespace

// Reduces a title to what counts in a comparison: lower case, without spaces or the marks listed
// above. "Hello, World!" becomes "helloworld". Words in brackets stay, so "Blue (Live)" becomes
// "bluelive" and no longer equals "blue", though it contains it.
QString NetEaseAlbumDetailData::normalizeForMatch(const QString& text) {
    const QString lower = text.trimmed().toLower();
    QString out;
    out.reserve(lower.size());
    for (const QChar c : lower)
        if (!c.isSpace() && !kAlbumMarks.contains(c)) out.append(c);
    return out;
}

QString NetEaseAlbumDetailData::albumArtistName(const QJsonObject& album) {
    QStringList names{AlbumClient::asString(album.value(u"artistName")),
                      AlbumClient::asString(albumMap(album.value(u"artist")).value(u"name"))};
    for (const QJsonValue& a : album.value(u"artists").toArray()) names << AlbumClient::asString(albumMap(a).value(u"name"));
    return NetEaseOpenApiRecords::joinNames(names);
}

// Zero and negative times count as no date. Others are shown in the local time zone, so the same
// value may fall on different days: 1700000000000 is 2023.11.14 in UTC.
std::optional<QString> NetEaseAlbumDetailData::dateFromMillis(qint64 ms) {
    if (ms < 1) return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().toString(u"yyyy.MM.dd"_qs);
}

// Scores each card against the normalized names and returns the best id. For "Blue", a card titled
// "Blue" gets 8 + 4 = 12, or 15 if its artist fits too, while "Blue (Live)" by the right artist
// gets 4 + 3 = 7. An equal title thus outweighs a partial one with the right artist.
QString NetEaseAlbumDetailData::bestAlbumId(const QList<QJsonObject>& cards, const QString& albumName,
                                            const QString& artistName) {
    const QString target = normalizeForMatch(albumName), artistTarget = normalizeForMatch(artistName);
    QString best;
    // Starting below zero lets a card with score 0 be taken, so the result is empty only if no
    // card has an id.
    int bestScore = -1;
    for (const QJsonObject& card : cards) {
        const QString id = card.value(u"id").toString().trimmed();
        if (id.isEmpty()) continue;
        const QString title = normalizeForMatch(card.value(u"title").toString());
        // The subtitle is used only when the artist key is absent; an artist that is present but
        // empty does not fall back to it.
        const QJsonValue artistValue = card.contains(u"artist") ? card.value(u"artist") : card.value(u"subtitle");
        const QString artist = normalizeForMatch(artistValue.toString());
        int score = 0;
        if (title == target) score += 8;
        if (title.contains(target) || target.contains(title)) score += 4;
        if (!artistTarget.isEmpty() && artist.contains(artistTarget)) score += 3;
        // Strictly greater, so among equal scores the earlier search result stays.
        if (score > bestScore) {
            bestScore = score;
            best = id;
        }
    }
    return best;
}

// Needs no request: blank arguments are replaced by catalogue texts and fixed values, and the
// songs come from the placeholder list. That makes it a last resort that cannot fail for want of a
// network.
NetEasePlaylistDetail NetEaseAlbumDetailData::fallbackDetail(const QString& id, const QString& name,
                                                             const QString& artist, const QString& cover) const {
    const S s(m_catalogue);
    NetEasePlaylistDetail d;
    d.id = id.trimmed().isEmpty() ? kFallbackId : id.trimmed();
    d.name = name.trimmed().isEmpty() ? s.neteaseAlbumLabel() : name.trimmed();
    d.creator = artist.trimmed().isEmpty() ? s.neteaseBrandKeyword() : artist.trimmed();
    d.coverUrl = cover.trimmed().isEmpty() ? NetEaseHomePlaceholders::kNoImage : cover.trimmed();
    for (const QJsonObject& card : NetEaseHomePlaceholders::heartSongs()) {
        NetEasePlaylistSong row;
        row.id = card.value(u"id").toString();
        row.name = card.value(u"title").toString();
        row.artist = albumFirst({card.value(u"artist"), card.value(u"subtitle")});
        if (row.artist.isEmpty()) row.artist = s.unknownSinger();
        // The card's own cover comes first, then the caller's, then the no-image picture.
        row.coverUrl = albumFirst({card.value(u"coverUrl"), QJsonValue(cover), QJsonValue(NetEaseHomePlaceholders::kNoImage)});
        row.isVip = card.value(u"vipPlayFlag").toBool();
        // playSong relies on this mark to refuse the row, so each placeholder song has to carry
        // it.
        row.isPlaceholder = true;
        d.songs.append(row);
    }
    return d;
}

QCoro::Task<std::optional<NetEasePlaylistDetail>> NetEaseAlbumDetailData::styleDetail(QString name, QString artist,
                                                                                      QString cover) {
    name = name.trimmed();
    if (name.isEmpty()) co_return std::nullopt;
    OrderedJson biz;
    biz.set(u"limit"_qs, kStyleSongs);
    const auto reply = co_await m_client.get(u"/openapi/music/basic/recommend/style/songlist/get"_qs, biz);
    if (!reply) co_return std::nullopt;
    const QString target = normalizeForMatch(name);
    QList<QJsonObject> matches;
    for (const QJsonValue& v : albumMap(reply->value(u"data")).value(u"songListVos").toArray()) {
        const QJsonObject record = albumMap(v);
        const QString album = normalizeForMatch(AlbumClient::asString(albumMap(record.value(u"album")).value(u"name")));
        // A song fits if its album's name contains the wanted one or if its own title equals it.
        // For "Blue", a song from "Blue (Live)" fits, and so does a song called "Blue" from
        // another album.
        if (album == target || album.contains(target) ||
            normalizeForMatch(AlbumClient::asString(record.value(u"name"))) == target)
            matches.append(record);
    }
    if (matches.isEmpty()) co_return std::nullopt;
    const S s(m_catalogue);
    // The first match supplies the page's name, artist, cover and id, even if later matches come
    // from other albums. The caller's texts fill in for a missing name or artist.
    const QJsonObject first = matches.first(), album = albumMap(first.value(u"album"));
    NetEasePlaylistDetail d;
    d.name = albumFirst({album.value(u"name"), QJsonValue(name)});
    d.creator = albumFirst({QJsonValue(songArtistName(first)), QJsonValue(artist), QJsonValue(s.neteaseBrandKeyword())});
    d.coverUrl = NetEaseOpenApiRecords::imageUrl(first, {QJsonValue(cover.trimmed())});
    d.id = AlbumClient::asString(album.value(u"id"));
    d.songs = albumRows(matches, d.coverUrl, s.unknownSinger());
    co_return d;
}

QCoro::Task<QString> NetEaseAlbumDetailData::resolveIdBySearch(QString name, QString artist) {
    name = name.trimmed();
    if (name.isEmpty()) co_return QString();
    const auto cards = co_await m_search.search(NetEaseSearchService::Kind::Albums, name, kSearchCards, 0);
    if (!cards) co_return QString();
    co_return bestAlbumId(*cards, name, artist);
}

QCoro::Task<NetEaseAlbumDetailData::Detail> NetEaseAlbumDetailData::getAlbumDetail(QString albumId, QString albumName,
                                                                                 QString artistName, QString coverUrl,
                                                                                 int offset) {
    albumName = albumName.trimmed();
    QString id = albumId.trimmed();
    const NetEasePlaylistDetail fallback = fallbackDetail(id, albumName, artistName, coverUrl);
    const std::optional<NetEasePlaylistDetail> style = co_await styleDetail(albumName, artistName, coverUrl);
    // Stand-in songs fill the first page only: a later page of a stand-in is empty.
    const auto standIn = [&](NetEasePlaylistDetail d) {
        if (offset > 0) d.songs.clear();
        return d;
    };
    if (id.isEmpty()) id = co_await resolveIdBySearch(albumName, artistName);
    if (id.isEmpty()) co_return Detail::success(standIn(style ? *style : fallback));

    const auto fail = [](const Failure& failure) -> Detail {
        albumLog(QStringLiteral("album detail failed: ") + neteaseFailureText(failure));
        return failure;
    };
    const auto token = co_await m_client.ensureToken();
    if (!token) co_return fail(token.failure());
    OrderedJson albumBiz;
    albumBiz.set(u"albumId"_qs, id).set(u"descFlag"_qs, false);
    const auto albumReply = co_await m_client.post(u"/openapi/music/basic/album/detail/get/v2"_qs, albumBiz);
    if (!albumReply) co_return fail(albumReply.failure());
    const QJsonObject album = albumMap(albumReply->value(u"data"));

    OrderedJson songBiz;
    songBiz.set(u"albumId"_qs, id).set(u"qualityFlag"_qs, true).set(u"limit"_qs, kPageSongs);
    // A negative offset is sent as 0, and standIn likewise treats it as the first page.
    songBiz.set(u"offset"_qs, qMax(0, offset));
    // A failing song page reads as a page without songs.
    const auto songReply = co_await m_client.post(u"/openapi/music/basic/album/song/list/get/v2"_qs, songBiz);
    QList<QJsonObject> records;
    if (songReply) {
        // The song list may be the data itself or sit under one of three keys, in data or beside
        // it. Each list found is added, not just the first, and albumRows removes duplicates
        // later. Values that are not arrays are skipped.
        const auto take = [&](const QJsonValue& list) {
            if (list.isArray())
                for (const QJsonValue& v : list.toArray()) records.append(albumMap(v));
        };
        const QJsonValue data = songReply->value(u"data");
        take(data);
        for (const char* k : {"records", "songs", "list"}) take(albumMap(data).value(QLatin1String(k)));
        for (const char* k : {"records", "songs", "list"}) take(songReply->value(QLatin1String(k)));
    }

    const S s(m_catalogue);
    NetEasePlaylistDetail d;
    // The caller's cover wins over the album's own.
    d.coverUrl = NetEaseOpenApiRecords::imageUrl(album, {QJsonValue(coverUrl.trimmed())});
    // The album's own texts come first, then the caller's, and the catalogue's label only when
    // both are empty.
    d.name = albumFirst({album.value(u"name"), album.value(u"title"), QJsonValue(albumName)});
    if (d.name.isEmpty()) d.name = s.neteaseAlbumLabel();
    d.creator = albumFirst({QJsonValue(albumArtistName(album)), QJsonValue(artistName)});
    if (d.creator.isEmpty()) d.creator = s.neteaseBrandKeyword();
    d.songs = albumRows(records, d.coverUrl, s.unknownSinger());
    // The id reported by the album wins over the one asked for, which remains as the last choice.
    d.id = albumFirst({album.value(u"albumId"), album.value(u"id"), QJsonValue(id)});
    d.dateText = dateFromMillis(AlbumClient::asInt(album.value(u"publishTime")));
    // Only the songs are borrowed; the name, artist, cover and date above stay those of the album.
    // Past the first page standIn returns an empty list, so paging comes to an end instead of
    // repeating the same songs.
    if (d.songs.isEmpty()) d.songs = standIn(style ? *style : fallback).songs;
    co_return Detail::success(d);
}

// The index is a position in the songs of the detail passed in. That detail is a copy held by the
// coroutine, so the row reference below stays valid, while handOver is a reference and must live
// until the task ends.
QCoro::Task<Outcome<>> NetEaseAlbumDetailData::playSong(NetEaseQueueHandOver& handOver, NetEasePlaylistDetail detail,
                                                        int index) {
    // An index outside the list, which includes any index into an empty one, is refused before the
    // row is read.
    if (index < 0 || index >= detail.songs.size()) co_return Failure{OutcomeKind::Unsupported, {}};
    const NetEasePlaylistSong& row = detail.songs.at(index);
    // A stand-in row names no real song: there is nothing to play.
    if (row.isPlaceholder) co_return Failure{OutcomeKind::Unsupported, QStringLiteral("neteaseNoDisplayContentRetry")};
    NetEaseQueueCard card;
    card.id = row.id;
    // The row's id fills both id fields, as the card then stands for the song itself.
    card.songId = row.id;
    card.title = row.name;
    card.subtitle = row.artist;
    card.artistName = row.artist;
    card.coverUrl = row.coverUrl;
    card.vipPlay = row.isVip;
    co_return co_await handOver.playSingleFromCard(card);
}
