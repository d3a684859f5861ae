#include "fake_clock.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include <QSignalSpy>
#include <QtTest>

// A tapped row's play as the page shows it: preparing, then playing or the
// failure's words once; the 30 s window on the app clock; late answers dropped.
class TestStreamingPlayFeedback : public QObject {
    Q_OBJECT
private slots:
    void pendingEndsByPlayerFailureOrWindow_data() {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("said");
        QTest::newRow("player plays it") << "playing" << "playing" << "";
        QTest::newRow("player plays another") << "other" << "preparing" << "";
        QTest::newRow("refused") << "refused" << "idle" << "Sign in to this service on the player first.";
        QTest::newRow("silent for 29.999 s") << "almost" << "preparing" << "";
        QTest::newRow("silent for 30 s") << "window" << "idle" << "The player didn't start the song. Try again.";
    }
    void pendingEndsByPlayerFailureOrWindow() {
        QFETCH(QString, event);
        QFETCH(QString, mark);
        QFETCH(QString, said);
        FakeClock clock;
        StreamingPlayFeedback feedback(clock);
        feedback.setLocaleName(u"en"_qs);
        QSignalSpy failed(&feedback, &StreamingPlayFeedback::failed);
        const quint64 token = feedback.begin(u"s1"_qs);
        QCOMPARE(feedback.markFor(u"s1"_qs), u"preparing"_qs);
        QCOMPARE(feedback.markFor(u"s2"_qs), u"idle"_qs);
        if (event == u"playing") feedback.followPlayer(u"s1"_qs);
        if (event == u"other") feedback.followPlayer(u"s9"_qs);
        if (event == u"refused") QVERIFY(feedback.settle(token, Outcome<>(Failure{OutcomeKind::NotSignedIn, {}})));
        if (event == u"almost") clock.advance(StreamingPlayFeedback::kPendingLimitMs - 1);
        if (event == u"window") clock.advance(StreamingPlayFeedback::kPendingLimitMs);
        QCOMPARE(feedback.markFor(u"s1"_qs), mark);
        QCOMPARE(failed.size(), said.isEmpty() ? 0 : 1);
        if (!said.isEmpty()) QCOMPARE(failed.first().first().toString(), said);
        // Once the player plays it, the window has nothing left to end.
        if (event == u"playing") {
            clock.advance(StreamingPlayFeedback::kPendingLimitMs);
            QCOMPARE(failed.size(), 0);
            QCOMPARE(feedback.markFor(u"s1"_qs), u"playing"_qs);
        }
    }

    // An answer after the window, or for a tap a newer one overtook, says nothing more.
    void lateAndOvertakenAnswersChangeNothing() {
        FakeClock clock;
        StreamingPlayFeedback feedback(clock);
        feedback.setLocaleName(u"zh"_qs);
        QSignalSpy failed(&feedback, &StreamingPlayFeedback::failed);
        const quint64 first = feedback.begin(u"s1"_qs);
        clock.advance(StreamingPlayFeedback::kPendingLimitMs);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), u"播放器未开始播放这首歌，请重试"_qs);
        QVERIFY(!feedback.settle(first, Outcome<>(Failure{OutcomeKind::Timeout, {}})));
        QCOMPARE(failed.size(), 1);

        const quint64 second = feedback.begin(u"s2"_qs);
        const quint64 third = feedback.begin(u"s3"_qs);
        QVERIFY(!feedback.settle(second, Outcome<>(Failure{OutcomeKind::Refused, {}})));
        QCOMPARE(feedback.pendingId(), u"s3"_qs);
        QVERIFY(feedback.settle(third, Outcome<>()));
        QCOMPARE(feedback.markFor(u"s3"_qs), u"preparing"_qs);  // accepted: still waiting for the player
        QCOMPARE(failed.size(), 1);
    }

    // One tap watched by a list page and by the service's own pending play (each on its clock,
    // either window ending first) is said once; a later tap of the same song is said again.
    void oneTapWatchedTwiceIsSaidOnce_data() {
        QTest::addColumn<bool>("pageFirst");
        QTest::newRow("the page's window ends first") << true;
        QTest::newRow("the service's window ends first") << false;
    }
    void oneTapWatchedTwiceIsSaidOnce() {
        QFETCH(bool, pageFirst);
        FakeClock pageClock, serviceClock;
        StreamingPlayFeedback page(pageClock), service(serviceClock), elsewhere(serviceClock);
        QSignalSpy pageSaid(&page, &StreamingPlayFeedback::failed), serviceSaid(&service, &StreamingPlayFeedback::failed);
        page.begin(u"s1"_qs);
        service.begin(u"s1"_qs);
        // Another song's play, said in the same window, quiets neither.
        elsewhere.begin(u"s2"_qs);
        (pageFirst ? pageClock : serviceClock).advance(StreamingPlayFeedback::kPendingLimitMs);
        (pageFirst ? serviceClock : pageClock).advance(StreamingPlayFeedback::kPendingLimitMs);
        QCOMPARE(pageSaid.size() + serviceSaid.size(), 1);
        QCOMPARE((pageFirst ? pageSaid : serviceSaid).size(), 1);
        QCOMPARE(page.markFor(u"s1"_qs), u"idle"_qs);
        QCOMPARE(service.markFor(u"s1"_qs), u"idle"_qs);

        // A hub card of the same song tapped later: the service says its own silent player.
        service.begin(u"s1"_qs);
        serviceClock.advance(StreamingPlayFeedback::kPendingLimitMs);
        QCOMPARE(serviceSaid.size(), pageFirst ? 1 : 2);
    }
};

QTEST_GUILESS_MAIN(TestStreamingPlayFeedback)
#include "tst_streaming_play_feedback.moc"
