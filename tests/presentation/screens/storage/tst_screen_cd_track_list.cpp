#include "connected_shell_stage.h"
#include "fake_clock.h"
#include "fake_player_cd.h"
#include "presentation/screens/storage/cd_track_list_controller.h"
#include "presentation/widgets/app_clock.h"
#include <QColor>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

// The CD page over the real root, reached from the storage hub on a loopback
// player whose drive moves from reading to no disc to a ready disc: a track
// played by disc id and number and marked once the player's now playing names
// it, then a disc that keeps reading until the page gives up.
namespace {
const QByteArray kReadyDisc =
    R"({"state":"ready","discId":"AbC 12","tracks":[{"trackNumber":1,"title":"Overture","artist":"Hall Trio"},)"
    R"({"trackNumber":2,"title":"Lament","artist":""},{"trackNumber":3,"title":"Finale","artist":"Hall Trio"}]})";
}  // namespace

class TestScreenCdTrackList : public QObject {
    Q_OBJECT

    // The page's clock outlives the window that holds the page.
    struct TestClock {
        FakeClock fakeClock;
    };
    struct Stage : TestClock, ConnectedShellStage {
        FakePlayerCd cd;

        ~Stage() { player.stop(); }
        bool start() {
            if (!serveHandshake("SN-C", R"({"httpNowPlayingV2":true})")) return false;
            cd.install(player);
            return showAndConnect();
        }
        QString text(const QString& name) const { return item(name) ? item(name)->property("text").toString() : QString(); }
        CdTrackListController* controller() const {
            QQuickItem* page = item("cd-track-list-page");
            return page ? qobject_cast<CdTrackListController*>(page->property("controller").value<QObject*>()) : nullptr;
        }
        // Opens the page, its timers on the test's clock.
        bool openPage() {
            if (!open("home-feature-files", "file-storage-page")) return false;
            const AppClock served(fakeClock);
            return open("file-storage-cd", "cd-track-list-page") && controller();
        }
        int reads() const { return player.requestCount("/music/cd/current-tracks"); }
        // Moves the test's clock on and waits for the read it starts.
        bool readAfter(qint64 ms) {
            const int before = reads();
            fakeClock.advance(ms);
            return QTest::qWaitFor([&] { return reads() > before; }, 10'000);
        }
    };

    std::unique_ptr<Stage> m_stage;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<Stage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanupTestCase() { m_stage.reset(); }

    void readsPlaysAndGivesUp_data() { QmlScreenStage::addWindowSizes(); }
    void readsPlaysAndGivesUp() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.resizeTo(size));
        s.cd.stopPlayback();
        s.cd.states = {R"({"state":"reading"})"};
        s.cd.mediaDiscId = "AbC_12";
        QVERIFY(s.openPage());
        QTRY_COMPARE(s.text("cd-reading-text"), QString("Reading disc..."));
        QVERIFY(!s.shot("cd_reading_" + suffix).isEmpty());

        // No disc: said so, and asked again 3 s later.
        s.cd.states = {R"({"state":"no_disc"})"};
        QVERIFY(s.readAfter(1'000));
        QTRY_COMPARE(s.text("cd-state-text"), QString("No audio CD detected"));
        QVERIFY(s.item("cd-retry"));
        QVERIFY(!s.shot("cd_no_disc_" + suffix).isEmpty());

        // A disc: its tracks; track 3 played by the disc id as the drive named it.
        s.cd.states = {kReadyDisc};
        QVERIFY(s.readAfter(3'000));
        QTRY_VERIFY(s.item("cd-track-3"));
        QCOMPARE(s.text("cd-track-title-1"), QString("Overture"));
        s.player.clearLog();
        QVERIFY(s.click("cd-track-3"));
        QTRY_COMPARE(s.player.requestCount("/music/cd/play"), 1);
        const QJsonObject body = QJsonDocument::fromJson(s.player.requests("/music/cd/play").first().body).object();
        QCOMPARE(body, (QJsonObject{{"discId", "AbC 12"}, {"trackNumber", 3}}));
        // The player's now playing names it (host form, its own spelling of the id): marked, no longer pending.
        QTRY_COMPARE_WITH_TIMEOUT(s.item("cd-track-title-3")->property("color").value<QColor>(), QColor("#52C8FF"), 15'000);
        QTRY_COMPARE_WITH_TIMEOUT(s.controller()->pendingTrack(), 0, 15'000);
        QCOMPARE(s.item("cd-track-title-1")->property("color").value<QColor>() == QColor("#52C8FF"), false);
        QVERIFY(!s.shot("cd_ready_playing_" + suffix).isEmpty());

        // The drive reads again and never finishes: after 60 s the page gives up and waits for Retry.
        s.cd.states = {R"({"state":"reading"})"};
        QVERIFY(s.readAfter(5'000));
        QTRY_VERIFY(s.item("cd-reading"));
        s.fakeClock.advance(60'000);
        QTRY_COMPARE(s.text("cd-state-text"), QString("Unable to read the disc"));
        QVERIFY(!s.shot("cd_unable_to_read_" + suffix).isEmpty());
        // A read the last poll set off may land after the page gave up: Retry is seen by a read after its press.
        const int before = s.reads();
        QVERIFY(s.click("cd-retry"));
        QTRY_VERIFY(s.reads() > before);
        QTRY_VERIFY(s.item("cd-reading"));
        QVERIFY(s.leave("cd-track-list-back", "cd-track-list-page"));
        QVERIFY(s.leave("file-storage-back", "file-storage-page"));
    }
};

QTEST_MAIN(TestScreenCdTrackList)
#include "tst_screen_cd_track_list.moc"
