/*
 * Fetches song lists through the client and turns the reply records into cards. The three
 * operations without parameters first make sure of a token, then run one of the plain fetches, and
 * log a failure before passing it on; the plain fetches return their failure unlogged. Heart mode
 * leans on two others: it takes its blocks from the daily mix and ends in the recommendation when
 * it finds no songs. The only state kept between calls is the list of unplayed song ids. The tasks
 * use this object and its client after each wait, so both must outlive them.
 */
#include "features/netease_music/data/netease_home_songs.h"
#include "core/log/log_categories.h"
#include "features/netease_music/data/netease_failure_log.h"
#include "core/json/ordered_json.h"
#include "features/netease_music/data/netease_lenient_json.h"
#include "features/netease_music/data/netease_open_api_records.h"
#include <QJsonDocument>

namespace {
void homeSongsLog(const QString& line) { qCDebug(lcStreaming).noquote() << QStringLiteral("[NetEaseMusicHomeService] ") + line; }

// Shared by the live request and recommendSongsBizContent, so the two can't drift apart.
OrderedJson homeRecommendBiz(int limit) {
    OrderedJson biz;
    biz.set(u"limit"_qs, limit).set(u"qualityFlag"_qs, true);
    return biz;
}

// The limit counts cards made, not records read: a record that gives no card is skipped and takes
// no place. With a limit of 3 and the second of four records skipped, the first, third and fourth
// are returned. A limit of 0 gives an empty list.
QList<QJsonObject> homeSongCards(const QJsonValue& list, int limit) {
    QList<QJsonObject> out;
    for (const QJsonObject& r : NetEaseLenient::maps(list)) {
        if (out.size() >= limit) break;
        if (auto card = NetEaseOpenApiRecords::songCard(r)) out.append(*card);
    }
    return out;
}

// A public operation's failure is logged, then passed on.
NetEaseHomeSongs::Cards homeSongsLogged(const char* what, NetEaseHomeSongs::Cards result) {
    if (!result) homeSongsLog(QLatin1String(what) + QStringLiteral(" failed: ") + neteaseFailureText(result.failure()));
    return result;
}
}  // namespace

// For requests the caller can do without: the failure ends here in the log and the caller sees
// only nullopt. Path and body are taken by value because the coroutine may still need them after
// the caller's own variables are gone.
QCoro::Task<std::optional<QJsonObject>> NetEaseHomeSongs::tryGet(NetEaseOpenApiClient& client, QString path,
                                                                 OrderedJson biz) {
    const auto reply = co_await client.get(path, biz);
    if (!reply) {
        homeSongsLog(QStringLiteral("try request failed: ") + path + QStringLiteral(", ") + neteaseFailureText(reply.failure()));
        co_return std::nullopt;
    }
    co_return *reply;
}

// An empty list is a success here; only a failing request is a failure.
QCoro::Task<NetEaseHomeSongs::Cards> NetEaseHomeSongs::dailyMixBlocks() {
    const auto reply = co_await m_client.get(u"/openapi/music/basic/recommend/daily/mix"_qs, OrderedJson());
    if (!reply) co_return reply.failure();
    co_return Cards::success(NetEaseLenient::maps(NetEaseLenient::map(reply->value(u"data")).value(u"blocks")));
}

QCoro::Task<NetEaseHomeSongs::Cards> NetEaseHomeSongs::privateFmSongs(int limit, bool updateUnplayHistory) {
    OrderedJson biz;
    biz.set(u"limit"_qs, limit).set(u"type"_qs, u"mode"_qs).set(u"code"_qs, u"DEFAULT"_qs).set(u"qualityFlag"_qs, true);
    // The key is sent only when there are ids to name, so a first request goes out without it. The
    // ids travel as compact JSON text inside a string, not as a nested array.
    if (!m_unplaySongIds.isEmpty())
        biz.set(u"unplaySongIds"_qs, QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(m_unplaySongIds))
                                                           .toJson(QJsonDocument::Compact)));
    const auto reply = co_await m_client.get(u"/openapi/music/basic/private/fm/roaming/song/list"_qs, biz);
    // Leaving here keeps the id history as it was, so a retry names the same songs again.
    if (!reply) co_return reply.failure();
    const QList<QJsonObject> songs = homeSongCards(reply->value(u"data"), limit);
    if (updateUnplayHistory) {
        QStringList ids;
        for (const QJsonObject& s : songs) {
            QString id = s.value(u"extSongId").toString().trimmed();
            // extSongId comes first and id is only the fallback; a song with neither is left out
            // of the history.
            if (id.isEmpty()) id = s.value(u"id").toString().trimmed();
            if (!id.isEmpty()) ids.append(id);
        }
        // Drops the batch's first song and keeps the rest: ids A, B, C leave B, C for the next
        // request. With one id or none the history is emptied, so the next request names no songs.
        m_unplaySongIds = ids.size() >= 2 ? ids.mid(1) : QStringList();
    }
    co_return Cards::success(songs);
}

