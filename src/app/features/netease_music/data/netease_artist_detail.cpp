#include "features/netease_music/data/netease_artist_detail.h"
#include "core/log/log_categories.h"
#include "features/netease_music/data/netease_failure_log.h"
#include "app_localizations.h"
#include "features/netease_music/data/netease_album_detail.h"
#include "features/netease_music/data/netease_home_placeholders.h"
#include "features/netease_music/data/netease_open_api_client.h"
#include "features/netease_music/data/netease_open_api_records.h"
#include "features/netease_music/data/netease_search_service.h"
#include <QJsonArray>

namespace {
QJsonObject artistMap(const QJsonValue& v) { return v.isObject() ? v.toObject() : QJsonObject(); }

void artistLog(const QString& line) { qCDebug(lcStreaming).noquote() << QStringLiteral("[NetEaseArtistDetailData] ") + line; }

QList<QJsonObject> artistRecords(const QJsonObject& reply, const QStringList& dataKeys, const QStringList& ownKeys,
                                 const QString& resultKey) {
    QList<QJsonObject> out;
    const auto take = [&](const QJsonValue& list) {
        if (list.isArray())
            for (const QJsonValue& v : list.toArray()) out.append(artistMap(v));
    };
    const QJsonObject data = artistMap(reply.value(u"data"));
    for (const QString& k : dataKeys) take(data.value(k));
    for (const QString& k : ownKeys) take(reply.value(k));
    take(artistMap(reply.value(u"result")).value(resultKey));
    return out;
}

// The base request forms: by id first, then each name variant under the keys the service reads.
QList<std::pair<QString, QString>> artistBaseQueries(const QString& id, const QString& name) {
    QList<std::pair<QString, QString>> out;
    if (!id.isEmpty()) out << std::pair{u"artistId"_qs, id} << std::pair{u"id"_qs, id};
    for (const QString& v : NetEaseArtistDetailData::nameVariants(name))
        for (const QString key : {u"artistName"_qs, u"artist"_qs, u"keyword"_qs, u"name"_qs}) {
            const std::pair<QString, QString> q{key, v};
            if (!out.contains(q)) out << q;
        }
    return out;
}

const QString kArtistSongsById = QStringLiteral("/openapi/music/basic/artists/song/list/get");
const QString kArtistSongsByName = QStringLiteral("/openapi/music/basic/search/song/by/artist/song/get/v2");
const QString kArtistSongsByNameOld = QStringLiteral("/openapi/music/basic/search/song/byartist/get/v2");
const QString kArtistAlbums = QStringLiteral("/openapi/music/basic/search/song/by/album/artist/get/v2");
}  // namespace

QStringList NetEaseArtistDetailData::nameVariants(const QString& name) {
    const QString whole = name.trimmed();
    QStringList out;
    for (const QString& v : {whole, whole.section(u'/', 0, 0).trimmed(), whole.section(u'、', 0, 0).trimmed()})
        if (!v.isEmpty() && !out.contains(v)) out << v;
    return out;
}

QList<OrderedJson> NetEaseArtistDetailData::songQueries(const QString& id, const QString& name, int limit, int offset) {
    QList<OrderedJson> out;
    for (const auto& [key, value] : artistBaseQueries(id, name)) {
        OrderedJson q;
        q.set(key, value).set(u"limit"_qs, limit).set(u"offset"_qs, offset).set(u"qualityFlag"_qs, true);
        out << q;
    }
    return out;
}

QList<OrderedJson> NetEaseArtistDetailData::albumQueries(const QString& id, const QString& name) {
    QList<OrderedJson> out;
    for (const auto& [key, value] : artistBaseQueries(id, name)) {
        OrderedJson q;
        q.set(key, value).set(u"limit"_qs, kPage).set(u"offset"_qs, 0);
        out << q;
    }
    return out;
}

