/*
 * Runs the real sign-in check of four streaming services in front of a list page's play, with the
 * player's login route answered by a fake. Each data row pairs a service with an answer and states
 * whether the play goes through and what the page says. The chosen ServiceUnderTest is started
 * first, because the checks rely on what start sets up. The page then asks CheckedRoad, which
 * forwards to that service's check, and the outcome is read in two places: the road's count of
 * plays and the page's said signal.
 */
#include "apple_music_stage.h"
#include "fake_clock.h"
#include "features/apple_music/presentation/apple_music_list_road.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/presentation/kugou_account_check.h"
#include "features/netease_music/presentation/netease_detail_song_sheet.h"
#include "features/qq_music/data/qq_music_api.h"
#include "features/qq_music/data/qq_music_client.h"
#include "features/qq_music/presentation/qq_music_row_marks.h"
#include "kugou_stage.h"
#include "netease_open_api_stage.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QSignalSpy>
#include <QtTest>
#include <functional>

namespace sign_in_before_play {
// The same single row answers any page number, which is enough for play(0) to have a row to act
// on.
class OneSong final : public StreamingPageSource {
public:
    int pageSize() const override { return 20; }
    QCoro::Task<Outcome<StreamingPage>> fetchPage(int, QString) override {
        StreamingPage page;
        // Filled by position: id, title, subtitle, cover, quality, favourite, record. The sign-in
        // check takes no row, so the record can stay an empty map.
        page.rows.append({u"s1"_qs, u"Song"_qs, u"Band"_qs, {}, {}, false, QVariantMap{}});
        co_return Outcome<StreamingPage>::success(std::move(page));
    }
};

// A service's real sign-in check in front of a play the test counts.
class CheckedRoad final : public StreamingListRoad {
public:
    // Must be set before the page plays: calling an empty std::function throws.
    std::function<QCoro::Task<Outcome<>>()> check;
    int plays = 0;
    QCoro::Task<Outcome<>> checkSignIn() override { return check(); }
    QCoro::Task<Outcome<>> playRow(StreamingRow, int) override {
        // Stays 0 when the check keeps the play back, which is how the test tells a held play from
        // one let go.
        ++plays;
        co_return Outcome<>();
    }
    QCoro::Task<Outcome<>> playList() override { co_return Outcome<>(); }
};

// One service over a loopback player whose login route the test answers.
struct ServiceUnderTest {
    // serviceNamed hands out derived objects through a base pointer, so deleting them needs this
    // to be virtual.
    virtual ~ServiceUnderTest() = default;
    virtual bool start() = 0;
    virtual FakePlayer& player() = 0;
    virtual QByteArray method() const = 0;
    virtual QString loginPath() const = 0;
    virtual QByteArray signedIn() const = 0;
    // NetEase and Apple Music use this answer as it stands. It carries no token, unlike their
    // signed-in answers.
    virtual QByteArray signedOut() const { return R"({"code":200,"data":{"isLogin":false}})"; }
    virtual QCoro::Task<Outcome<>> check() = 0;
};

struct NetEase final : ServiceUnderTest {
    NetEaseOpenApiStage s;
    bool start() override { return s.startOpenApi(); }
    FakePlayer& player() override { return s.fixture.player; }
    QByteArray method() const override { return "GET"; }
    QString loginPath() const override { return u"/netease/music/login"_qs; }
    QByteArray signedIn() const override { return R"({"code":200,"data":{"is_login":true,"access_token":"T"}})"; }
    QCoro::Task<Outcome<>> check() override { return NetEaseDetailSongSheet::checkPlayerLogin(*s.client, *s.player); }
};

// The client is built on the api and the api on the fixture. Members are destroyed in reverse
// order, so keep them declared this way round.
struct QqMusic final : ServiceUnderTest {
    ApiTestFixture f;
    std::unique_ptr<QqMusicApi> api;
    std::unique_ptr<QqMusicClient> client;
    bool start() override {
        if (!f.start()) return false;
        // The fixture's api is dereferenced only after its start has succeeded.
        api = std::make_unique<QqMusicApi>(*f.api);
        client = std::make_unique<QqMusicClient>(*api, f.clock);
        return true;
    }
    FakePlayer& player() override { return f.player; }
    QByteArray method() const override { return "POST"; }
    QString loginPath() const override { return u"/qq/music/login"_qs; }
    QByteArray signedIn() const override { return R"({"code":200,"data":{"isLogin":true,"installed":true}})"; }
    // Differs from the signed-in answer in isLogin alone, so that flag decides the outcome.
    QByteArray signedOut() const override { return R"({"code":200,"data":{"isLogin":false,"installed":true}})"; }
    QCoro::Task<Outcome<>> check() override { return QqMusicRows::checkSignIn(*client); }
};

struct AppleMusic final : ServiceUnderTest {
    AppleMusicStage s;
    std::unique_ptr<AppleMusicClients> clients;
    bool start() override {
        if (!s.startHosts()) return false;
        clients = s.makeClients();
        return true;
    }
    FakePlayer& player() override { return s.f.player; }
    QByteArray method() const override { return "GET"; }
    QString loginPath() const override { return u"/apple/music/login"_qs; }
    QByteArray signedIn() const override { return R"({"code":200,"data":{"developerToken":"d","musicUserToken":"u"}})"; }
    // The check borrows the clients, which stay owned here. Before start this pointer is null.
    QCoro::Task<Outcome<>> check() override { return AppleMusicListRoad::checkSignIn(clients.get()); }
};

struct Kugou final : ServiceUnderTest {
    KugouStage s;
    // Declared after the stage so that it is destroyed before the service whose auth it was given.
    KugouAccountCheck account;
    bool start() override {
        if (!s.start()) return false;
        account.useAuth(s.service->auth());
        return true;
    }
    FakePlayer& player() override { return s.player; }
    QByteArray method() const override { return "POST"; }
    QString loginPath() const override { return u"/kugou/music/auth/status"_qs; }
    QByteArray signedIn() const override {
        return R"({"code":200,"data":{"isLogin":true,"auth":{"deviceId":"dev-kg-1","userId":"u-1","token":"t-1","expireTime":4102444800}}})";
    }
    // Keeps the device id of the signed-in answer but drops the user, token and expiry.
    QByteArray signedOut() const override { return R"({"code":200,"data":{"isLogin":false,"auth":{"deviceId":"dev-kg-1"}}})"; }
    QCoro::Task<Outcome<>> check() override { return account.signedIn(); }
};

std::unique_ptr<ServiceUnderTest> serviceNamed(const QString& name) {
    if (name == u"netease") return std::make_unique<NetEase>();
    if (name == u"qqMusic") return std::make_unique<QqMusic>();
    if (name == u"appleMusic") return std::make_unique<AppleMusic>();
    // Every name not matched above gives Kugou, so a service added to the data rows needs its own
    // line here or its rows would test Kugou under another name.
    return std::make_unique<Kugou>();
}
}  // namespace sign_in_before_play
using namespace sign_in_before_play;

