#include "core/async/async_latch.h"
#include "core/async/queued_signal_wait.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/collections_api.h"
#include "fake_clock.h"
#include "features/unified_favorites/application/favorite_source_set.h"
#include "features/unified_favorites/data/device_favorite_availability_service.h"
#include "features/unified_favorites/data/favorite_device_link.h"
#include "features/unified_favorites/data/streaming_favorite_source_gateways.h"
#include <QCoroTask>
#include <QJsonDocument>
#include <QTest>
#include <QTimer>

// The streaming services' favourites as the hub reads them, over scripted
// services: login checks, paging and the records handed back.
namespace {
using Status = FavoriteAvailabilityStatus;

struct ScriptedLink final : FavoriteDeviceLink {
    bool primary = true;
    StreamingAppsResponse library;
    StreamingFavoriteLibraries services;
    ApiService api;  // never asked: the streaming sources do not read the library
    CollectionsApi collectionsApi{api};
    bool isPrimaryControlAvailable() const override { return primary; }
    CollectionsApi& collections() override { return collectionsApi; }
    std::shared_ptr<AsyncLatch> gate;  // when set, the library read waits for it
    QCoro::Task<std::optional<StreamingAppsResponse>> readStreamingApps() override {
        while (gate && !gate->isOpen()) co_await QueuedSignalWait(gate.get(), &AsyncLatch::wake);
        co_return std::optional<StreamingAppsResponse>(library);  // a copy: the task moves what it is given
    }
    StreamingFavoriteLibraries streamingFavoriteLibraries() override { return services; }
};

StreamingAppsResponse allInstalled() {
    StreamingAppsResponse r;
    for (const char* name : {"网易云音乐", "Apple Music", "Kugou", "QQ音乐"}) r.vsnMusicApp.append({QString::fromUtf8(name), "true"});
    return r;
}

FavoriteSectionDefinition section(const QString& id) { return *favoriteSectionById(id); }

QJsonObject json(const char* text) { return QJsonDocument::fromJson(text).object(); }

template <class T>
QCoro::Task<StreamingFavoriteRead<T>> answer(StreamingFavoriteRead<T> value) {
    co_return value;
}

// Never answers: what a player that keeps silent looks like.
template <class T>
QCoro::Task<StreamingFavoriteRead<T>> silence(Clock& clock) {
    co_await AsyncLatch::wait(AsyncLatch::create(), clock, -1);
    co_return StreamingFavoriteRead<T>{};
}

struct ScriptedNetEase final : NetEaseFavoriteLibrary {
    bool openApi = true;
    QJsonObject loginReply;
    bool token = true;
    int logins = 0;
    Clock* silentOn = nullptr;
    QList<NetEaseFavoriteCard> cards;
    QList<std::pair<int, int>> asked;  // (pageSize, offset)
    bool canUseOpenApi() const override { return openApi; }
    QCoro::Task<StreamingFavoriteRead<QJsonObject>> neteaseMusicLogin() override {
        ++logins;
        if (silentOn) return silence<QJsonObject>(*silentOn);
        return answer(StreamingFavoriteRead<QJsonObject>::success(loginReply));
    }
    bool updateDeviceLoginAccessTokenFromResponse(const QJsonObject&) override { return token; }
    QCoro::Task<Cards> getMineLikedSongs(int pageSize, int offset) override {
        asked.append({pageSize, offset});
        return answer(Cards::success(cards));
    }
};

struct ScriptedKugou final : KugouFavoriteLibrary {
    KugouFavoritePage<KugouFavoriteCollection> playlists;
    QList<int> pages;
    QCoro::Task<StreamingFavoriteRead<bool>> isLoggedIn() override { return answer(StreamingFavoriteRead<bool>::success(true)); }
    QCoro::Task<Collections> fetchMineSelfPlaylists(int page, int, bool includeFavoriteContainers) override {
        Q_ASSERT(!includeFavoriteContainers);
        pages << page;
        return answer(Collections::success(playlists));
    }
};

struct ScriptedQq final : QqMusicFavoriteLibrary {
    QqMusicFavoritePage<QqMusicFavoriteItem> page;
    QStringList tokens;
    QList<int> pages;
    QCoro::Task<Items> getLikedSongs(QString token, int) override {
        tokens << token;
        return answer(Items::success(page));
    }
    QCoro::Task<Items> getCollectedAlbums(int p, int) override {
        pages << p;
        return answer(Items::success(page));
    }
};

struct ScriptedApple final : AppleFavoriteLibrary {
    QList<AppleFavoriteEntry> entries;
    QList<std::pair<int, int>> asked;
    QCoro::Task<Entries> getLibraryRecentlyAddedStrict(int limit, int offset) override {
        asked.append({limit, offset});
        return answer(Entries::success(entries));
    }
    QCoro::Task<Entries> getLibrarySongsStrict(int limit, int offset) override {
        asked.append({limit, offset});
        return answer(Entries::success(entries));
    }
};

NetEaseFavoriteCard card(int i) { return {QString::number(i), u"Card %1"_qs.arg(i), {}, u"sub"_qs, {}, {}}; }

AppleFavoriteEntry appleEntry(int i, const QString& type = u"library-albums"_qs) {
    AppleFavoriteEntry e;
    e.id = u"l.%1"_qs.arg(i);
    e.type = type;
    e.title = u"Entry %1"_qs.arg(i);
    return e;
}
}  // namespace