QList<NetEasePlaylistSong> NetEaseArtistDetailData::songsOf(const QJsonObject& reply, const QString& unknownSinger) {
    QList<NetEasePlaylistSong> rows;
    for (const QJsonObject& r : artistRecords(reply, {u"records"_qs, u"songs"_qs, u"list"_qs, u"songListVos"_qs},
                                              {u"records"_qs, u"songs"_qs, u"list"_qs}, u"songs"_qs))
        if (auto row = NetEasePlaylistDetailData::songRow(r, NetEaseHomePlaceholders::kNoImage, unknownSinger))
            rows.append(*row);
    return NetEasePlaylistDetailData::deduplicate(rows);
}

QList<QJsonObject> NetEaseArtistDetailData::albumCardsOf(const QJsonObject& reply, const QString& artistName) {
    QList<QJsonObject> cards;
    for (const QJsonObject& r : artistRecords(reply, {u"records"_qs, u"albums"_qs, u"list"_qs},
                                              {u"records"_qs, u"albums"_qs, u"list"_qs}, u"albums"_qs))
        if (auto card = NetEaseOpenApiRecords::albumCard(r)) {
            // An album without its artist's text shows the page's artist.
            if (card->value(u"subtitle").toString().trimmed().isEmpty()) card->insert(u"subtitle"_qs, artistName);
            cards.append(*card);
        }
    return NetEaseOpenApiRecords::deduplicate(cards, kPage);
}

QCoro::Task<std::optional<QJsonObject>> NetEaseArtistDetailData::tryGet(QString path, OrderedJson biz,
                                                                       std::optional<Failure>* failed) {
    const auto reply = co_await m_client.get(path, biz);
    if (!reply) {
        artistLog(QStringLiteral("try request failed: ") + path + QStringLiteral(", ") + neteaseFailureText(reply.failure()));
        // A form the platform refuses (404) is an answer; a platform that does not answer is a failure.
        if (failed && !*failed && reply.kind() != OutcomeKind::Refused) *failed = reply.failure();
        co_return std::nullopt;
    }
    co_return *reply;
}

QCoro::Task<QString> NetEaseArtistDetailData::resolveIdBySearch(QString name) {
    name = name.trimmed();
    if (name.isEmpty()) co_return QString();
    const auto cards = co_await m_search.search(NetEaseSearchService::Kind::Artists, name, 10, 0);
    if (!cards || cards->isEmpty()) co_return QString();
    const QString target = NetEaseAlbumDetailData::normalizeForMatch(name);
    for (const QJsonObject& c : *cards)
        if (NetEaseAlbumDetailData::normalizeForMatch(c.value(u"title").toString()) == target)
            co_return c.value(u"id").toString().trimmed();
    co_return cards->first().value(u"id").toString().trimmed();
}

QCoro::Task<NetEaseArtistDetailData::Songs> NetEaseArtistDetailData::fetchSongs(QString id, QString name, int offset) {
    id = id.trimmed();
    name = name.trimmed();
    if (id.isEmpty() && name.isEmpty()) co_return Songs::success({});
    const auto token = co_await m_client.ensureToken();
    if (!token) co_return token.failure();
    offset = qMax(0, offset);
    const QString unknown = S(m_catalogue).unknownSinger();
    // A platform that answers none of the forms is a failure (with Retry), never "no songs".
    bool answered = false;
    std::optional<Failure> failed;
    if (!id.isEmpty()) {
        OrderedJson biz;
        biz.set(u"artistId"_qs, id).set(u"type"_qs, 1).set(u"limit"_qs, kPage).set(u"offset"_qs, offset);
        biz.set(u"qualityFlag"_qs, true);
        if (const auto reply = co_await tryGet(kArtistSongsById, biz, &failed)) {
            answered = true;
            if (const auto songs = songsOf(*reply, unknown); !songs.isEmpty()) co_return Songs::success(songs);
        }
    }
    for (const OrderedJson& q : songQueries(id, name, kPage, offset))
        for (const QString& path : {kArtistSongsByName, kArtistSongsByNameOld})
            if (const auto reply = co_await tryGet(path, q, &failed)) {
                answered = true;
                if (const auto songs = songsOf(*reply, unknown); !songs.isEmpty()) co_return Songs::success(songs);
            }
    if (!answered && failed) co_return *failed;
    co_return Songs::success({});
}

