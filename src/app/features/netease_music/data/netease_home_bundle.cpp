#include "features/netease_music/data/netease_home_bundle.h"
#include "core/log/log_categories.h"
#include "features/netease_music/data/netease_failure_log.h"
#include "core/async/async_latch.h"
#include "core/async/detached_task.h"
#include "core/json/ordered_json.h"
#include "features/netease_music/data/netease_home_charts.h"
#include "features/netease_music/data/netease_home_placeholders.h"
#include "features/netease_music/data/netease_home_songs.h"
#include "features/netease_music/data/netease_lenient_json.h"
#include "features/netease_music/data/netease_open_api_records.h"
#include "features/netease_music/data/netease_playlist_square.h"
#include <QSet>

using namespace NetEaseLenient;

struct NetEaseMusicHomeBundle::Load {
    std::shared_ptr<AsyncLatch> done = AsyncLatch::create();
    std::optional<Outcome<NetEaseHomeSections>> result;
    bool sectionFailed = false;
};

namespace {
void bundleLog(const QString& line) { qCDebug(lcStreaming).noquote() << QStringLiteral("[NetEaseMusicHomeService] ") + line; }

QList<QJsonObject> bundleOrPlaceholders(const QList<QJsonObject>& cards, QList<QJsonObject> (*placeholders)()) {
    return cards.isEmpty() ? placeholders() : cards;
}

QCoro::Task<QList<QJsonObject>> bundleRecommendPlaylists(NetEaseOpenApiClient& client, QString* error) {
    OrderedJson biz;
    biz.set(u"limit"_qs, NetEaseMusicHomeBundle::kSectionLimit).set(u"offset"_qs, 0);
    const auto reply = co_await client.get(u"/openapi/music/basic/recommend/playlist/get"_qs, biz);
    QList<QJsonObject> cards;
    if (!reply) {
        *error = neteaseFailureText(reply.failure());
        co_return cards;
    }
    for (const QJsonObject& r : maps(map(reply->value(u"data")).value(u"records"))) {
        if (cards.size() >= NetEaseMusicHomeBundle::kSectionLimit) break;
        if (auto c = NetEasePlaylistSquare::playlistRecordCard(r)) cards.append(*c);
    }
    co_return cards;
}

QCoro::Task<QList<QJsonObject>> bundleRadarCards(NetEaseOpenApiClient& client, QString* error) {
    OrderedJson biz;
    biz.set(u"originalCoverFlag"_qs, true);
    const auto reply = co_await client.get(u"/openapi/music/basic/playlist/radar/get"_qs, biz);
    QList<QJsonObject> cards;
    if (!reply) {
        *error = neteaseFailureText(reply.failure());
        co_return cards;
    }
    for (const QJsonObject& e : maps(reply->value(u"data"))) {
        if (cards.size() >= NetEaseMusicHomeBundle::kSectionLimit) break;
        const QString id = text(e.value(u"id")), name = text(e.value(u"name"));
        if (id.isEmpty() || name.isEmpty()) continue;
        cards.append(QJsonObject{{u"id"_qs, id},
                                 {u"title"_qs, name},
                                 {u"subtitle"_qs, firstText({e.value(u"describe"), e.value(u"creatorNickName")})},
                                 {u"coverUrl"_qs, NetEaseOpenApiRecords::imageUrl(e)},
                                 {u"resourceType"_qs, u"radar"_qs},
                                 {u"vipPlayFlag"_qs, false}});
    }
    co_return cards;
}

QCoro::Task<QList<QJsonObject>> bundleAlbumCards(NetEaseOpenApiClient& client, QString* error) {
    OrderedJson biz;
    biz.set(u"limit"_qs, NetEaseMusicHomeBundle::kSectionLimit);
    const auto reply = co_await client.get(u"/openapi/music/basic/recommend/style/songlist/get"_qs, biz);
    QList<QJsonObject> cards;
    if (!reply) {
        *error = neteaseFailureText(reply.failure());
        co_return cards;
    }
    QSet<QString> ids;
    for (const QJsonObject& r : maps(map(reply->value(u"data")).value(u"songListVos"))) {
        if (cards.size() >= NetEaseMusicHomeBundle::kSectionLimit) break;
        const auto c = NetEaseOpenApiRecords::songCard(r, u"album"_qs);
        if (!c || ids.contains(c->value(u"id").toString())) continue;
        ids.insert(c->value(u"id").toString());
        cards.append(*c);
    }
    co_return cards;
}

QList<QJsonObject> bundleFirst(const QList<QJsonObject>& cards, int limit) {
    return limit > 0 ? cards.mid(0, limit) : cards;
}
}  // namespace