QByteArray NetEaseHomeSongs::recommendSongsBizContent(int limit) { return homeRecommendBiz(limit).toJson(); }

// recommendSongs reads its reply through this same function, so a reply mapped here gives the same
// cards as a live call.
QList<QJsonObject> NetEaseHomeSongs::mapRecommendSongsResponse(const QJsonObject& reply, int limit) {
    return homeSongCards(reply.value(u"data"), limit);
}

QCoro::Task<NetEaseHomeSongs::Cards> NetEaseHomeSongs::recommendSongs(int limit) {
    const auto reply = co_await m_client.get(u"/openapi/music/basic/recommend/songlist/get/v2"_qs,
                                             homeRecommendBiz(limit));
    if (!reply) co_return reply.failure();
    co_return Cards::success(mapRecommendSongsResponse(*reply, limit));
}

// Works through three steps: find the liked playlist, ask for songs like those in it, else fall
// back to the recommendation. The first "user_like" block wins, and without one the lookups below
// work on an empty object.
QCoro::Task<NetEaseHomeSongs::Cards> NetEaseHomeSongs::heartSongs(QList<QJsonObject> blocks, int count) {
    QJsonObject likeBlock;
    for (const QJsonObject& b : blocks)
        if (NetEaseLenient::text(b.value(u"resourceType")) == u"user_like") {
            likeBlock = b;
            break;
        }
    const QJsonObject ext = NetEaseLenient::map(likeBlock.value(u"extData"));
    QString playlistId = NetEaseLenient::text(ext.value(u"playlist"));
    if (playlistId.isEmpty()) {
        OrderedJson biz;
        biz.set(u"limit"_qs, 1).set(u"offset"_qs, 0);
        const auto star = co_await m_client.get(u"/openapi/music/basic/playlist/star/get/v2"_qs, biz);
        // A failure here ends the whole call, unlike a failing intelligence request, which only
        // leads to the recommendation.
        if (!star) co_return star.failure();
        playlistId = NetEaseLenient::text(NetEaseLenient::map(star->value(u"data")).value(u"id"));
    }
    if (!playlistId.isEmpty()) {
        OrderedJson biz;
        biz.set(u"playlistId"_qs, playlistId).set(u"songId"_qs, NetEaseLenient::text(ext.value(u"songId")));
        biz.set(u"type"_qs, u"fromPlayAll"_qs).set(u"count"_qs, count);
        const auto reply =
            co_await tryGet(m_client, u"/openapi/music/basic/song/play/intelligence/get"_qs, biz);
        if (reply) {
            const QList<QJsonObject> songs = homeSongCards(reply->value(u"data"), count);
            // An empty answer counts like a failed one, so success with no songs can only come
            // from the recommendation.
            if (!songs.isEmpty()) co_return Cards::success(songs);
        }
    }
    co_return co_await recommendSongs(count);
}

QCoro::Task<NetEaseHomeSongs::Cards> NetEaseHomeSongs::dailyRecommendSongs() {
    const auto token = co_await m_client.ensureToken();
    if (!token) co_return homeSongsLogged("daily recommend songs", token.failure());
    co_return homeSongsLogged("daily recommend songs", co_await recommendSongs(kDailyLimit));
}

QCoro::Task<NetEaseHomeSongs::Cards> NetEaseHomeSongs::privateRoamSongs() {
    const auto token = co_await m_client.ensureToken();
    if (!token) co_return homeSongsLogged("private roam songs", token.failure());
    co_return homeSongsLogged("private roam songs", co_await privateFmSongs(kRoamLimit));
}

// Blocks are fetched anew on each call, and heartSongs runs only once both the token and the
// blocks are there.
QCoro::Task<NetEaseHomeSongs::Cards> NetEaseHomeSongs::quickHeartModeSongs() {
    const auto token = co_await m_client.ensureToken();
    if (!token) co_return homeSongsLogged("quick heart mode songs", token.failure());
    const Cards blocks = co_await dailyMixBlocks();
    if (!blocks) co_return homeSongsLogged("quick heart mode songs", blocks);
    co_return homeSongsLogged("quick heart mode songs", co_await heartSongs(*blocks, kQuickHeartCount));
}
