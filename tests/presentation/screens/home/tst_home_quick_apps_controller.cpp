/*
 * Checks which page a quick app leads to and how a tap on Kugou goes through its sign-in check.
 * The fixture joins the controller to a provider holding one Kugou entry and to a source whose
 * registry carries a fake entry. A tap asks that entry and then waits; the test looks at the state
 * in between, answers with reply(), and reads the outcome from signal spies on the controller.
 */
#include "app_streaming_services.h"
#include "data/services/streaming/streaming_quick_app_naming.h"
#include "fake_clock.h"
#include "presentation/screens/home/home_quick_apps_controller.h"
#include "providers/quick_apps_provider.h"
#include <QCoroSignal>
#include <QSignalSpy>
#include <QTest>

// What a tap on a quick app opens. Kugou: its page opens straight away for a
// signed-in account, else only after its sign-in page reports a sign-in.
namespace {
// Kugou's entry rules; its sign-in check waits for the test's answer.
class HeldKugouEntry final : public QObject, public StreamingProfileEntry {
    Q_OBJECT
public:
    using StreamingProfileEntry::StreamingProfileEntry;
    int checks = 0;
    std::optional<Outcome<bool>> answer;
    // Counts the call before waiting, so a test can read the count while the answer is still open.
    // An answer that is already set is returned without waiting, and it stays set for later calls.
    QCoro::Task<Outcome<bool>> isSignedIn() override {
        ++checks;
        while (!answer) co_await qCoro(this, &HeldKugouEntry::answered);
        co_return *answer;
    }
    void reply(Outcome<bool> outcome) {
        // Stored before the signal goes out: a coroutine woken by answered() tests the loop
        // condition again and would go on waiting if the answer were still empty.
        answer = std::move(outcome);
        emit answered();
    }
signals:
    void answered();
};

using QuickAppServices = AppStreamingServicesWithEntry<KugouMusicService, HeldKugouEntry>;

class KugouSource : public DiscoverAppSource {
    Q_OBJECT
public:
    // The registry is passed on by address, so it has to outlive the source.
    explicit KugouSource(StreamingServiceRegistry& services)
        : DiscoverAppSource(Services{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &services}) {}
    bool online = true;
    bool playerOnline() const override { return online; }
};

QCoro::Task<QuickAppsProvider::FetchReply> noApps() { co_return QuickAppsProvider::FetchReply{}; }

// Member order matters: later initialisers use members above them, such as the registry for the
// source and the controller for the spies. Destruction runs the other way, so the controller goes
// before the provider and the source it was given.
struct QuickAppsFixture {
    FakeClock clock;
    QuickAppServices services;
    HeldKugouEntry& kugouEntry = *services.entry;
    KugouSource source{services.registry};
    QuickAppsProvider apps{QuickAppsProvider::Services{
        [] { return noApps(); },
        [] { return QStringList{QStringLiteral(R"({"category":"streaming","appName":"Kugou Music HiFi"})")}; },
        [](const QStringList&) { return true; },
        std::make_shared<StreamingQuickAppNaming>(&services.registry)}};
    HomeQuickAppsController controller{clock};
    QSignalSpy routes{&controller, &HomeQuickAppsController::openRouteRequested};
    QSignalSpy logins{&controller, &HomeQuickAppsController::signInRequested};
    QSignalSpy toasts{&controller, &HomeQuickAppsController::toastRequested};
    QString kugou;
    QuickAppsFixture() {
        apps.initialize();
        controller.setApps(&apps);
        controller.setSource(&source);
        // Read only after initialize(), since the id comes from the provider's selection. On an
        // empty selection value(0) gives a default-built option instead of failing.
        kugou = apps.selection().value(0).id();
    }
};
}  // namespace

