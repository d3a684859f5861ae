#include "features/netease_music/data/netease_home_charts.h"
#include "core/log/log_categories.h"
#include "features/netease_music/data/netease_failure_log.h"
#include "core/json/ordered_json.h"
#include "features/netease_music/data/netease_home_placeholders.h"
#include "features/netease_music/data/netease_home_songs.h"
#include "features/netease_music/data/netease_lenient_json.h"
#include "features/netease_music/data/netease_open_api_records.h"
#include <QRegularExpression>
#include <QSet>
#include <vector>

using namespace NetEaseLenient;

namespace {
const QStringList kChartKeywords{u"soaring"_qs, u"new songs"_qs, u"hot songs"_qs, u"original"_qs, u"selling"_qs};

QJsonObject chartArtistCard(const QString& id, const QString& title, const QString& cover) {
    return {{u"id"_qs, id},         {u"title"_qs, title},           {u"subtitle"_qs, QString()},
            {u"coverUrl"_qs, cover}, {u"resourceType"_qs, u"artist"_qs}, {u"vipPlayFlag"_qs, false}};
}

// Names by lower case, the first card of each kept.
struct ArtistMerge {
    QList<QJsonObject> cards;
    QSet<QString> seen;
    void merge(const QList<QJsonObject>& more) {
        for (QJsonObject c : more) {
            const QString title = text(c.value(u"title"));
            if (title.isEmpty() || seen.contains(title.toLower())) continue;
            seen.insert(title.toLower());
            c.insert(u"title"_qs, title);
            c.insert(u"resourceType"_qs, u"artist"_qs);
            cards.append(c);
        }
    }
};

QString chartJoinNames(const QJsonValue& artists) {
    QStringList names;
    for (const QJsonObject& a : maps(artists)) names.append(text(a.value(u"name")));
    return NetEaseOpenApiRecords::joinNames(names);
}
}  // namespace

QString NetEaseHomeCharts::pickTab(const QList<QJsonObject>& tabs) {
    for (const QJsonObject& t : tabs)
        if (text(t.value(u"tab")) == u"all") return u"all"_qs;
    const QString first = tabs.isEmpty() ? QString() : text(tabs.first().value(u"tab"));
    return first.isEmpty() ? u"all"_qs : first;
}

QStringList NetEaseHomeCharts::possibleArtistNames(const QString& source) {
    static const QRegularExpression separators(QStringLiteral("[,/&、，。｜\\s]+"));
    static const QStringList noise{u"radar"_qs, u"recommend"_qs, u"artist"_qs, u"song"_qs,
                                   u"private"_qs, u"playlist"_qs, u"mystery"_qs};
    QStringList names;
    if (source.trimmed().isEmpty()) return names;
    for (const QString& raw : source.split(separators)) {
        const QString part = raw.trimmed();
        if (part.isEmpty() || part.size() > 24) continue;
        const QString lower = part.toLower();
        if (std::any_of(noise.begin(), noise.end(), [&](const QString& n) { return lower.contains(n); })) continue;
        names.append(part);
    }
    return names;
}

QCoro::Task<QList<QJsonObject>> NetEaseHomeCharts::fetchArtists(NetEaseOpenApiClient& client,
                                                                 QList<QJsonObject> blocks) {
    const auto tabs = co_await NetEaseHomeSongs::tryGet(client, u"/openapi/music/basic/artist/zone/tab/list"_qs,
                                                        OrderedJson());
    if (tabs) {
        const QJsonObject data = map(tabs->value(u"data"));
        OrderedJson biz;
        biz.set(u"areaTab"_qs, pickTab(maps(data.value(u"areaTabList"))));
        biz.set(u"bandTab"_qs, pickTab(maps(data.value(u"bandTabList"))));
        biz.set(u"limit"_qs, kArtistLimit).set(u"offset"_qs, 0);
        const auto zone =
            co_await NetEaseHomeSongs::tryGet(client, u"/openapi/music/basic/artist/zone/get/by/tab"_qs, biz);
        if (zone) {
            QList<QJsonObject> cards;
            for (const QJsonObject& a : maps(map(zone->value(u"data")).value(u"artists"))) {
                if (cards.size() >= kArtistLimit) break;
                const QString id = text(a.value(u"id")), name = text(a.value(u"name"));
                if (id.isEmpty() || name.isEmpty()) continue;
                cards.append(chartArtistCard(id, name, NetEaseOpenApiRecords::imageUrl(a)));
            }
            if (!cards.isEmpty()) co_return cards;
        }
    }
    co_return co_await artistFallbackCards(client, blocks);
}

