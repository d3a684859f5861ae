#include "features/netease_music/data/netease_open_api_library.h"
#include "features/netease_music/data/netease_failure_log.h"
#include "core/log/log_categories.h"
#include "features/netease_music/data/netease_music_api.h"
#include "features/netease_music/data/netease_open_api_client.h"
#include "features/netease_music/data/netease_open_api_records.h"
#include <QJsonArray>

namespace {
using LibraryCards = NetEaseFavoriteLibrary::Cards;
using LibraryCardList = QList<NetEaseFavoriteCard>;

QJsonObject libraryMap(const QJsonValue& v) { return v.isObject() ? v.toObject() : QJsonObject(); }

QList<QJsonObject> libraryRecords(const QJsonValue& list) {
    QList<QJsonObject> out;
    for (const QJsonValue& v : list.toArray())
        if (const QJsonObject o = libraryMap(v); !o.isEmpty()) out.append(o);
    return out;
}

int libraryLimit(int limit, int most) { return limit <= 0 ? 20 : qMin(limit, most); }

LibraryCards libraryFailure(const QString& what, const Failure& failure) {
    qCDebug(lcStreaming).noquote() << QStringLiteral("[NetEaseOpenApiLibrary] %1 failed: ").arg(what) + neteaseFailureText(failure);
    const bool transport = failure.kind == OutcomeKind::Connection || failure.kind == OutcomeKind::Timeout;
    return LibraryCards::failure({failure.message, transport});
}

LibraryCards libraryCards(const QList<QJsonObject>& cards) {
    LibraryCardList out;
    for (const QJsonObject& c : cards) out.append(NetEaseOpenApiLibrary::favoriteCard(c));
    return LibraryCards::success(out);
}
}  // namespace

bool NetEaseOpenApiLibrary::canUseOpenApi() const { return m_client.canUseOpenApi(); }

QCoro::Task<StreamingFavoriteRead<QJsonObject>> NetEaseOpenApiLibrary::neteaseMusicLogin() {
    const auto reply = co_await m_player.neteaseMusicLogin(false);
    if (!reply.ok())
        co_return StreamingFavoriteRead<QJsonObject>::failure({reply.error.message, reply.error.isTransport()});
    co_return StreamingFavoriteRead<QJsonObject>::success(reply->raw);
}

bool NetEaseOpenApiLibrary::updateDeviceLoginAccessTokenFromResponse(const QJsonObject& reply) {
    return m_client.updateDeviceLoginAccessTokenFromResponse(reply);
}

NetEaseFavoriteCard NetEaseOpenApiLibrary::favoriteCard(const QJsonObject& card) {
    NetEaseFavoriteCard c;
    c.id = card.value(u"id").toString();
    c.title = card.value(u"title").toString();
    c.subtitle = card.value(u"subtitle").toString();
    c.secondaryLine = card.value(u"artist").toString();
    c.coverUrl = card.value(u"coverUrl").toString();
    c.raw = card;
    return c;
}

std::optional<QList<QJsonObject>> NetEaseOpenApiLibrary::extractRecords(const QJsonObject& reply,
                                                                        const QStringList& keys) {
    const QJsonValue d = reply.value(u"data");
    if (d.isArray()) return libraryRecords(d);
    const QJsonObject m = libraryMap(d);
    if (m.value(u"data").isArray()) return libraryRecords(m.value(u"data"));
    const QJsonObject inner = libraryMap(m.value(u"data"));
    for (const QJsonObject& container : {m, inner, reply})
        for (const QString& key : keys)
            if (container.value(key).isArray()) return libraryRecords(container.value(key));
    if (m.contains(u"id") && (m.contains(u"name") || m.contains(u"title"))) return QList<QJsonObject>{m};
    return std::nullopt;
}

QCoro::Task<Outcome<QList<QJsonObject>>> NetEaseOpenApiLibrary::playlistSongsPage(QString playlistId,
                                                                                          int offset, int limit,
                                                                                          bool personal) {
    using R = Outcome<QList<QJsonObject>>;
    OrderedJson biz;
    biz.set(u"playlistId"_qs, playlistId.trimmed()).set(u"limit"_qs, limit).set(u"offset"_qs, qMax(0, offset));
    biz.set(u"qualityFlag"_qs, true);
    const auto reply = co_await m_client.get(u"/openapi/music/basic/playlist/song/list/get/v3"_qs, biz,
                                             personal ? NetEaseOpenApiClient::Token::Personal
                                                      : NetEaseOpenApiClient::Token::Catalogue);
    if (!reply) co_return reply.failure();
    const auto records = extractRecords(*reply, {u"records"_qs, u"songs"_qs, u"list"_qs, u"songListVo"_qs,
                                                 u"songListVos"_qs});
    if (!records) co_return R::failure(OutcomeKind::BadReply);
    QList<QJsonObject> cards;
    for (const QJsonObject& r : *records)
        if (const auto c = NetEaseOpenApiRecords::songCard(r)) cards.append(*c);
    co_return R::success(NetEaseOpenApiRecords::deduplicate(cards, limit));
}

