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

    // A list page's tap on its service's one pending play, joined by the service's play path
    // (which pends the song and drops it silently on a refusal): one mark, one window, and the
    // failure said once, by the page that began it; a play no page began is said by the service.
    void onePendingPlayForPageAndPlayPath_data() {
        QTest::addColumn<QString>("events");  // in order, comma-separated
        QTest::addColumn<QString>("mark");    // of the tapped song afterwards
        QTest::addColumn<QString>("onPage");  // what the page says; empty: nothing
        QTest::addColumn<QString>("byService");
        const QString notStarted = u"The player didn't start the song. Try again."_qs;
        const QString signIn = u"Sign in to this service on the player first."_qs;
        QTest::newRow("refused: the page says it, after the path's drop") << "tap,path,drop,refused" << "idle" << signIn << "";
        QTest::newRow("path's drop alone ends nothing") << "tap,path,drop" << "preparing" << "" << "";
        QTest::newRow("accepted, silent player: once, on the page") << "tap,path,accepted,window" << "idle" << notStarted << "";
        QTest::newRow("accepted after the path dropped it: ends silently") << "tap,path,drop,accepted" << "idle" << "" << "";
        QTest::newRow("the window counts from the send, not the path's pend") << "tap,path,fromSend" << "idle" << notStarted << "";
        QTest::newRow("page gone while sending, path drops: ends") << "tap,path,gone,drop" << "idle" << "" << "";
        QTest::newRow("page gone, silent player: the service says it") << "tap,path,gone,window" << "idle" << "" << notStarted;
        QTest::newRow("a hub card's play: the service says it") << "hub,window" << "idle" << "" << notStarted;
        QTest::newRow("a hub card's refusal: the path's drop ends it") << "hub,drop" << "idle" << "" << "";
        // Still in its sign-in check: the path of another place's play begins its own.
        QTest::newRow("a hub play during the page's check takes over") << "tap,hub,window" << "idle" << "" << notStarted;
    }
    void onePendingPlayForPageAndPlayPath() {
        QFETCH(QString, events);
        QFETCH(QString, mark);
        QFETCH(QString, onPage);
        QFETCH(QString, byService);
        FakeClock clock;
        StreamingPlayFeedback feedback(clock);
        feedback.setLocaleName(u"en"_qs);
        auto page = std::make_unique<QObject>();
        QObject* const pageAtTap = page.get();
        QStringList pageSaid, serviceSaid;
        connect(&feedback, &StreamingPlayFeedback::failed, this, [&](const QString& text, QObject* by) {
            QVERIFY(!by || by == pageAtTap);
            (by ? pageSaid : serviceSaid) << text;
        });
        quint64 tap = 0, path = 0;
        for (const QString& event : events.split(u',')) {
            if (event == u"tap") {
                tap = feedback.begin(u"s1"_qs, page.get());
                clock.advance(1'000);  // the sign-in check
                if (!events.contains(u"hub")) feedback.sent(tap);
            }
            if (event == u"path") {
                clock.advance(500);
                QCOMPARE(path = feedback.pend(u"s1"_qs), tap);
                QCOMPARE(feedback.markFor(u"s1"_qs), u"preparing"_qs);
            }
            if (event == u"hub") path = feedback.pend(u"s1"_qs);
            if (event == u"drop") feedback.drop(path);
            if (event == u"refused") QVERIFY(feedback.settle(tap, Outcome<>(Failure{OutcomeKind::NotSignedIn, {}})));
            if (event == u"accepted") feedback.settle(tap, Outcome<>());
            if (event == u"gone") page.reset();
            if (event == u"fromSend") clock.advance(StreamingPlayFeedback::kPendingLimitMs - 500);
            if (event == u"window") clock.advance(StreamingPlayFeedback::kPendingLimitMs);
        }
        QCOMPARE(feedback.markFor(u"s1"_qs), mark);
        QCOMPARE(pageSaid, onPage.isEmpty() ? QStringList() : QStringList{onPage});
        QCOMPARE(serviceSaid, byService.isEmpty() ? QStringList() : QStringList{byService});
    }
};

QTEST_GUILESS_MAIN(TestStreamingPlayFeedback)
#include "tst_streaming_play_feedback.moc"