QCoro::Task<QList<QJsonObject>> NetEaseHomeCharts::artistFallbackCards(NetEaseOpenApiClient& client,
                                                                        QList<QJsonObject> blocks) {
    ArtistMerge merged;
    merged.merge(co_await styleSongArtistCards(client));
    if (merged.cards.size() < kArtistLimit) merged.merge(dailyMixArtistCards(blocks));
    if (merged.cards.size() < kArtistLimit) merged.merge(co_await radarArtistCards(client));
    co_return merged.cards.mid(0, kArtistLimit);
}

QCoro::Task<QList<QJsonObject>> NetEaseHomeCharts::styleSongArtistCards(NetEaseOpenApiClient& client) {
    OrderedJson biz;
    biz.set(u"limit"_qs, 36);
    const auto reply =
        co_await NetEaseHomeSongs::tryGet(client, u"/openapi/music/basic/recommend/style/songlist/get"_qs, biz);
    QList<QJsonObject> cards;
    if (!reply) co_return cards;
    const QList<QJsonObject> records = maps(map(reply->value(u"data")).value(u"songListVos"));
    for (int i = 0; i < records.size(); ++i) {
        const QJsonObject& r = records.at(i);
        const QString cover = NetEaseOpenApiRecords::imageUrl(r), songId = text(r.value(u"id"));
        const QList<QJsonObject> artists = maps(r.value(u"artists"));
        if (artists.isEmpty()) {
            const QStringList names = possibleArtistNames(text(r.value(u"artistName")));
            for (int j = 0; j < names.size(); ++j)
                cards.append(chartArtistCard(u"artist_style_text_%1_%2_%3"_qs.arg(songId).arg(i).arg(j), names.at(j),
                                             cover));
            continue;
        }
        for (const QJsonObject& a : artists) {
            const QString name = text(a.value(u"name"));
            if (name.isEmpty()) continue;
            const QString id = firstText({a.value(u"id"), u"artist_style_%1_%2"_qs.arg(songId).arg(i)});
            cards.append(chartArtistCard(id, name, cover));
        }
    }
    co_return cards;
}

QList<QJsonObject> NetEaseHomeCharts::dailyMixArtistCards(const QList<QJsonObject>& blocks) {
    QList<QJsonObject> cards;
    for (int i = 0; i < blocks.size(); ++i) {
        const QJsonObject& b = blocks.at(i);
        const QString type = text(b.value(u"resourceType"));
        if (type != u"artist_fm" && type != u"radar") continue;
        QStringList names = possibleArtistNames(text(b.value(u"title")));
        for (const QString& n : possibleArtistNames(text(b.value(u"subTitle"))))
            if (!names.contains(n)) names.append(n);
        const QString cover =
            NetEaseOpenApiRecords::imageUrl(b, {map(b.value(u"imageInfo")).value(u"url")});
        for (int j = 0; j < names.size(); ++j)
            cards.append(chartArtistCard(u"artist_fallback_%1_%2"_qs.arg(i).arg(j), names.at(j), cover));
    }
    return cards;
}

