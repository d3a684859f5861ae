/*
 * Drives the CD track list controller with scripted replies on a fake clock and checks its state,
 * its number of reads and its snack messages. A reply from the drive sets the state and the wait
 * until the next read; now-playing reports set the playing mark and confirm a pending play. The
 * usual path is to script a reply, start the stage, then advance the clock to just before and onto
 * a deadline. The id rules underneath, which make disc ids comparable across sources, are tested
 * on their own with plain strings.
 */
#include "domain/library/cd_playback_rules.h"
#include "fake_clock.h"
#include "presentation/screens/storage/cd_track_list_controller.h"
#include "scripted_storage_services.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

// The CD page's rules over a scripted player on the test's clock: disc ids
// and media ids, the read schedule by drive state, the 60 s reading limit,
// loads that collapse into one, and a track's play with its confirmation.
namespace {
// The result itself is a success whatever the JSON says, so a "code" of 500 reaches the controller
// as a delivered answer that it must judge itself. The text goes through the real fromJson, which
// puts the field names under test too.
ApiResult<CurrentCdTracksResponse> cdReply(const QByteArray& json) {
    return ApiResult<CurrentCdTracksResponse>::success(CurrentCdTracksResponse::fromJson(QJsonDocument::fromJson(json).object()));
}
// The disc id has a space on purpose for the id rules: plays send "Disc A" as it is, while media
// ids carry the normalised "Disc_A".
const QByteArray kReady =
    R"({"code":200,"data":{"state":"ready","discId":"Disc A","tracks":[{"trackNumber":1,"title":"One"},)"
    R"({"trackNumber":2,"title":"Two"},{"trackNumber":3,"title":"Three","artist":"Trio"}]}})";
// A now-playing report counts for this page when it comes from this package; the same media id
// from another one clears the mark.
const QString kCdPackage = "com.vessany.vsncd";
}  // namespace

class TestCdTrackListController : public QObject {
    Q_OBJECT