class TestStreamingFavoriteSources : public QObject {
    Q_OBJECT

    struct Stage {
        FakeClock clock;
        ScriptedLink link;
        std::unique_ptr<DeviceFavoriteAvailabilityService> availability;
        Stage() {
            link.library = allInstalled();
            availability = std::make_unique<DeviceFavoriteAvailabilityService>(link, clock);
        }
    };

private slots:
    // Which login replies count as signed in: the code decides first.
    void netEaseLoginReplies_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("code 200") << QByteArray(R"({"code":200})") << true;
        QTest::newRow("code text 1") << QByteArray(R"({"code":" 1 "})") << true;
        QTest::newRow("code 0 beats isLogin") << QByteArray(R"({"code":0,"isLogin":true})") << false;
        QTest::newRow("data bool") << QByteArray(R"({"data":false,"isLogin":true})") << false;
        QTest::newRow("data is_login text") << QByteArray(R"({"data":{"isLogin":"1"}})") << true;
        QTest::newRow("data is_login first") << QByteArray(R"({"data":{"is_login":"no","isLogin":true}})") << false;
        QTest::newRow("own isLogin True") << QByteArray(R"({"isLogin":" True "})") << true;
        QTest::newRow("nothing") << QByteArray(R"({"code":500})") << false;
    }
    void netEaseLoginReplies() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, signedIn);
        QCOMPARE(NetEaseFavoriteSourceGateway::isLoginSuccess(QJsonDocument::fromJson(reply).object()), signedIn);
    }

    // A signed-in reply still needs the player's token; without a player or
    // with the build's switch off the service is never asked.
    void netEaseAvailability() {
        Stage s;
        ScriptedNetEase netease;
        NetEaseFavoriteSourceGateway gateway(netease, *s.availability, s.clock);
        netease.loginReply = json(R"({"code":"200"})");
        netease.token = false;
        QCOMPARE(QCoro::waitFor(gateway.checkAvailability()),
                 (FavoriteAvailability{Status::unauthenticated, u"请先在设备端登录网易云音乐"_qs}));
        netease.token = true;
        QCOMPARE(QCoro::waitFor(gateway.checkAvailability()), FavoriteAvailability::available());
        netease.loginReply = {};
        const FavoriteAvailability noReply = QCoro::waitFor(gateway.checkAvailability());
        QCOMPARE(noReply.message, u"暂时无法确认网易云音乐登录状态"_qs);
        QCOMPARE(noReply.status, Status::error);

        netease.openApi = false;
        QCOMPARE(QCoro::waitFor(gateway.checkAvailability()),
                 (FavoriteAvailability{Status::unsupported, u"当前版本暂不支持网易云音乐"_qs}));
        netease.openApi = true;
        s.link.primary = false;
        QCOMPARE(QCoro::waitFor(gateway.checkAvailability()).status, Status::disconnected);
        QCOMPARE(netease.logins, 3);
    }

    // A silent login check ends after 8 s as a lost connection.
    void netEaseLoginTimesOut() {
        Stage s;
        ScriptedNetEase netease;
        netease.silentOn = &s.clock;
        NetEaseFavoriteSourceGateway gateway(netease, *s.availability, s.clock);
        const qint64 start = s.clock.nowMs();
        QTimer nudge;
        connect(&nudge, &QTimer::timeout, [&] { s.clock.advance(500); });
        nudge.start(0);
        const FavoriteAvailability a = QCoro::waitFor(gateway.checkAvailability());
        QCOMPARE(a.status, Status::disconnected);
        QVERIFY(s.clock.nowMs() - start >= NetEaseFavoriteSourceGateway::kLoginWaitMs);
        QVERIFY(s.clock.nowMs() - start < NetEaseFavoriteSourceGateway::kLoginWaitMs + 2'000);
    }

    // QQ Music's login states, and what each shows.
    void qqLoginStates_data() {
        QTest::addColumn<int>("login");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        using L = QqMusicFavoriteLibrary::LoginStatus;
        QTest::newRow("in") << int(L::loggedIn) << int(Status::available) << QString();
        QTest::newRow("unavailable") << int(L::unavailable) << int(Status::unauthenticated) << u"请在设备端授权登录"_qs;
        QTest::newRow("consent") << int(L::consentRequired) << int(Status::unauthenticated) << u"请先在设备端同意隐私协议"_qs;
        QTest::newRow("failed") << int(L::failed) << int(Status::error) << u"暂时无法确认QQ音乐登录状态"_qs;
    }
    void qqLoginStates() {
        QFETCH(int, login);
        QFETCH(int, status);
        QFETCH(QString, message);
        const FavoriteAvailability a = QqMusicFavoriteSourceGateway::forLogin(QqMusicFavoriteLibrary::LoginStatus(login));
        QCOMPARE(int(a.status), status);
        QCOMPARE(a.message, message);
    }

    // Offset pages continue only when full; a cursor of another kind reads the first page.
    void netEasePages() {
        Stage s;
        ScriptedNetEase netease;
        NetEaseFavoriteSourceGateway gateway(netease, *s.availability, s.clock);
        for (int i = 0; i < 9; ++i) netease.cards << card(i);
        netease.cards[0].secondaryLine = u"line"_qs;
        FavoritePageResult r = QCoro::waitFor(gateway.loadSection(section("netease_liked_songs"), 9, FavoritePageCursor::offset(18)));
        QVERIFY(r.page);
        QCOMPARE(r.page->nextCursor, FavoritePageCursor::offset(27));
        QCOMPARE(r.page->items[0].subtitle, u"line"_qs);
        QCOMPARE(r.page->items[1].subtitle, u"sub"_qs);
        QVERIFY(r.page->items[0].isPlayable);
        QCOMPARE(r.page->items[0].stableKey(), QString("netease:song:0"));
        netease.cards.removeLast();
        r = QCoro::waitFor(gateway.loadSection(section("netease_liked_songs"), 9, FavoritePageCursor::page(3)));
        QVERIFY(!r.page->nextCursor);
        QCOMPARE(netease.asked.last(), std::pair(9, 0));
        // Not in this build: the section's failure says so.
        r = QCoro::waitFor(gateway.loadSection(section("netease_albums"), 10, std::nullopt));
        QVERIFY(!r.page);
        QCOMPARE(r.failure.kind, FavoriteFailureKind::unsupported);
        QCOMPARE(r.failure.message, u"当前版本暂不支持网易云音乐"_qs);
    }

    // Recently added is asked 25 at most; types come from the entries.
    void applePages() {
        Stage s;
        ScriptedApple apple;
        AppleFavoriteSourceGateway gateway(apple, *s.availability, s.clock);
        for (int i = 0; i < 25; ++i) apple.entries << appleEntry(i);
        apple.entries[1].type = u"library-playlists"_qs;
        FavoritePageResult r = QCoro::waitFor(gateway.loadSection(section("apple_recently_added"), 100, std::nullopt));
        QCOMPARE(apple.asked.last(), std::pair(25, 0));
        QCOMPARE(r.page->nextCursor, FavoritePageCursor::offset(25));
        QCOMPARE(r.page->items[0].resourceType, FavoriteResourceType::album);
        QCOMPARE(r.page->items[1].resourceType, FavoriteResourceType::playlist);
        QVERIFY(!r.page->items[0].isPlayable);

        apple.entries = {appleEntry(0, u"library-songs"_qs), appleEntry(1, u"library-songs"_qs)};
        apple.entries[0].artistName = u"Artist"_qs;
        apple.entries[1].subtitle = u"Fallback"_qs;
        apple.entries[1].playabilityKnown = true;
        apple.entries[1].isPlayable = true;  // but no play parameters
        r = QCoro::waitFor(gateway.loadSection(section("apple_songs"), 9, std::nullopt));
        QVERIFY(!r.page->nextCursor);
        QCOMPARE(r.page->items[0].subtitle, u"Artist"_qs);
        QCOMPARE(r.page->items[1].subtitle, u"Fallback"_qs);
        QVERIFY(r.page->items[0].isPlayable);
        QVERIFY(!r.page->items[1].isPlayable);
        QCOMPARE(r.page->items[0].resourceRef.kind, FavoriteResourceRef::Kind::appleTrack);
    }

    // Numbered pages: the total ends them, unknown totals go on while full,
    // and hidden own playlists still count towards a full page.
    void kugouNextPage_data() {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("page");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("sent");  // -1: none
        QTest::addColumn<int>("next");  // -1: none
        QTest::newRow("total reached") << 10 << 1 << qint64(10) << -1 << -1;
        QTest::newRow("total unknown") << 10 << 1 << qint64(0) << -1 << 2;
        QTest::newRow("total ahead") << 10 << 2 << qint64(25) << -1 << 3;
        QTest::newRow("short page") << 9 << 1 << qint64(0) << -1 << -1;
        QTest::newRow("hidden dropped") << 8 << 1 << qint64(0) << 10 << 2;
    }
    void kugouNextPage() {
        QFETCH(int, items);
        QFETCH(int, page);
        QFETCH(qint64, total);
        QFETCH(int, sent);
        QFETCH(int, next);
        const auto [cursor, pageTotal] =
            KugouFavoriteSourceGateway::nextPage(items, 10, page, total, sent < 0 ? std::nullopt : std::optional<int>(sent));
        QCOMPARE(cursor.has_value(), next >= 0);
        if (cursor) QCOMPARE(*cursor, FavoritePageCursor::page(next));
        QCOMPARE(pageTotal.has_value(), total >= 1);
    }

    // Own playlists keep what the service needs to open them.
    void kugouPlaylists() {
        Stage s;
        ScriptedKugou kugou;
        KugouFavoriteSourceGateway gateway(kugou, *s.availability);
        for (int i = 0; i < 8; ++i)
            kugou.playlists.items << KugouFavoriteCollection{QString::number(i), u"x%1"_qs.arg(i), u"List %1"_qs.arg(i), {}, {}, {}, u"intro"_qs, {}, {}, 12};
        kugou.playlists.sentCount = 10;
        const FavoritePageResult r = QCoro::waitFor(gateway.loadSection(section("kugou_self_playlists"), 10, std::nullopt));
        QCOMPARE(kugou.pages, QList<int>{1});
        QCOMPARE(r.page->nextCursor, FavoritePageCursor::page(2));
        const FavoriteItem& first = r.page->items.first();
        QCOMPARE(first.subtitle, u"12首歌曲"_qs);
        QCOMPARE(first.itemCount, 12);
        QVERIFY(!first.isPlayable);
        QVERIFY(first.resourceRef.kugou);
        QCOMPARE(first.resourceRef.kugou->extraId, u"x0"_qs);
        QVERIFY(first.resourceRef.kugou->isSelfBuilt);
        QCOMPARE(first.stableKey(), QString("kugou:playlist:0"));
        QCOMPARE(QCoro::waitFor(gateway.checkAvailability()), FavoriteAvailability::available());
    }

    // Liked songs page by token; a blank token ends them. Other sections by number.
    void qqPages() {
        Stage s;
        ScriptedQq qq;
        QqMusicFavoriteSourceGateway gateway(qq, *s.availability, s.clock);
        qq.page.items << QqMusicFavoriteItem{u"7"_qs, u"Song"_qs, u"  "_qs, u" Sub "_qs, {}, 0, true, {}};
        qq.page.hasMore = true;
        qq.page.nextToken = u" t2 "_qs;
        qq.page.totalCount = 40;
        FavoritePageResult r = QCoro::waitFor(gateway.loadSection(section("qq_liked_songs"), 10, FavoritePageCursor::page(4)));
        QCOMPARE(qq.tokens.last(), QString());
        QCOMPARE(r.page->nextCursor, FavoritePageCursor::continuation(u"t2"_qs));
        QCOMPARE(r.page->total, 40);
        QCOMPARE(r.page->items[0].subtitle, u"Sub"_qs);
        QVERIFY(r.page->items[0].isPlayable);
        qq.page.nextToken = u"  "_qs;
        r = QCoro::waitFor(gateway.loadSection(section("qq_liked_songs"), 10, FavoritePageCursor::continuation(u"t2"_qs)));
        QCOMPARE(qq.tokens.last(), u"t2"_qs);
        QVERIFY(!r.page->nextCursor);

        r = QCoro::waitFor(gateway.loadSection(section("qq_albums"), 10, std::nullopt));
        QCOMPARE(qq.pages.last(), 0);
        QCOMPARE(r.page->nextCursor, FavoritePageCursor::page(1));
        QVERIFY(!r.page->items[0].isPlayable);  // an album entry never plays from here
        qq.page.nextPage = 5;
        r = QCoro::waitFor(gateway.loadSection(section("qq_albums"), 10, FavoritePageCursor::page(1)));
        QCOMPARE(r.page->nextCursor, FavoritePageCursor::page(5));
    }

    // The app's own set: services not in this build answer "not available",
    // an app missing on the player says so first.
    void setWithoutServices() {
        Stage s;
        s.link.library.vsnMusicApp.removeIf([](const StreamingApp& a) { return a.appName == u"Kugou"; });
        FavoriteSourceSet set(s.link, s.clock, true);
        QMap<FavoriteSource, FavoriteAvailability> seen;
        for (FavoriteSourceGateway* g : set.gateways())
            if (g->source() != FavoriteSource::local && g->source() != FavoriteSource::recent)
                seen.insert(g->source(), QCoro::waitFor(g->checkAvailability()));
        QCOMPARE(seen.size(), 4);
        QCOMPARE(seen[FavoriteSource::netease], (FavoriteAvailability{Status::unsupported, u"当前版本暂不支持网易云音乐"_qs}));
        QCOMPARE(seen[FavoriteSource::appleMusic], (FavoriteAvailability{Status::unsupported, u"当前版本暂不支持Apple Music"_qs}));
        QCOMPARE(seen[FavoriteSource::qqMusic], (FavoriteAvailability{Status::unsupported, u"当前版本暂不支持QQ音乐"_qs}));
        QCOMPARE(seen[FavoriteSource::kugou].status, Status::uninstalled);

        // A service the link brings is the one asked.
        ScriptedKugou kugou;
        s.link.services.kugou = &kugou;
        s.link.library = allInstalled();
        FavoriteSourceSet withKugou(s.link, s.clock, true);
        for (FavoriteSourceGateway* g : withKugou.gateways())
            if (g->source() == FavoriteSource::kugou) QCOMPARE(QCoro::waitFor(g->checkAvailability()), FavoriteAvailability::available());
    }
    // Switching region drops the whole set while its checks wait for the
    // player's app library; when the read ends they must not touch the dropped
    // gateways or services (the sanitizer catches it), nor ask them anything.
    void aDroppedSetIsLeftAloneWhenItsChecksResume() {
        Stage s;
        s.link.gate = AsyncLatch::create();
        ScriptedNetEase netease;
        s.link.services.netease = &netease;
        auto set = std::make_unique<FavoriteSourceSet>(s.link, s.clock, true);
        std::vector<QCoro::Task<FavoriteAvailability>> checks;
        for (FavoriteSourceGateway* g : set->gateways())
            if (g->source() != FavoriteSource::local && g->source() != FavoriteSource::recent) checks.push_back(g->checkAvailability());
        QCOMPARE(checks.size(), size_t(4));
        set.reset();
        s.link.gate->open();
        for (auto& check : checks) QCoro::waitFor(std::move(check));
        QCOMPARE(netease.logins, 0);
    }
};

QTEST_GUILESS_MAIN(TestStreamingFavoriteSources)
#include "tst_streaming_favorite_sources.moc"