QCoro::Task<NetEaseArtistDetailData::Albums> NetEaseArtistDetailData::fetchAlbums(QString id, QString name) {
    std::optional<Failure> unanswered;
    bool answered = false;
    for (const OrderedJson& q : albumQueries(id, name)) {
        const auto reply = co_await m_client.get(kArtistAlbums, q);
        if (!reply) {
            unanswered = reply.failure();
            continue;
        }
        answered = true;
        if (const auto cards = albumCardsOf(*reply, name); !cards.isEmpty()) co_return Albums::success(cards);
    }
    const auto found = co_await m_search.search(NetEaseSearchService::Kind::Albums, name, kPage, 0);
    if (found && !found->isEmpty()) co_return Albums::success(*found);
    // The album route never answered and the search found nothing: that is a failure, not "no albums".
    if (!answered && unanswered) {
        artistLog(QStringLiteral("artist albums failed: ") + neteaseFailureText(*unanswered));
        co_return *unanswered;
    }
    co_return Albums::success(found ? *found : QList<QJsonObject>());
}

QCoro::Task<NetEaseArtistDetailData::Albums> NetEaseArtistDetailData::getArtistAlbums(QString artistId,
                                                                                     QString artistName) {
    const auto token = co_await m_client.ensureToken();
    if (!token) co_return token.failure();
    co_return co_await fetchAlbums(artistId.trimmed(), artistName.trimmed());
}

QCoro::Task<NetEaseArtistDetailData::Songs> NetEaseArtistDetailData::getArtistSongs(QString artistId,
                                                                                   QString artistName, int offset) {
    co_return co_await fetchSongs(artistId, artistName, offset);
}

QCoro::Task<Outcome<NetEaseArtistDetail>> NetEaseArtistDetailData::getArtistDetail(QString artistId,
                                                                                             QString artistName,
                                                                                             QString avatarUrl) {
    using R = Outcome<NetEaseArtistDetail>;
    const S s(m_catalogue);
    NetEaseArtistDetail d;
    d.name = artistName.trimmed().isEmpty() ? s.neteaseArtistLabel() : artistName.trimmed();
    d.id = artistId.trimmed();
    const auto token = co_await m_client.ensureToken();
    if (!token) {
        artistLog(QStringLiteral("artist detail failed: ") + neteaseFailureText(token.failure()));
        co_return token.failure();
    }
    if (d.id.isEmpty()) d.id = co_await resolveIdBySearch(d.name);
    const Songs songs = co_await fetchSongs(d.id, d.name, 0);
    if (!songs) {
        artistLog(QStringLiteral("artist detail failed: ") + neteaseFailureText(songs.failure()));
        co_return songs.failure();
    }
    d.songs = *songs;
    d.albums = co_await fetchAlbums(d.id, d.name);
    d.avatarUrl = avatarUrl.trimmed();
    if (d.avatarUrl.isEmpty() && d.albums && !d.albums->isEmpty())
        d.avatarUrl = d.albums->first().value(u"coverUrl").toString().trimmed();
    if (d.avatarUrl.isEmpty() && !d.songs.isEmpty()) d.avatarUrl = d.songs.first().coverUrl.trimmed();
    d.description = d.name + QStringLiteral(" · ") + s.songsCountShort(d.songs.size()) + QStringLiteral(" · ") +
                    s.neteaseAlbumLabel() + QString::number(d.albums ? d.albums->size() : 0);
    co_return R::success(d);
}