    struct Stage {
        // Members are built in this order and destroyed in reverse: the clock must come first
        // because the storage and the controller hold on to it, and the spy needs a finished
        // controller.
        FakeClock fakeClock;
        ScriptedStorage storage{fakeClock};
        CdTrackListController controller{fakeClock};
        QSignalSpy snacks{&controller, &CdTrackListController::snackRequested};
        Stage() {
            controller.setServices(&storage);
        }
        // Counts by matching text in the call log, so it includes the first read, polls and
        // reloads alike.
        int reads() const { return int(storage.calls.filter("cd read").size()); }
        void start() {
            controller.start();
            // Advancing by 0 runs what is due now without spending time, so the first answer is in
            // and the next read's wait starts at 0.
            fakeClock.advance(0);
        }
        QStringList snackKeys() const {
            QStringList out;
            for (const QList<QVariant>& s : snacks) out << s.at(0).toString();
            return out;
        }
    };

private slots:
    void normalisesDiscIds_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("normalized");
        // The outer spaces are trimmed before the inner one is replaced; otherwise this would give
        // "_a_b_".
        QTest::newRow("space") << " a b " << "a_b";
        QTest::newRow("slash") << "a/b" << "a_b";
        QTest::newRow("kept") << "Ab.9_-x" << "Ab.9_-x";
        // The letter takes two bytes in UTF-8 but becomes a single underscore.
        QTest::newRow("non-ascii") << "Ä1" << "_1";
    }
    void normalisesDiscIds() {
        QFETCH(QString, id);
        QFETCH(QString, normalized);
        QCOMPARE(CdPlaybackRules::normalizeDiscId(id), normalized);
        // A drive that reports no disc id gives an empty string, not a failure.
        QCOMPARE(CdPlaybackRules::normalizeDiscId(std::nullopt), QString());
    }

    void readsMediaIds_data() {
        QTest::addColumn<QString>("mediaId");
        QTest::addColumn<QString>("disc");
        QTest::addColumn<int>("track");
        QTest::newRow("disc form") << "cd://disc/AbC/track/3" << "AbC" << 3;
        // The disc id stands where a URL has its host. QUrl lower-cases hosts, so reading the id
        // through it would turn "AbC" into "abc".
        QTest::newRow("host form keeps case") << "cd://AbC/track/3" << "AbC" << 3;
        QTest::newRow("upper-case words") << "CD://DISC/x1/TRACK/3" << "x1" << 3;
        // The id is unescaped first and normalised after: "a%20b" becomes "a b", then "a_b".
        QTest::newRow("escaped space") << "cd://disc/a%20b/track/2" << "a_b" << 2;
        // Tracks count from 1, so 0 is refused. In this table a track of 0 also marks the rows
        // that expect no identity at all.
        QTest::newRow("track 0") << "cd://disc/x1/track/0" << "" << 0;
        QTest::newRow("not a number") << "cd://disc/x1/track/three" << "" << 0;
        QTest::newRow("other scheme") << "file://disc/x1/track/3" << "" << 0;
        // "track" in the host place is the path's keyword, not a disc id.
        QTest::newRow("host track") << "cd://track/track/3" << "" << 0;
        QTest::newRow("too short") << "cd://disc/x1/track" << "" << 0;
        QTest::newRow("no scheme") << "disc/x1/track/3" << "" << 0;
    }
    void readsMediaIds() {
        QFETCH(QString, mediaId);
        QFETCH(QString, disc);
        QFETCH(int, track);
        const std::optional<CdMediaIdentity> identity = CdPlaybackRules::parseMediaIdentity(mediaId);
        if (track == 0) {
            QVERIFY(!identity);
            return;
        }
        QVERIFY(identity);
        QCOMPARE(identity->discId, disc);
        QCOMPARE(identity->trackNumber, track);
    }

    void pollsByDriveState_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<qint64>("delay");
        QTest::newRow("no disc") << QByteArray(R"({"code":200,"data":{"state":"no_disc"}})") << qint64(3'000);
        // Code 1 is not the usual 200, yet together with the reading state it counts as a normal
        // answer and polling goes on.
        QTest::newRow("reading") << QByteArray(R"({"code":1,"data":{"state":"reading"}})") << qint64(1'000);
        QTest::newRow("not audio") << QByteArray(R"({"code":200,"data":{"state":"unsupported_disc"}})") << qint64(5'000);
        QTest::newRow("ready") << kReady << qint64(5'000);
    }
    void pollsByDriveState() {
        QFETCH(QByteArray, reply);
        QFETCH(qint64, delay);
        Stage s;
        // The single scripted reply serves the later reads as well, so the state and its wait stay
        // the same.
        s.storage.cdReads = {cdReply(reply)};
        s.start();
        QCOMPARE(s.reads(), 1);
        // One millisecond short of the wait there must be no second read; the next one triggers
        // it. This pins the delay exactly, not just roughly.
        s.fakeClock.advance(delay - 1);
        QCOMPARE(s.reads(), 1);
        s.fakeClock.advance(1);
        QCOMPARE(s.reads(), 2);
    }

    void aFailedReadStopsPollingUntilRetry() {
        Stage s;
        // The code outranks the state: "ready" under code 500 is still an error.
        s.storage.cdReads = {cdReply(R"({"code":500,"message":"busy","data":{"state":"ready"}})")};
        s.start();
        QCOMPARE(s.controller.state(), QString("error"));
        s.fakeClock.advance(60'000);
        QCOMPARE(s.reads(), 1);
        // The new reply must be in place before the reload, which is the one thing that starts
        // reading again after an error.
        s.storage.cdReads = {cdReply(R"({"code":200,"data":{"state":"no_disc"}})")};
        s.controller.reload();
        s.fakeClock.advance(0);
        QCOMPARE(s.controller.state(), QString("noDisc"));
        QCOMPARE(s.reads(), 2);
    }

    void pendingMetadataSlowsDownAfter30Seconds() {
        Stage s;
        s.storage.cdReads = {cdReply(R"({"code":200,"data":{"state":"ready","discId":"x","metadataPending":true,"tracks":[]}})")};
        s.start();
        s.fakeClock.advance(30'000);
        // Reads at 0, 2, 4 and so on up to 30 s make 16. The one at 30 s already picks the slower
        // wait of 10 s, so the next comes at 40 s.
        QCOMPARE(s.reads(), 16);  // every 2 s for the first 30 s
        s.fakeClock.advance(9'999);
        QCOMPARE(s.reads(), 16);
        s.fakeClock.advance(1);
        QCOMPARE(s.reads(), 17);
        s.storage.cdReads = {cdReply(kReady)};
        s.fakeClock.advance(10'000);
        // The read at 50 s finds the metadata complete, and from there the 5 s wait of a ready
        // disc applies, giving the next read at 55 s.
        QCOMPARE(s.reads(), 18);
        s.fakeClock.advance(5'000);
        QCOMPARE(s.reads(), 19);
    }

    void readingGivesUpAfter60Seconds() {
        Stage s;
        s.storage.cdReads = {cdReply(R"({"code":200,"data":{"state":"reading"}})")};
        s.start();
        s.fakeClock.advance(59'999);
        QCOMPARE(s.controller.state(), QString("reading"));
        s.fakeClock.advance(1);
        QCOMPARE(s.controller.state(), QString("error"));
        // Taken after the limit has passed, so the comparison below shows that polling has stopped
        // for good and not merely slowed down.
        const int reads = s.reads();
        s.fakeClock.advance(120'000);
        QCOMPARE(s.reads(), reads);
        // Retry starts a new limit.
        s.controller.reload();
        s.fakeClock.advance(0);
        QCOMPARE(s.controller.state(), QString("reading"));
        // The limit counts from the reload at 180 s, not from the start: 59 s later the page still
        // reads, and 1 s more ends it.
        s.fakeClock.advance(59'000);
        QCOMPARE(s.controller.state(), QString("reading"));
        s.fakeClock.advance(1'000);
        QCOMPARE(s.controller.state(), QString("error"));
    }

    void aReadOutWhenTheLimitPassesStaysFailed() {
        Stage s;
        s.storage.cdReads = {cdReply(R"({"code":200,"data":{"state":"reading"}})")};
        // Each round is 800 ms of answer plus 1 s of wait. The 34th read starts at 59.4 s and
        // answers at 60.2 s, so its "reading" arrives after the error and must not undo it.
        s.storage.cdReadDelayMs = 800;  // reads start every 1.8 s; one is out at 60 s
        s.start();
        s.fakeClock.advance(60'000);
        QCOMPARE(s.controller.state(), QString("error"));
        s.fakeClock.advance(1'000);
        QCOMPARE(s.controller.state(), QString("error"));
        const int reads = s.reads();
        s.fakeClock.advance(30'000);
        QCOMPARE(s.reads(), reads);
    }

    void refreshesDuringALoadCollapseIntoOne() {
        Stage s;
        s.storage.cdReads = {cdReply(kReady)};
        s.storage.cdReadDelayMs = 500;
        s.start();
        // The first read is out until 500 ms, so neither reload may start another; together they
        // leave one read to follow.
        s.controller.reload();
        s.controller.reload();
        QCOMPARE(s.reads(), 1);
        s.fakeClock.advance(500);
        QCOMPARE(s.reads(), 2);  // the queued one, right after the answer
        s.fakeClock.advance(500);
        QCOMPARE(s.reads(), 2);
        QCOMPARE(s.controller.tracks().size(), 3);
    }

    void aPlayIsConfirmedOnlyByPlaying() {
        Stage s;
        s.storage.cdReads = {cdReply(kReady)};
        s.start();
        s.controller.playTrack(3);
        s.fakeClock.advance(0);
        // The request names the disc as the drive reported it, not in normalised form.
        QCOMPARE(s.storage.calls.filter("cd play"), QStringList{"cd play Disc A 3"});
        // pendingTrack holds the track number until the play is confirmed, refused or timed out; 0
        // means none.
        QCOMPARE(s.controller.pendingTrack(), 3);
        // A second tap while one is pending does nothing.
        s.controller.playTrack(2);
        s.fakeClock.advance(0);
        QCOMPARE(s.storage.calls.filter("cd play").size(), 1);
        // Paused on that track marks it but confirms nothing.
        s.storage.reportNowPlaying(kCdPackage, "cd://disc/Disc_A/track/3", false);
        QCOMPARE(s.controller.playingTrack(), 3);
        QCOMPARE(s.controller.pendingTrack(), 3);
        s.storage.reportNowPlaying(kCdPackage, "cd://disc/Disc_A/track/3", true);
        QCOMPARE(s.controller.pendingTrack(), 0);
        QVERIFY(s.controller.devicePlaying());
        // Goes past the 18 s limit of an unconfirmed play: the confirmation must have cancelled
        // it, or a timeout snack would show up here.
        s.fakeClock.advance(20'000);
        QVERIFY(s.snacks.isEmpty());
        // Another player app with the same id marks nothing.
        s.storage.reportNowPlaying("com.vessany.vsnplayer", "cd://disc/Disc_A/track/3", true);
        QCOMPARE(s.controller.playingTrack(), 0);
    }

    void anUnconfirmedPlayTellsAfter18Seconds() {
        Stage s;
        s.storage.cdReads = {cdReply(kReady)};
        s.start();
        s.controller.playTrack(1);
        s.fakeClock.advance(17'999);
        QCOMPARE(s.controller.pendingTrack(), 1);
        s.fakeClock.advance(1);
        QCOMPARE(s.controller.pendingTrack(), 0);
        QCOMPARE(s.snackKeys(), QStringList{"cdPlayPreparingTimeout"});
    }

    void aRefusedPlaySaysWhyAndMayReadAgain_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<bool>("rereads");
        QTest::newRow("not ready") << QByteArray(R"({"code":200,"data":{"accepted":false,"reason":"cd_not_ready"}})")
                                   << "cdPlayNotReady" << true;
        // The play was accepted, but for a disc other than the "Disc A" on the page, so it counts
        // as a refusal and the page reads the new disc.
        QTest::newRow("other disc") << QByteArray(R"({"code":200,"data":{"accepted":true,"discId":"Disc B"}})")
                                    << "cdPlayDiscChanged" << true;
        QTest::newRow("service") << QByteArray(R"({"code":200,"data":{"accepted":false,"reason":"service_start_failed"}})")
                                 << "cdPlayServiceStartFailed" << false;
        // As with reads, the code outranks the payload: "accepted" under 500 is still a refusal.
        QTest::newRow("refused code") << QByteArray(R"({"code":500,"data":{"accepted":true}})") << "playFailedRetry"
                                      << false;
    }
    void aRefusedPlaySaysWhyAndMayReadAgain() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, snack);
        QFETCH(bool, rereads);
        Stage s;
        s.storage.cdReads = {cdReply(kReady)};
        s.start();
        s.storage.cdPlay = ApiResult<CurrentCdPlayResponse>::success(
            CurrentCdPlayResponse::fromJson(QJsonDocument::fromJson(reply).object()));
        s.controller.playTrack(2);
        s.fakeClock.advance(0);
        QCOMPARE(s.snackKeys(), QStringList{snack});
        QCOMPARE(s.controller.pendingTrack(), 0);
        // No time has passed since the start, so a second read can only come from the refusal, not
        // from the 5 s poll.
        QCOMPARE(s.reads(), rereads ? 2 : 1);
    }

    void aNewDiscDropsThePlayingMark() {
        Stage s;
        s.storage.cdReads = {cdReply(kReady)};
        s.start();
        s.storage.reportNowPlaying(kCdPackage, "cd://Disc_A/track/2", true);
        QCOMPARE(s.controller.playingTrack(), 2);
        // The new disc has a track 2 as well, so a mark kept by number alone would wrongly
        // survive; the disc id has to be compared too.
        s.storage.cdReads = {cdReply(R"({"code":200,"data":{"state":"ready","discId":"Disc B","tracks":[{"trackNumber":2}]}})")};
        s.fakeClock.advance(5'000);
        QCOMPARE(s.controller.playingTrack(), 0);
    }

    void pollsOnlyOnTopAndInTheForeground() {
        Stage s;
        s.storage.cdReads = {cdReply(R"({"code":200,"data":{"state":"no_disc"}})")};
        s.start();
        s.controller.setRouteCurrent(false);
        // At the 3 s wait of an empty drive, 30 s would bring ten more reads if polling went on
        // under another page.
        s.fakeClock.advance(30'000);
        QCOMPARE(s.reads(), 1);
        s.controller.setRouteCurrent(true);
        s.fakeClock.advance(0);
        QCOMPARE(s.reads(), 2);  // at once on return
        s.controller.setInForeground(false);
        s.fakeClock.advance(30'000);
        QCOMPARE(s.reads(), 2);
        s.controller.setInForeground(true);
        s.fakeClock.advance(0);
        QCOMPARE(s.reads(), 3);
    }
};

// Nothing here needs a window, so a core application is enough.
QTEST_GUILESS_MAIN(TestCdTrackListController)
#include "tst_cd_track_list_controller.moc"