QCoro::Task<QList<QJsonObject>> NetEaseHomeCharts::radarArtistCards(NetEaseOpenApiClient& client) {
    OrderedJson biz;
    biz.set(u"originalCoverFlag"_qs, true);
    const auto reply = co_await NetEaseHomeSongs::tryGet(client, u"/openapi/music/basic/playlist/radar/get"_qs, biz);
    QList<QJsonObject> cards;
    if (!reply) co_return cards;
    const QList<QJsonObject> entries = maps(reply->value(u"data"));
    for (int i = 0; i < entries.size(); ++i) {
        QString name = text(entries.at(i).value(u"name"));
        if (name.isEmpty()) continue;
        name.remove(u" and more"_qs).remove(u"and more"_qs);
        const QStringList names = possibleArtistNames(name);
        const QString id = text(entries.at(i).value(u"id"));
        for (int j = 0; j < names.size(); ++j)
            cards.append(chartArtistCard(u"artist_radar_%1_%2_%3"_qs.arg(id).arg(i).arg(j), names.at(j),
                                         NetEaseOpenApiRecords::imageUrl(entries.at(i))));
    }
    co_return cards;
}

QJsonArray NetEaseHomeCharts::parsePreviewSongs(const QJsonObject& entry) {
    QJsonArray previews;
    QList<QJsonValue> items;
    for (const char* k : {"tracks", "trackList", "songList", "songs"})
        for (const QJsonValue& v : list(entry.value(QLatin1String(k)))) items.append(v);
    for (const QJsonValue& v : items) {
        if (previews.size() >= kPreviewSongs) break;
        if (!v.isObject() || v.toObject().isEmpty()) continue;
        const QJsonObject item = v.toObject(), song = map(item.value(u"song")), album = map(song.value(u"album"));
        const QString title = firstText({item.value(u"first"), item.value(u"name"), item.value(u"songName"),
                                         item.value(u"trackName"), song.value(u"name"), song.value(u"title")});
        if (title.isEmpty()) continue;
        const QString artist =
            firstText({item.value(u"second"), item.value(u"artistName"), item.value(u"artistsName"),
                       item.value(u"artist"), chartJoinNames(item.value(u"artists")),
                       chartJoinNames(song.value(u"artists")), song.value(u"artistName")});
        const QJsonObject ownAlbum = map(item.value(u"album"));
        QString cover = NetEaseOpenApiRecords::imageUrl(
            item, {item.value(u"coverImgUrl"), item.value(u"picUrl"), song.value(u"coverImgUrl"), song.value(u"picUrl"),
                   album.value(u"coverImgUrl"), album.value(u"picUrl"), ownAlbum.value(u"coverImgUrl"),
                   ownAlbum.value(u"picUrl")});
        if (cover == NetEaseHomePlaceholders::kNoImage) cover.clear();
        previews.append(QJsonObject{{u"title"_qs, title}, {u"artist"_qs, artist}, {u"coverUrl"_qs, cover}});
    }
    return previews;
}

QList<QJsonObject> NetEaseHomeCharts::orderCharts(const QList<QJsonObject>& cards) {
    QList<QJsonObject> front;
    QSet<QString> frontIds;
    for (const QString& keyword : kChartKeywords)
        for (const QJsonObject& c : cards) {
            if (!c.value(u"title").toString().contains(keyword)) continue;
            const QString id = c.value(u"id").toString();
            if (!frontIds.contains(id)) {
                front.append(c);
                frontIds.insert(id);
            }
            break;
        }
    for (const QJsonObject& c : cards)
        if (!frontIds.contains(c.value(u"id").toString())) front.append(c);
    return front;
}

bool NetEaseHomeCharts::wantsPreview(const QJsonObject& chart) {
    QString category;
    for (const QChar ch : chart.value(u"category").toString().trimmed().toLower())
        if (!ch.isSpace() && !ch.isPunct() && !ch.isSymbol()) category.append(ch);
    if (category == u"official") return true;
    const QString title = chart.value(u"title").toString().trimmed();
    return std::any_of(kChartKeywords.begin(), kChartKeywords.end(), [&](const QString& k) { return title.contains(k); });
}