NetEaseMusicHomeBundle::NetEaseMusicHomeBundle(NetEaseOpenApiClient& client, Clock& clock)
    : m_client(client), m_clock(clock), m_songs(std::make_shared<NetEaseHomeSongs>(client)) {}

NetEaseMusicHomeBundle::~NetEaseMusicHomeBundle() = default;

void NetEaseMusicHomeBundle::clearHomeCache() { m_load.reset(); }

bool NetEaseMusicHomeBundle::hasHomeSectionFailure() const { return m_load && m_load->sectionFailed; }

QList<QJsonObject> NetEaseMusicHomeBundle::buildQuickCards(const QList<QJsonObject>& blocks, const QString& dailyImage,
                                                           const QString& roamCover) {
    const QStringList kinds{u"daily_song_rec"_qs, u"user_like"_qs, u"fm"_qs};
    QList<QJsonObject> ordered;
    for (const QString& kind : kinds)
        for (const QJsonObject& b : blocks)
            if (text(b.value(u"resourceType")) == kind) ordered.append(b);
    for (const QJsonObject& b : blocks)
        if (!kinds.contains(text(b.value(u"resourceType")))) ordered.append(b);

    QList<QJsonObject> cards;
    QSet<QString> kindsMade;
    for (const QJsonObject& b : ordered) {
        if (cards.size() >= 3) break;
        const QString type = text(b.value(u"resourceType"));
        if (type.isEmpty()) continue;
        const QJsonObject ext = map(b.value(u"extData"));
        const QString songId = text(ext.value(u"songId")), playlist = text(ext.value(u"playlist"));
        QStringList joined{type};
        if (!playlist.isEmpty()) joined.append(playlist);
        if (!songId.isEmpty()) joined.append(songId);
        const QString key = joined.join(u'_');
        const QString id = type == u"user_like" ? firstText({playlist, b.value(u"resourceId"), key, type})
                                                : firstText({b.value(u"resourceId"), key, type});
        QString cover;
        if (type == u"daily_song_rec" && !dailyImage.isEmpty()) cover = dailyImage;
        else if (type == u"fm" && !roamCover.isEmpty()) cover = roamCover;
        else cover = NetEaseOpenApiRecords::imageUrl(b, {map(b.value(u"imageInfo")).value(u"url")});
        QJsonObject card{{u"id"_qs, id},
                         {u"title"_qs, firstText({b.value(u"subTitle"), b.value(u"title"), type})},
                         {u"subtitle"_qs, firstText({b.value(u"simplifiedTitle"), b.value(u"title")})},
                         {u"coverUrl"_qs, cover},
                         {u"resourceType"_qs, type},
                         {u"vipPlayFlag"_qs, false}};
        if (!songId.isEmpty()) card.insert(u"extSongId"_qs, songId);
        cards.append(card);
        kindsMade.insert(type);
    }
    for (const QJsonObject& p : NetEaseHomePlaceholders::quickCards()) {
        if (cards.size() >= 3) break;
        const QString type = p.value(u"resourceType").toString();
        if (kindsMade.contains(type)) continue;
        kindsMade.insert(type);
        cards.append(p);
    }
    return cards.mid(0, 3);
}

QCoro::Task<Outcome<NetEaseHomeSections>> NetEaseMusicHomeBundle::loadHomeBundle() {
    if (!m_load) {
        // Stored before anything is awaited: every getter from now on shares this load.
        m_load = std::make_shared<Load>();
        Async::startDetached(runLoad(m_load, m_client, m_songs), "netease home bundle");
    }
    const std::shared_ptr<Load> load = m_load;
    if (!load->result) co_await AsyncLatch::wait(load->done, m_clock, -1);
    // A copy for each getter: co_return would move the shared result out.
    Outcome<NetEaseHomeSections> shared = *load->result;
    co_return shared;
}

