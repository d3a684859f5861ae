#include "data/repositories/search_history_repository.h"
#include "fake_clock.h"
#include "presentation/screens/search/search_screen_controller.h"
#include "presentation/screens/search/search_tab_services.h"
#include "repository_fixture.h"
#include <QSignalSpy>
#include <QTest>

namespace {
// The tab's services over a real history table; the player and the
// repository's failures are the test's to set.
class TabServices final : public SearchTabServices {
public:
    // Members are built in declaration order, so repo must stay above history, which takes
    // repo.db. The clock is held by reference: the test's FakeClock has to outlive this object,
    // and advancing it is seen by the repository too.
    explicit TabServices(FakeClock& clock) : clock(clock), repo(clock), history(repo.db, clock) {}
    FakeClock& clock;
    RepositoryFixture repo;
    SearchHistoryRepository history;
    std::optional<DeviceEndpointIdentity> identity;
    // While one of these is set, it is returned in place of the repository call, so the row stays
    // in the table. An empty optional means success.
    std::optional<QString> deleteFailure, clearFailure;
    int clears = 0;

    void initializeHistory() override { history.initialize(); }
    QList<SearchHistoryModel> searchHistory() override { return history.getSearchHistory(); }
    std::optional<QString> deleteSearchHistory(const QString& k) override {
        return deleteFailure ? deleteFailure : history.deleteSearchHistory(k);
    }
    std::optional<QString> clearAllSearchHistory() override {
        return clearFailure ? clearFailure : history.clearAllSearchHistory();
    }
    std::optional<DeviceEndpointIdentity> currentDeviceIdentity() const override { return identity; }
    void clearSearch() override { ++clears; }
    // What the results page does: record the keyword, a moment later than the last.
    void searched(const QString& keyword) {
        // The clock moves before the write, so no two keywords share a time and newest-first order
        // is decided by time alone.
        clock.advance(1000);
        history.addSearchHistory(keyword);
    }
};

// Fixes the other two identity fields, so players built here differ by host and serial only.
std::optional<DeviceEndpointIdentity> player(const char* host, std::optional<QString> sn) {
    return DeviceEndpointIdentity("mdns", host, 8080, sn);
}
}  // namespace

class TestSearchScreenController : public QObject {
    Q_OBJECT
private slots:
    void keepsTheNewestTwentyAndMovesARepeatToTheTop() {
        FakeClock clock;
        TabServices services(clock);
        SearchScreenController controller;
        controller.setServices(&services);
        controller.initialize();
        // Twenty-one distinct keywords against a limit of twenty: k21 comes first and k1, the
        // oldest, drops out.
        for (int i = 1; i <= 21; ++i) services.searched(QStringLiteral("k%1").arg(i));
        controller.resultsClosed();
        QCOMPARE(controller.history().size(), 20);
        QCOMPARE(controller.history().first(), QString("k21"));
        QVERIFY(!controller.history().contains("k1"));
        // k5 is still among the kept k2 to k21, so this is a repeat: it must move to the top as
        // one entry, not appear twice.
        services.searched("k5");
        controller.resultsClosed();
        QCOMPARE(controller.history().first(), QString("k5"));
        QCOMPARE(controller.history().count("k5"), 1);
    }

    // No services are set here, so submit() has to work without them. Blank text returns false,
    // keeps the search mode and emits nothing; real text is trimmed, leaves the mode and carries
    // the trimmed keyword in the signal.
    void blankSubmitStaysInSearchMode() {
        SearchScreenController controller;
        QSignalSpy opened(&controller, &SearchScreenController::openResultsRequested);
        controller.enterSearchMode();
        QVERIFY(!controller.submit("   "));
        QVERIFY(controller.isSearchMode());
        QVERIFY(opened.isEmpty());
        QVERIFY(controller.submit("  blue in green "));
        QVERIFY(!controller.isSearchMode());
        QCOMPARE(opened.first().first().toString(), QString("blue in green"));
    }

