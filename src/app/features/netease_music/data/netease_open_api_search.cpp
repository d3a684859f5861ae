#include "features/netease_music/data/netease_open_api_search.h"
#include "core/log/log_categories.h"
#include "features/netease_music/data/netease_failure_log.h"
#include "features/netease_music/data/netease_music_api.h"
#include "features/netease_music/data/netease_open_api_client.h"
#include "features/netease_music/data/netease_open_api_records.h"

QString NetEaseOpenApiSearch::pathOf(Kind kind) {
    switch (kind) {
    case Kind::Songs: return QStringLiteral("/openapi/music/basic/search/song/get/v3");
    case Kind::Albums: return QStringLiteral("/openapi/music/basic/search/album/get/v2");
    case Kind::Artists: return QStringLiteral("/openapi/music/basic/search/artists/get/v2");
    case Kind::Playlists: return QStringLiteral("/openapi/music/basic/search/playlist/get/v2");
    }
    return {};
}

bool NetEaseOpenApiSearch::canSearch() const { return m_client.canUseOpenApi(); }

QCoro::Task<std::optional<QJsonObject>> NetEaseOpenApiSearch::deviceLogin() {
    const auto reply = co_await m_player.neteaseMusicLogin(false);
    if (!reply.ok()) co_return std::nullopt;
    QJsonObject raw = reply->raw;
    co_return raw;
}

bool NetEaseOpenApiSearch::adoptDeviceLogin(const std::optional<QJsonObject>& reply) {
    return reply && m_client.updateDeviceLoginAccessTokenFromResponse(*reply);
}

QCoro::Task<Outcome<QList<QJsonObject>>> NetEaseOpenApiSearch::search(Kind kind, QString keyword, int limit,
                                                                               int offset) {
    using R = Outcome<QList<QJsonObject>>;
    keyword = keyword.trimmed();
    if (keyword.isEmpty()) co_return R::success({});
    OrderedJson biz;
    biz.set(u"keyword"_qs, keyword).set(u"limit"_qs, limit).set(u"offset"_qs, offset);
    const auto reply = co_await m_client.get(pathOf(kind), biz);
    if (!reply) {
        qCDebug(lcStreaming).noquote() << QStringLiteral("[NetEaseOpenApiSearch] search failed: ") + neteaseFailureText(reply.failure());
        co_return reply.failure();
    }
    QList<QJsonObject> cards;
    const auto add = [&](const std::optional<QJsonObject>& card) {
        if (card) cards.append(*card);
    };
    if (kind == Kind::Songs) {
        for (const auto& r : NetEaseOpenApiRecords::gather(*reply, {u"data.records"_qs, u"data.songs"_qs, u"data.list"_qs,
                                                                    u"data.songListVos"_qs, u"records"_qs, u"songs"_qs,
                                                                    u"list"_qs, u"result.songs"_qs}))
            add(NetEaseOpenApiRecords::songCard(r));
    } else if (kind == Kind::Albums) {
        for (const auto& r : NetEaseOpenApiRecords::gather(*reply, {u"data.records"_qs, u"data.albums"_qs, u"data.list"_qs,
                                                                    u"records"_qs, u"albums"_qs, u"list"_qs,
                                                                    u"result.albums"_qs}))
            add(NetEaseOpenApiRecords::albumCard(r));
    } else if (kind == Kind::Playlists) {
        for (const auto& r : NetEaseOpenApiRecords::gather(*reply, {u"data.records"_qs, u"data.playlists"_qs,
                                                                    u"data.list"_qs, u"records"_qs, u"playlists"_qs,
                                                                    u"list"_qs, u"result.playlists"_qs}))
            add(NetEaseOpenApiRecords::playlistCard(r));
    } else {
        for (const auto& r : NetEaseOpenApiRecords::gather(*reply, {u"data.records"_qs, u"data.artists"_qs,
                                                                    u"data.list"_qs, u"records"_qs, u"artists"_qs,
                                                                    u"list"_qs, u"result.artists"_qs}))
            add(NetEaseOpenApiRecords::artistCard(r));
    }
    co_return R::success(NetEaseOpenApiRecords::deduplicate(cards, limit));
}

QCoro::Task<QStringList> NetEaseOpenApiSearch::hotKeywords() {
    OrderedJson biz;
    biz.set(u"limit"_qs, kHotKeywordLimit);
    const auto reply = co_await m_client.get(QStringLiteral("/openapi/music/basic/search/hot/keyword/get/v2"), biz);
    if (!reply) {
        // The chart is optional: the page shows none.
        qCDebug(lcStreaming).noquote() << QStringLiteral("[NetEaseOpenApiSearch] hot search keywords failed: ") + neteaseFailureText(reply.failure());
        co_return QStringList();
    }
    co_return hotKeywordsOf(*reply);
}

QStringList NetEaseOpenApiSearch::hotKeywordsOf(const QJsonObject& reply) {
    QList<QJsonValue> elements;
    const auto take = [&](const QJsonValue& list) {
        if (list.isArray())
            for (const QJsonValue& v : list.toArray()) elements.append(v);
    };
    const QJsonValue data = reply.value(u"data");
    take(data);
    const QJsonObject dataMap = data.isObject() ? data.toObject() : QJsonObject();
    for (const char* k : {"records", "list", "keywords", "hotWords"}) take(dataMap.value(QLatin1String(k)));
    take(reply.value(u"records"));
    take(reply.value(u"list"));
    QStringList words;
    for (const QJsonValue& e : elements) {
        if (words.size() >= kHotKeywordLimit) break;
        QString word;
        if (e.isString()) {
            word = e.toString().trimmed();
        } else {
            const QJsonObject o = e.toObject();
            for (const char* k : {"keyword", "searchWord", "word", "showWord", "name"}) {
                word = NetEaseOpenApiClient::asString(o.value(QLatin1String(k)));
                if (!word.isEmpty()) break;
            }
        }
        if (!word.isEmpty() && !words.contains(word)) words.append(word);
    }
    return words;
}