QCoro::Task<NetEaseHomeCharts::Cards> NetEaseHomeCharts::fetchToplists(NetEaseOpenApiClient& client) {
    const auto reply = co_await client.get(u"/openapi/music/basic/toplist/get/v2"_qs, OrderedJson());
    if (!reply) co_return reply.failure();
    QList<QJsonObject> cards;
    for (const QJsonObject& e : maps(reply->value(u"data"))) {
        const QString id = text(e.value(u"id")), name = text(e.value(u"name"));
        if (id.isEmpty() || name.isEmpty()) continue;
        const QJsonArray previews = parsePreviewSongs(e);
        QString cover;
        for (const QJsonValue& p : previews)
            if (cover = text(p.toObject().value(u"coverUrl")); !cover.isEmpty()) break;
        if (cover.isEmpty()) cover = NetEaseOpenApiRecords::imageUrl(e);
        QJsonObject card{{u"id"_qs, id},          {u"title"_qs, name},
                         {u"subtitle"_qs, firstText({e.value(u"updateFrequency"), e.value(u"describe")})},
                         {u"coverUrl"_qs, cover}, {u"resourceType"_qs, u"toplist"_qs},
                         {u"vipPlayFlag"_qs, false}, {u"previewSongs"_qs, previews}};
        if (const QString category = text(e.value(u"category")); !category.isEmpty())
            card.insert(u"category"_qs, category);
        cards.append(card);
    }
    if (cards.isEmpty()) co_return Cards::success({});
    const QList<QJsonObject> ordered = orderCharts(cards);
    // The budget goes to the first charts that want previews, in list order; the fetches run together.
    int budget = kPreviewBudget;
    std::vector<QCoro::Task<QJsonObject>> steps;
    for (const QJsonObject& c : ordered) {
        const bool fetch = c.value(u"previewSongs").toArray().isEmpty() && wantsPreview(c) &&
                           !c.value(u"id").toString().trimmed().isEmpty() && budget > 0;
        if (fetch) --budget;
        steps.push_back(withPreview(client, c, fetch));
    }
    QList<QJsonObject> out;
    for (auto& step : steps) out.append(co_await std::move(step));
    co_return Cards::success(out);
}

QCoro::Task<QJsonObject> NetEaseHomeCharts::withPreview(NetEaseOpenApiClient& client, QJsonObject chart, bool fetch) {
    if (!fetch) co_return chart;
    const QString id = chart.value(u"id").toString().trimmed();
    OrderedJson biz;
    biz.set(u"playlistId"_qs, id).set(u"limit"_qs, kPreviewSongs).set(u"offset"_qs, 0).set(u"qualityFlag"_qs, true);
    const auto reply = co_await client.get(u"/openapi/music/basic/playlist/song/list/get/v3"_qs, biz);
    if (!reply) {
        qCDebug(lcStreaming).noquote() << QStringLiteral("[NetEaseMusicHomeService] fetch toplist preview songs failed: playlistId=") +
                                  id + QStringLiteral(", error=") + neteaseFailureText(reply.failure());
        co_return chart;
    }
    QList<QJsonObject> songs;
    for (const QJsonObject& r :
         NetEaseOpenApiRecords::gather(*reply, {u"data.records"_qs, u"data.list"_qs, u"data.songs"_qs, u"records"_qs}))
        if (auto card = NetEaseOpenApiRecords::songCard(r)) songs.append(*card);
    songs = NetEaseOpenApiRecords::deduplicate(songs, kPreviewSongs);
    if (songs.isEmpty()) co_return chart;
    QJsonArray previews;
    for (const QJsonObject& s : songs)
        previews.append(QJsonObject{{u"title"_qs, s.value(u"title")},
                                    {u"artist"_qs, firstText({s.value(u"artist"), s.value(u"subtitle")})},
                                    {u"coverUrl"_qs, text(s.value(u"coverUrl"))}});
    chart.insert(u"previewSongs"_qs, previews);
    if (const QString cover = text(previews.first().toObject().value(u"coverUrl")); !cover.isEmpty())
        chart.insert(u"coverUrl"_qs, cover);
    chart.remove(u"qualityLevel"_qs);
    chart.insert(u"hasDolby"_qs, false);
    co_return chart;
}