    // On success the argument is the deleted keyword, or empty for a clear; on failure it is the
    // error text.
    void failedDeleteOrClearIsReportedInRed_data() {
        QTest::addColumn<bool>("clearAll");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("argument");
        QTest::newRow("delete") << false << false << "toastSearchRecordDeleted" << "blue";
        QTest::newRow("delete fails") << false << true << "toastDeleteFailed" << "disk I/O error";
        QTest::newRow("clear") << true << false << "toastSearchHistoryCleared" << "";
        QTest::newRow("clear fails") << true << true << "toastClearFailed" << "disk I/O error";
    }
    void failedDeleteOrClearIsReportedInRed() {
        QFETCH(bool, clearAll);
        QFETCH(bool, fails);
        QFETCH(QString, key);
        QFETCH(QString, argument);
        FakeClock clock;
        TabServices services(clock);
        SearchScreenController controller;
        controller.setServices(&services);
        controller.initialize();
        services.searched("blue");
        controller.resultsClosed();
        // Set after the keyword is stored and loaded, so only the action under test fails. Both
        // branches are the same type, so the conditional gives the member itself and the
        // assignment reaches it.
        if (fails) (clearAll ? services.clearFailure : services.deleteFailure) = QString("disk I/O error");
        QSignalSpy snack(&controller, &SearchScreenController::snackRequested);
        clearAll ? controller.clearAll() : controller.deleteKeyword("blue");
        QCOMPARE(snack.size(), 1);
        QCOMPARE(snack.first().at(0).toString(), key);
        QCOMPARE(snack.first().at(1).toString(), argument);
        QCOMPARE(snack.first().at(2).toBool(), fails);
        // The list held just "blue", so either action empties it on success, while a failure must
        // leave the entry on show.
        QCOMPARE(controller.history().isEmpty(), !fails);
    }

    // On the same host, a serial counts as a change only when both sides are known and differ. A
    // different host is a change even if the serial matches.
    void followsOnlyARealChangeOfPlayer_data() {
        QTest::addColumn<QString>("fromHost");
        QTest::addColumn<QString>("fromSn");
        QTest::addColumn<QString>("toHost");
        QTest::addColumn<QString>("toSn");
        QTest::addColumn<bool>("changed");
        // "-" stands for an unknown serial.
        QTest::newRow("serial learnt") << "10.0.0.2" << "-" << "10.0.0.2" << "SN2" << false;
        QTest::newRow("serial forgotten") << "10.0.0.2" << "SN1" << "10.0.0.2" << "-" << false;
        QTest::newRow("same serial") << "10.0.0.2" << "SN1" << "10.0.0.2" << "SN1" << false;
        QTest::newRow("both known, differ") << "10.0.0.2" << "SN1" << "10.0.0.2" << "SN2" << true;
        QTest::newRow("other address") << "10.0.0.2" << "SN1" << "10.0.0.3" << "SN1" << true;
    }
    void followsOnlyARealChangeOfPlayer() {
        QFETCH(QString, fromHost);
        QFETCH(QString, fromSn);
        QFETCH(QString, toHost);
        QFETCH(QString, toSn);
        QFETCH(bool, changed);
        auto sn = [](const QString& s) { return s == "-" ? std::nullopt : std::optional<QString>(s); };
        FakeClock clock;
        TabServices services(clock);
        // The identity must be in place before setServices(), so the controller has a player to
        // compare the later one with.
        services.identity = DeviceEndpointIdentity("mdns", fromHost, 8080, sn(fromSn));
        SearchScreenController controller;
        controller.setServices(&services);
        controller.enterSearchMode();
        services.identity = DeviceEndpointIdentity("mdns", toHost, 8080, sn(toSn));
        // The comparisons follow with no event loop in between, so the controller has to react
        // within the emit.
        emit services.deviceChanged();
        QCOMPARE(services.clears, changed ? 1 : 0);
        QCOMPARE(controller.isSearchMode(), !changed);
    }

    void tabShownAfterABackgroundSwitchClearsTheSearch() {
        FakeClock clock;
        TabServices services(clock);
        services.identity = player("10.0.0.2", QString("SN1"));
        SearchScreenController controller;
        controller.setServices(&services);
        services.identity = player("10.0.0.9", QString("SN9"));  // no signal reached the tab meanwhile
        // No deviceChanged was emitted, so this call must find the switch by itself. It must also
        // remember the new player, or the second call would clear the search again.
        controller.syncDeviceSnIfNeeded();
        QCOMPARE(services.clears, 1);
        controller.syncDeviceSnIfNeeded();
        QCOMPARE(services.clears, 1);
    }
};

// Runs on a core application, with no window system needed. The .moc include that follows supplies
// the meta-object code for a Q_OBJECT class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSearchScreenController)
#include "tst_search_screen_controller.moc"
