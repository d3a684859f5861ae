#include "favorite_streaming_stage.h"
#include "features/netease_music/data/netease_favorite_source.h"
#include <QJsonDocument>
#include <QTest>
#include <QTimer>

// NetEase Cloud Music's favourites as the hub reads them, over a scripted
// service: the login check, offset pages and the cards handed back.
namespace {
using Status = FavoriteAvailabilityStatus;

template <class T>
QCoro::Task<StreamingFavoriteRead<T>> netEaseAnswer(StreamingFavoriteRead<T> value) {
    co_return value;
}

// Never answers: what a player that keeps silent looks like.
QCoro::Task<StreamingFavoriteRead<QJsonObject>> netEaseSilence(Clock& clock) {
    co_await AsyncLatch::wait(AsyncLatch::create(), clock, -1);
    co_return StreamingFavoriteRead<QJsonObject>{};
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
        if (silentOn) return netEaseSilence(*silentOn);
        return netEaseAnswer(StreamingFavoriteRead<QJsonObject>::success(loginReply));
    }
    bool updateDeviceLoginAccessTokenFromResponse(const QJsonObject&) override { return token; }
    QCoro::Task<Cards> getMineLikedSongs(int pageSize, int offset) override {
        asked.append({pageSize, offset});
        return netEaseAnswer(Cards::success(cards));
    }
};

NetEaseFavoriteCard netEaseCard(int i) { return {QString::number(i), u"Card %1"_qs.arg(i), {}, u"sub"_qs, {}, {}}; }
}  // namespace

class TestNetEaseFavoriteSource : public QObject {
    Q_OBJECT
private slots:
    // Which login replies count as signed in: the code decides first.
    void loginReplies_data() {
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
    void loginReplies() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, signedIn);
        QCOMPARE(NetEaseFavoriteSource::isLoginSuccess(QJsonDocument::fromJson(reply).object()), signedIn);
    }

    // A signed-in reply still needs the player's token; without a player or
    // with the build's switch off the service is never asked.
    void availability() {
        FavoriteStreamingStage::Stage s;
        ScriptedNetEase netease;
        NetEaseFavoriteSource source(netease, s.clock);
        s.registerFavorites(FavoriteSource(u"netease"_qs), source);
        const auto gateway = s.gateway(FavoriteSource(u"netease"_qs));
        netease.loginReply = QJsonDocument::fromJson(R"({"code":"200"})").object();
        netease.token = false;
        QCOMPARE(QCoro::waitFor(gateway->checkAvailability()),
                 (FavoriteAvailability{Status::unauthenticated, u"请先在设备端登录网易云音乐"_qs}));
        netease.token = true;
        QCOMPARE(QCoro::waitFor(gateway->checkAvailability()), FavoriteAvailability::available());
        netease.loginReply = {};
        const FavoriteAvailability noReply = QCoro::waitFor(gateway->checkAvailability());
        QCOMPARE(noReply.message, u"暂时无法确认网易云音乐登录状态"_qs);
        QCOMPARE(noReply.status, Status::error);

        netease.openApi = false;
        QCOMPARE(QCoro::waitFor(gateway->checkAvailability()),
                 (FavoriteAvailability{Status::unsupported, u"当前版本暂不支持网易云音乐"_qs}));
        netease.openApi = true;
        s.link.primary = false;
        QCOMPARE(QCoro::waitFor(gateway->checkAvailability()).status, Status::disconnected);
        QCOMPARE(netease.logins, 3);
    }

    // A silent login check ends after 8 s as a lost connection.
    void loginTimesOut() {
        FavoriteStreamingStage::Stage s;
        ScriptedNetEase netease;
        netease.silentOn = &s.clock;
        NetEaseFavoriteSource source(netease, s.clock);
        s.registerFavorites(FavoriteSource(u"netease"_qs), source);
        const auto gateway = s.gateway(FavoriteSource(u"netease"_qs));
        const qint64 start = s.clock.nowMs();
        QTimer nudge;
        connect(&nudge, &QTimer::timeout, [&] { s.clock.advance(500); });
        nudge.start(0);
        const FavoriteAvailability a = QCoro::waitFor(gateway->checkAvailability());
        QCOMPARE(a.status, Status::disconnected);
        QVERIFY(s.clock.nowMs() - start >= NetEaseFavoriteSource::kLoginWaitMs);
        QVERIFY(s.clock.nowMs() - start < NetEaseFavoriteSource::kLoginWaitMs + 2'000);
    }

    // Offset pages continue only when full; a cursor of another kind reads the first page.
    void pages() {
        FavoriteStreamingStage::Stage s;
        ScriptedNetEase netease;
        NetEaseFavoriteSource source(netease, s.clock);
        s.registerFavorites(FavoriteSource(u"netease"_qs), source);
        const auto gateway = s.gateway(FavoriteSource(u"netease"_qs));
        for (int i = 0; i < 9; ++i) netease.cards << netEaseCard(i);
        netease.cards[0].secondaryLine = u"line"_qs;
        const FavoriteSectionDefinition liked = FavoriteStreamingStage::appSection(u"netease"_qs, u"netease_liked_songs"_qs);
        FavoritePageResult r = QCoro::waitFor(gateway->loadSection(liked, 9, FavoritePageCursor::offset(18)));
        QVERIFY(r.page);
        QCOMPARE(r.page->nextCursor, FavoritePageCursor::offset(27));
        QCOMPARE(r.page->items[0].subtitle, u"line"_qs);
        QCOMPARE(r.page->items[1].subtitle, u"sub"_qs);
        QVERIFY(r.page->items[0].isPlayable);
        QCOMPARE(r.page->items[0].resourceRef.kind, FavoriteResourceRef::Kind::streamingSong);
        QCOMPARE(r.page->items[0].stableKey(), QString("netease:song:0"));
        netease.cards.removeLast();
        r = QCoro::waitFor(gateway->loadSection(liked, 9, FavoritePageCursor::page(3)));
        QVERIFY(!r.page->nextCursor);
        QCOMPARE(netease.asked.last(), std::pair(9, 0));
        // Not in this build: the section's failure says so.
        r = QCoro::waitFor(gateway->loadSection(FavoriteStreamingStage::appSection(u"netease"_qs, u"netease_albums"_qs), 10, std::nullopt));
        QVERIFY(!r.page);
        QCOMPARE(r.failure.kind, FavoriteFailureKind::unsupported);
        QCOMPARE(r.failure.message, u"当前版本暂不支持网易云音乐"_qs);
    }
};

QTEST_GUILESS_MAIN(TestNetEaseFavoriteSource)
#include "tst_netease_favorite_source.moc"