QCoro::Task<LibraryCards> NetEaseOpenApiLibrary::getMineLikedSongs(int pageSize, int offset) {
    const int limit = libraryLimit(pageSize, 500);
    OrderedJson biz;
    biz.set(u"limit"_qs, 1).set(u"offset"_qs, 0);
    const auto star = co_await m_client.get(u"/openapi/music/basic/playlist/star/get/v2"_qs, biz,
                                            NetEaseOpenApiClient::Token::Personal);
    if (!star) co_return libraryFailure(u"mine liked songs"_qs, star.failure());
    const QString starId = NetEaseOpenApiClient::asString(libraryMap(star->value(u"data")).value(u"id"));
    if (starId.isEmpty()) co_return LibraryCards::success({});
    const auto songs = co_await playlistSongsPage(starId, offset, limit, true);
    if (!songs) co_return libraryFailure(u"mine liked songs"_qs, songs.failure());
    co_return libraryCards(*songs);
}

QCoro::Task<LibraryCards> NetEaseOpenApiLibrary::playlists(QString path, int limit, int offset) {
    limit = libraryLimit(limit, 1000);
    OrderedJson biz;
    biz.set(u"limit"_qs, limit).set(u"offset"_qs, qMax(0, offset));
    const auto reply = co_await m_client.get(path, biz, NetEaseOpenApiClient::Token::Personal);
    if (!reply) co_return libraryFailure(path, reply.failure());
    const auto records = extractRecords(*reply, {u"records"_qs, u"list"_qs, u"playlists"_qs, u"playlist"_qs,
                                                 u"result"_qs, u"recoreds"_qs});
    if (!records) co_return libraryFailure(path, Failure{OutcomeKind::BadReply});
    QList<QJsonObject> cards;
    for (const QJsonObject& r : *records)
        if (const auto c = NetEaseOpenApiRecords::playlistCard(r)) cards.append(*c);
    co_return libraryCards(NetEaseOpenApiRecords::deduplicate(cards, limit));
}

QCoro::Task<LibraryCards> NetEaseOpenApiLibrary::collected(QString path, QStringList keys, bool albums, int limit,
                                                    int offset) {
    limit = libraryLimit(limit, 1000);
    OrderedJson biz;
    biz.set(u"limit"_qs, limit).set(u"offset"_qs, qMax(0, offset));
    const auto reply = co_await m_client.get(path, biz, NetEaseOpenApiClient::Token::Personal);
    if (!reply) co_return libraryFailure(path, reply.failure());
    QStringList places;
    for (const QString& k : keys) places.append(u"data."_qs + k);
    places += keys;
    QList<QJsonObject> cards;
    for (const QJsonObject& r : NetEaseOpenApiRecords::gather(*reply, places))
        if (const auto c = albums ? NetEaseOpenApiRecords::albumCard(r) : NetEaseOpenApiRecords::artistCard(r))
            cards.append(*c);
    co_return libraryCards(NetEaseOpenApiRecords::deduplicate(cards, limit));
}

QCoro::Task<LibraryCards> NetEaseOpenApiLibrary::getMineCreatedPlaylists(int pageSize, int offset) {
    return playlists(u"/openapi/music/basic/playlist/created/get/v2"_qs, pageSize, offset);
}
QCoro::Task<LibraryCards> NetEaseOpenApiLibrary::getMineCollectedPlaylists(int pageSize, int offset) {
    return playlists(u"/openapi/music/basic/playlist/subed/get/v2"_qs, pageSize, offset);
}
QCoro::Task<LibraryCards> NetEaseOpenApiLibrary::getMineCollectedAlbums(int pageSize, int offset) {
    return collected(u"/openapi/music/basic/album/subed/get/v2"_qs, {u"records"_qs, u"albums"_qs, u"list"_qs}, true,
                     pageSize, offset);
}
QCoro::Task<LibraryCards> NetEaseOpenApiLibrary::getMineCollectedArtists(int pageSize, int offset) {
    return collected(u"/openapi/music/basic/artist/subed/get/v2"_qs, {u"records"_qs, u"artists"_qs, u"list"_qs},
                     false, pageSize, offset);
}