QCoro::Task<> NetEaseMusicHomeBundle::runLoad(std::shared_ptr<Load> load, NetEaseOpenApiClient& client,
                                               std::shared_ptr<NetEaseHomeSongs> songs) {
    const auto finish = [&](Outcome<NetEaseHomeSections> result) {
        load->result = std::move(result);
        load->done->open();
    };
    const auto token = co_await client.ensureToken();
    if (!token) {
        bundleLog(QStringLiteral("remote load failed: ") + neteaseFailureText(token.failure()));
        finish(token.failure());
        co_return;
    }
    const auto failed = [&](const QString& name, const QString& error) {
        load->sectionFailed = true;
        bundleLog(QStringLiteral("section failed: ") + name + QStringLiteral(", ") + error);
    };

    QList<QJsonObject> blocks;
    if (const auto mix = co_await songs->dailyMixBlocks()) blocks = *mix;
    else failed(u"daily mix"_qs, neteaseFailureText(mix.failure()));

    QString dailyImage;
    if (const auto image = co_await client.get(u"/openapi/music/basic/recommend/daily/image"_qs, OrderedJson())) {
        const QJsonObject data = map(image->value(u"data"));
        dailyImage = firstText({data.value(u"imgUrl"), data.value(u"ImgUrl")});
        if (dailyImage.startsWith(u"//")) dailyImage.prepend(u"https:"_qs);
    }
    QString roamCover;
    if (const auto roam = co_await songs->privateFmSongs(1, false))
        for (const QJsonObject& s : *roam)
            if (const QString c = text(s.value(u"coverUrl")); !c.isEmpty() && c != NetEaseHomePlaceholders::kNoImage) {
                roamCover = c;
                break;
            }

    NetEaseHomeSections sections;
    sections.quickCards = buildQuickCards(blocks, dailyImage, roamCover);
    QString error;
    sections.recommendPlaylists = co_await bundleRecommendPlaylists(client, &error);
    if (!error.isEmpty()) failed(u"recommend playlists"_qs, std::exchange(error, {}));
    if (const auto heart = co_await songs->heartSongs(blocks, kSectionLimit)) sections.heartSongs = *heart;
    else failed(u"heart songs"_qs, neteaseFailureText(heart.failure()));
    sections.artists = co_await NetEaseHomeCharts::fetchArtists(client, blocks);
    if (const auto charts = co_await NetEaseHomeCharts::fetchToplists(client)) sections.toplists = *charts;
    else failed(u"toplists"_qs, neteaseFailureText(charts.failure()));
    sections.albums = co_await bundleAlbumCards(client, &error);
    if (!error.isEmpty()) failed(u"albums"_qs, std::exchange(error, {}));
    sections.radarCards = co_await bundleRadarCards(client, &error);
    if (!error.isEmpty()) failed(u"radar"_qs, std::exchange(error, {}));

    sections.quickCards = bundleOrPlaceholders(sections.quickCards, &NetEaseHomePlaceholders::quickCards);
    sections.recommendPlaylists =
        bundleOrPlaceholders(sections.recommendPlaylists, &NetEaseHomePlaceholders::recommendPlaylists);
    sections.heartSongs = bundleOrPlaceholders(sections.heartSongs, &NetEaseHomePlaceholders::heartSongs);
    sections.artists = bundleOrPlaceholders(sections.artists, &NetEaseHomePlaceholders::artists);
    sections.toplists = bundleOrPlaceholders(sections.toplists, &NetEaseHomePlaceholders::toplists);
    sections.albums = bundleOrPlaceholders(sections.albums, &NetEaseHomePlaceholders::albums);
    sections.radarCards = bundleOrPlaceholders(sections.radarCards, &NetEaseHomePlaceholders::radarCards);
    finish(Outcome<NetEaseHomeSections>::success(sections));
}

const QList<QJsonObject>& NetEaseHomeSections::at(int which) const {
    const QList<QJsonObject>* all[] = {&quickCards, &recommendPlaylists, &heartSongs, &artists,
                                       &toplists,   &albums,             &radarCards};
    return *all[which];
}

QCoro::Task<NetEaseMusicHomeBundle::Cards> NetEaseMusicHomeBundle::section(int which, int limit) {
    const auto bundle = co_await loadHomeBundle();
    if (!bundle) co_return bundle.failure();
    co_return Cards::success(bundleFirst((*bundle).at(which), limit));
}

QCoro::Task<NetEaseMusicHomeBundle::Cards> NetEaseMusicHomeBundle::getQuickCards() {
    return section(0, 3);
}
QCoro::Task<NetEaseMusicHomeBundle::Cards> NetEaseMusicHomeBundle::getRecommendPlaylists() {
    return section(1, kSectionLimit);
}
QCoro::Task<NetEaseMusicHomeBundle::Cards> NetEaseMusicHomeBundle::getHeartSongs() {
    return section(2, kSectionLimit);
}
QCoro::Task<NetEaseMusicHomeBundle::Cards> NetEaseMusicHomeBundle::getArtists() {
    return section(3, kSectionLimit);
}
QCoro::Task<NetEaseMusicHomeBundle::Cards> NetEaseMusicHomeBundle::getToplists(int limit) {
    return section(4, limit);
}
QCoro::Task<NetEaseMusicHomeBundle::Cards> NetEaseMusicHomeBundle::getAlbumCards() {
    return section(5, kSectionLimit);
}
QCoro::Task<NetEaseMusicHomeBundle::Cards> NetEaseMusicHomeBundle::getRadarCards() {
    return section(6, kSectionLimit);
}
