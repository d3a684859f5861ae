#include "features/netease_music/data/netease_playlist_square.h"
#include "core/log/log_categories.h"
#include "features/netease_music/data/netease_failure_log.h"
#include "core/json/ordered_json.h"
#include "features/netease_music/data/netease_lenient_json.h"
#include "features/netease_music/data/netease_open_api_records.h"
#include <QSet>

using namespace NetEaseLenient;

namespace {
void squareLog(const QString& line) { qCDebug(lcStreaming).noquote() << QStringLiteral("[NetEaseMusicHomeService] ") + line; }
}  // namespace

QStringList NetEasePlaylistSquare::orderCategoriesForDisplay(const QStringList& names) {
    QStringList distinct;
    for (const QString& n : names)
        if (!n.isEmpty() && !distinct.contains(n)) distinct.append(n);
    QStringList picked;
    for (const QString keyword : {u"推荐"_qs, u"官方"_qs, u"精品"_qs, u"华语"_qs, u"摇滚"_qs, u"民谣"_qs, u"电子"_qs,
                                  u"轻音乐"_qs})
        for (const QString& n : distinct)
            if (!picked.contains(n) && n.contains(keyword)) {
                picked.append(n);
                break;
            }
    for (const QString& n : distinct)
        if (!picked.contains(n)) picked.append(n);
    return picked;
}

std::optional<QJsonObject> NetEasePlaylistSquare::playlistRecordCard(const QJsonObject& record) {
    const QString id = text(record.value(u"id")), name = text(record.value(u"name"));
    if (id.isEmpty() || name.isEmpty()) return std::nullopt;
    return QJsonObject{{u"id"_qs, id},
                       {u"title"_qs, name},
                       {u"subtitle"_qs, firstText({record.value(u"describe"), record.value(u"creatorNickName")})},
                       {u"coverUrl"_qs, NetEaseOpenApiRecords::imageUrl(record)},
                       {u"resourceType"_qs, u"playlist"_qs},
                       {u"vipPlayFlag"_qs, false},
                       {u"hasDolby"_qs, false}};
}

QCoro::Task<Outcome<QStringList>> NetEasePlaylistSquare::categories() {
    using R = Outcome<QStringList>;
    const auto reply = co_await m_client.get(u"/openapi/music/basic/playlist/tag/get/v2"_qs, OrderedJson());
    if (!reply) {
        squareLog(QStringLiteral("playlist categories failed: ") + neteaseFailureText(reply.failure()));
        co_return reply.failure();
    }
    QStringList raw;
    for (const QJsonObject& tag : maps(reply->value(u"data")))
        if (!text(tag.value(u"id")).isEmpty() && !text(tag.value(u"name")).isEmpty())
            raw.append(text(tag.value(u"name")));
    const QStringList ordered = orderCategoriesForDisplay(raw);
    squareLog(QStringLiteral("playlist tag raw names: ") + raw.join(u", "));
    squareLog(QStringLiteral("playlist tag ordered names: ") + ordered.join(u", "));
    co_return R::success(ordered.mid(0, kCategoryLimit));
}

QCoro::Task<NetEasePlaylistSquare::Cards> NetEasePlaylistSquare::playlistsByTag(int offset, QString tag) {
    OrderedJson biz;
    biz.set(u"tag"_qs, tag).set(u"limit"_qs, kPageSize).set(u"offset"_qs, offset);
    const auto reply = co_await m_client.get(u"/openapi/music/basic/playlist/oftag/get/v2"_qs, biz);
    if (!reply) {
        squareLog(QStringLiteral("playlists by tag failed: ") + neteaseFailureText(reply.failure()));
        co_return reply.failure();
    }
    // The service spells the second list "recoreds".
    QList<QJsonObject> cards;
    QSet<QString> ids;
    for (const QJsonObject& r : NetEaseOpenApiRecords::gather(*reply, {u"data.records"_qs, u"data.recoreds"_qs})) {
        if (cards.size() >= kPageSize) break;
        const auto card = playlistRecordCard(r);
        if (!card || ids.contains(card->value(u"id").toString())) continue;
        ids.insert(card->value(u"id").toString());
        cards.append(*card);
    }
    co_return Cards::success(cards);
}

QCoro::Task<NetEasePlaylistSquare::Cards> NetEasePlaylistSquare::recommendPlaylistGridCards() {
    OrderedJson biz;
    biz.set(u"limit"_qs, kRecommendGridLimit).set(u"offset"_qs, 0);
    const auto reply = co_await m_client.get(u"/openapi/music/basic/recommend/playlist/get"_qs, biz);
    if (!reply) {
        squareLog(QStringLiteral("recommend playlist grid failed: ") + neteaseFailureText(reply.failure()));
        co_return reply.failure();
    }
    QList<QJsonObject> cards;
    for (const QJsonObject& r :
         NetEaseOpenApiRecords::gather(*reply, {u"data.records"_qs, u"data.playlists"_qs, u"data.list"_qs,
                                                u"records"_qs, u"playlists"_qs, u"list"_qs})) {
        auto card = playlistRecordCard(r);
        if (!card) continue;
        // The grid's second line: the song count and the play count.
        const qint64 tracks = NetEaseOpenApiClient::asInt(r.value(u"trackCount"));
        if (tracks >= 1) card->insert(u"artist"_qs, QStringLiteral("%1首").arg(tracks));
        if (const QString plays = text(r.value(u"playCount")); !plays.isEmpty()) card->insert(u"category"_qs, plays);
        cards.append(*card);
    }
    co_return Cards::success(NetEaseOpenApiRecords::deduplicate(cards, kRecommendGridLimit));
}
