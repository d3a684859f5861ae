/*
 * Drives a tap on Kugou in the quick apps from the sign-in check to the opened page, with the test
 * giving the answers. The source counts the checks and holds them until reply(), the controller
 * asks for the login page by a signal, and kugouLoginFinished() brings the result back. Spies on
 * the controller's signals tell whether a page, a login or a toast was asked for.
 */
#include "fake_clock.h"
#include "presentation/screens/home/home_quick_apps_controller.h"
#include "providers/quick_apps_provider.h"
#include <QCoroSignal>
#include <QSignalSpy>
#include <QTest>

// Kugou from Home's quick apps: its page opens straight away for a signed-in
// account, else only after its sign-in page reports a sign-in.
namespace {
class KugouSource : public DiscoverAppSource {
    Q_OBJECT
public:
    KugouSource() : DiscoverAppSource(Services{}) {}
    bool online = true;
    int checks = 0;
    std::optional<Outcome<bool>> answer;
    bool playerOnline() const override { return online; }
    // The loop means that a caller gets past the wait only once answer holds a value; waking up
    // alone is not enough.
    QCoro::Task<Outcome<bool>> kugouSignedIn() override {
        ++checks;
        while (!answer) co_await qCoro(this, &KugouSource::answered);
        co_return *answer;
    }
    void reply(Outcome<bool> outcome) {
        // Set first, since the signal may resume the waiting check straight away and that check
        // reads answer.
        answer = std::move(outcome);
        emit answered();
    }
signals:
    void answered();
};

QCoro::Task<QuickAppsProvider::FetchReply> noApps() { co_return QuickAppsProvider::FetchReply{}; }

// The controller is handed the addresses of appClock, source and apps, so they are declared before
// it and destroyed after it.
struct Fixture {
    FakeClock clock;
    AppClock appClock{clock};
    KugouSource source;
    QuickAppsProvider apps{QuickAppsProvider::Services{
        [] { return noApps(); },
        [] { return QStringList{QStringLiteral(R"({"category":"streaming","appName":"Kugou Music HiFi"})")}; },
        [](const QStringList&) { return true; }}};
    HomeQuickAppsController controller;
    QSignalSpy routes{&controller, &HomeQuickAppsController::openRouteRequested};
    QSignalSpy logins{&controller, &HomeQuickAppsController::kugouLoginRequested};
    QSignalSpy toasts{&controller, &HomeQuickAppsController::toastRequested};
    QString kugou;
    Fixture() {
        apps.initialize();
        controller.setApps(&apps);
        controller.setSource(&source);
        controller.setClock(&appClock);
        kugou = apps.selection().value(0).id();
    }
};
}  // namespace

class TestHomeQuickAppsKugou : public QObject {
    Q_OBJECT
private slots:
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
    // In the row "check not available, closes" the failed check still leads to the login page,
    // kugouLoginFinished(false) ends the attempt, and the report of true after it finds nothing to
    // continue, which leaves 0 routes.
    void kugouOpensThroughItsSignIn() {
        QFETCH(int, signedIn);
        QFETCH(int, loginResult);
        QFETCH(bool, pageOpens);
        Fixture f;
        QVERIFY(!f.kugou.isEmpty());
        QCOMPARE(HomeQuickAppsController::inAppRoute(*f.apps.option(f.kugou)), QString("KugouMusicPage"));
        f.controller.open(f.kugou);
        QVERIFY(f.controller.openingKugou());
        // A second tap while the first is under way starts nothing.
        f.controller.open(f.kugou);
        QCOMPARE(f.source.checks, 1);
        // A negative signedIn becomes a failed outcome, not an answer of false. Both are expected
        // to lead to the login page.
        f.source.reply(signedIn < 0 ? Outcome<bool>(Failure{OutcomeKind::Unsupported, "not available"}) : Outcome<bool>(signedIn == 1));
        if (loginResult < 0) {
            QTRY_COMPARE(f.routes.size(), 1);
            QCOMPARE(f.logins.size(), 0);
        } else {
            QTRY_COMPARE(f.logins.size(), 1);
            QCOMPARE(f.routes.size(), 0);
            f.controller.kugouLoginFinished(loginResult == 1);
            // A late second report changes nothing.
            f.controller.kugouLoginFinished(true);
        }
        QCOMPARE(f.routes.size(), pageOpens ? 1 : 0);
        if (pageOpens) QCOMPARE(f.routes.last().at(0).toString(), QString("KugouMusicPage"));
        // The attempt must be over on both paths; were the flag left set after a closed login,
        // later taps would be taken for repeats.
        QVERIFY(!f.controller.openingKugou());
        QVERIFY(f.toasts.isEmpty());
    }

    void kugouNeedsThePlayer() {
        Fixture f;
        f.source.online = false;
        f.controller.open(f.kugou);
        QCOMPARE(f.toasts.size(), 1);
        QCOMPARE(f.toasts.last().at(0).toString(), QString("deviceNotConnectedPleaseTryAgain"));
        // The player is looked at before the account, so an offline tap costs no sign-in check.
        QCOMPARE(f.source.checks, 0);
        QVERIFY(!f.controller.openingKugou());
    }
};

QTEST_GUILESS_MAIN(TestHomeQuickAppsKugou)
#include "tst_home_quick_apps_kugou.moc"