// The check every service asks before a play, read from the player's answer to
// its login route: only the player's own "not signed in" keeps the play back,
// QQ Music's privacy terms in their own words; an error body, a broken read or
// a signed-in player let the play go.
class TestStreamingSignInBeforePlay : public QObject {
    Q_OBJECT
private slots:
    // Four services with five answers each give 20 rows. An empty "said" means the page must stay
    // silent.
    void eachAnswerOnEveryService_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("plays");
        QTest::addColumn<QString>("said");
        const QString signIn = u"Sign in to this service on the player first."_qs;
        for (const char* service : {"netease", "qqMusic", "appleMusic", "kugou"}) {
            // Wrapped in QByteArray to compare the text; == on two char pointers would compare
            // addresses.
            const bool qq = QByteArray(service) == "qqMusic";
            QTest::addRow("%s signed out", service) << service << "signed out" << false << signIn;
            // The one answer on which services differ: for "qqMusic" it gives plays = false and
            // the privacy sentence, for the other three plays = true and nothing said.
            QTest::addRow("%s consent 403", service)
                << service << "consent 403" << !qq << (qq ? u"Please accept the privacy policy on the device first"_qs : QString());
            QTest::addRow("%s error body", service) << service << "error body" << true << "";
            QTest::addRow("%s network error", service) << service << "network error" << true << "";
            QTest::addRow("%s signed in", service) << service << "signed in" << true << "";
        }
    }
    void eachAnswerOnEveryService() {
        QFETCH(QString, service);
        QFETCH(QString, answer);
        QFETCH(bool, plays);
        QFETCH(QString, said);
        const std::unique_ptr<ServiceUnderTest> under = serviceNamed(service);
        QVERIFY(under->start());
        // Signed in is the starting point and each match below replaces it, so an answer name that
        // matches none of them runs as signed in.
        FakeReply reply = FakeReply::json(under->signedIn());
        if (answer == u"signed out") reply = FakeReply::json(under->signedOut());
        // The message is Chinese while the expected sentence is English, so the page cannot pass
        // by repeating the player's text.
        if (answer == u"consent 403") reply = FakeReply::json(R"({"code":403,"message":"请先在设备端同意隐私协议"})", 403);
        if (answer == u"error body") reply = FakeReply::json(R"({"code":500,"message":"internal error"})");
        if (answer == u"network error") reply = FakeReply::drop();
        under->player().setRoute(under->method(), under->loginPath(), reply);

        FakeClock clock;
        CheckedRoad road;
        // Captures the service by reference, which holds because it is declared before the road
        // and the page and so outlives both.
        road.check = [&] { return under->check(); };
        StreamingListPage page(clock, road, std::make_unique<OneSong>());
        // The expected sentences are the English ones.
        page.setLocaleName(u"en"_qs);
        page.reload();
        // The row arrives asynchronously, and play(0) needs it in place.
        QTRY_COMPARE(page.rows()->rowCount(), 1);
        // Attached after the load, so only what the page says from the play onwards is counted.
        QSignalSpy told(&page, &StreamingListPage::said);
        page.play(0);
        // Either a play or a message ends the wait, so rows that expect opposite outcomes share
        // it.
        QTRY_VERIFY_WITH_TIMEOUT(road.plays + told.size() > 0, 15'000);
        // Without this, a check that let every play go without asking the player would still pass
        // the rows that expect a play.
        QVERIFY2(!under->player().requests(under->loginPath()).isEmpty(), "the check asked the player");
        QCOMPARE(road.plays, plays ? 1 : 0);
        QCOMPARE(told.size(), said.isEmpty() ? 0 : 1);
        if (!said.isEmpty()) QCOMPARE(told.first().first().toString(), said);
    }
};

QTEST_MAIN(TestStreamingSignInBeforePlay)
#include "tst_streaming_sign_in_before_play.moc"