class TestHomeQuickAppsController : public QObject {
    Q_OBJECT
private slots:
    void eachAppOpensWhereItBelongs_data() {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("route");
        const int streaming = int(QuickAppCategory::streaming), apps = int(QuickAppCategory::apps);
        QTest::newRow("apple") << streaming << "Apple Music" << "AppleMusicPage";
        QTest::newRow("netease") << streaming << "网易云音乐" << "NetEaseMusicPage";
        // The same category with the service's Latin name expects no route, unlike the row above.
        QTest::newRow("netease in latin letters") << streaming << "NetEase Cloud Music" << "";
        QTest::newRow("qq") << streaming << "QQ音乐" << "QqMusicPage";
        QTest::newRow("kugou") << streaming << "Kugou Music HiFi" << "KugouMusicPage";
        QTest::newRow("kugou cn") << streaming << "酷狗 HiFi" << "KugouMusicPage";
        QTest::newRow("storage link") << int(QuickAppCategory::cloud) << "Ve-Link" << "VeLinkBrowseScreen";
        // The category counts as well as the name: "Apple Music" opens AppleMusicPage as streaming
        // but nothing under apps.
        QTest::newRow("apple as a maker's app") << apps << "Apple Music" << "";
        QTest::newRow("tidal") << apps << "Tidal" << "";
    }
    void eachAppOpensWhereItBelongs() {
        QFETCH(int, category);
        QFETCH(QString, name);
        QFETCH(QString, route);
        QuickAppsFixture f;
        const QuickAppOption app = QuickAppOption::of(QuickAppCategory(category), name, f.apps.naming());
        QCOMPARE(f.controller.inAppPage(app).route, route);
        // Without any service registered only the storage link opens here.
        StreamingServiceRegistry none;
        KugouSource bare(none);
        f.controller.setSource(&bare);
        QCOMPARE(f.controller.inAppPage(app).route, route == u"VeLinkBrowseScreen" ? route : QString());
    }

    void kugouOpensThroughItsSignIn_data() {
        QTest::addColumn<int>("signedIn");  // 1 yes, 0 no, -1 the check is not available
        QTest::addColumn<int>("loginResult");  // -1 no sign-in page; 1 signed in; 0 closed
        QTest::addColumn<bool>("pageOpens");
        QTest::newRow("signed in") << 1 << -1 << true;
        QTest::newRow("signs in") << 0 << 1 << true;
        QTest::newRow("closes the sign-in") << 0 << 0 << false;
        QTest::newRow("check not available, signs in") << -1 << 1 << true;
        QTest::newRow("check not available, closes") << -1 << 0 << false;
    }
    // The "signs in" row runs like this: the tap leaves one check waiting, reply(false) brings a
    // request for KugouLoginPage and no route, and signInFinished(true) then opens KugouMusicPage.
    void kugouOpensThroughItsSignIn() {
        QFETCH(int, signedIn);
        QFETCH(int, loginResult);
        QFETCH(bool, pageOpens);
        QuickAppsFixture f;
        // QVERIFY leaves the test when it fails, so the next line does not dereference an option
        // looked up with an empty id.
        QVERIFY(!f.kugou.isEmpty());
        QCOMPARE(f.controller.inAppPage(*f.apps.option(f.kugou)).route, QString("KugouMusicPage"));
        f.controller.open(f.kugou);
        QVERIFY(f.controller.openingEntry());
        // A second tap while the first is under way starts nothing.
        f.controller.open(f.kugou);
        QCOMPARE(f.kugouEntry.checks, 1);
        f.kugouEntry.reply(signedIn < 0 ? Outcome<bool>(Failure{OutcomeKind::Unsupported, "not available"}) : Outcome<bool>(signedIn == 1));
        if (loginResult < 0) {
            QTRY_COMPARE(f.routes.size(), 1);
            QCOMPARE(f.logins.size(), 0);
        } else {
            QTRY_COMPARE(f.logins.size(), 1);
            QCOMPARE(f.logins.first().at(0).toString(), QString("KugouLoginPage"));
            QCOMPARE(f.routes.size(), 0);
            f.controller.signInFinished(loginResult == 1);
            // A late second report changes nothing.
            f.controller.signInFinished(true);
        }
        // Compared without waiting, because signInFinished() has to act before it returns. A late
        // report that was not ignored would show here as 1 route after a closed sign-in, or as 2
        // after a completed one.
        QCOMPARE(f.routes.size(), pageOpens ? 1 : 0);
        if (pageOpens) QCOMPARE(f.routes.last().at(0).toString(), QString("KugouMusicPage"));
        QVERIFY(!f.controller.openingEntry());
        QVERIFY(f.toasts.isEmpty());
    }

    void kugouNeedsThePlayer() {
        QuickAppsFixture f;
        f.source.online = false;
        f.controller.open(f.kugou);
        QCOMPARE(f.toasts.size(), 1);
        QCOMPARE(f.toasts.last().at(0).toString(), QString("deviceNotConnectedPleaseTryAgain"));
        // Being offline ends the tap before the account is asked about.
        QCOMPARE(f.kugouEntry.checks, 0);
        QVERIFY(!f.controller.openingEntry());
    }
};

QTEST_GUILESS_MAIN(TestHomeQuickAppsController)
#include "tst_home_quick_apps_controller.moc"
