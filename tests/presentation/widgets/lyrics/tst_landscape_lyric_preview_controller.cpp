/*
 * Checks which lyric lines the landscape preview shows and when it asks for lyrics again. Each
 * case builds its own Preview, scripts the source's answer by song title, then starts a song with
 * play. After preview.start, moving the fake clock or reporting a new position drives the
 * controller, and its texts and retryPending are read straight afterwards. The credit-line check
 * is static and needs none of this.
 */
#include "lyric_playback_fixture.h"
#include "presentation/widgets/lyrics/landscape_lyric_preview_controller.h"
#include <QTest>

// The landscape player's three lyric lines over a scripted lyric source and
// the playback state on a fake clock.
class TestLandscapeLyricPreviewController : public QObject {
    Q_OBJECT

    struct Preview : LyricPlaybackFixture {
        // The clock, music and source belong to the base, so they are built before this member and
        // destroyed after it.
        LandscapeLyricPreviewController preview{clock};

        Preview() {
            preview.setMusic(&music);
            preview.setLyrics(&source);
        }
        static LyricLoadResult withTexts(const QList<QPair<qint64, QString>>& lines) {
            LyricModel lyric;
            for (const auto& [ms, text] : lines) lyric.lines << LyricLine{ms, text};
            return {LyricLoadState::ready, lyric, QStringLiteral("local")};
        }
    };

private slots:
    void creditLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<bool>("credit");
        QTest::newRow("lyrics by") << "Lyrics by: Ann" << "Artist" << true;
        QTest::newRow("written, any case, full-width colon") << " WRITTEN BY：Bo" << "Artist" << true;
        QTest::newRow("produced by") << "produced by Cy" << "Artist" << true;
        QTest::newRow("title - artist") << "Song - Artist" << "Artist" << true;
        // With no artist, title, dash and artist joined would equal this text exactly, yet it must
        // not count as a credit.
        QTest::newRow("title - artist, no artist known") << "Song - " << "" << false;
        QTest::newRow("a sung line") << "Lyrics of the night" << "Artist" << false;
    }
    void creditLines() {
        QFETCH(QString, text);
        QFETCH(QString, artist);
        QFETCH(bool, credit);
        QCOMPARE(LandscapeLyricPreviewController::isCreditLine(text, QStringLiteral("Song"), artist), credit);
    }

    // Nothing before the first line; the rows around the current line; credits only: nothing.
    void threeRows() {
        Preview p;
        p.source.replyMs = 0;
        p.source.answer = [](const LyricService::Query& q) {
            if (q.title == u"Credits")
                return Preview::withTexts({{0, "Composed by Dee"}, {2'000, "Credits - Artist"}});
            return Preview::withTexts({{0, "Song - Artist"}, {12'500, "first"}, {20'000, "second"}, {30'000, "last"}});
        };
        // The credit at 0 ms is passed over, so at 12,400 ms nothing shows. At exactly 12,500 ms
        // "first" becomes current, with an empty row above it rather than the credit.
        p.play(QStringLiteral("Song"), 12'400, false);
        p.preview.start();
        p.clock.advance(0);
        QVERIFY(!p.preview.shown());
        p.music.updateRealTimeProgress(12'500, 300'000, false, {}, {}, {}, {});
        QVERIFY(p.preview.shown());
        QCOMPARE(p.preview.previousText(), QString());
        QCOMPARE(p.preview.currentText(), QString("first"));
        QCOMPARE(p.preview.nextText(), QString("second"));
        p.music.updateRealTimeProgress(31'000, 300'000, false, {}, {}, {}, {});
        QCOMPARE(p.preview.previousText(), QString("second"));
        QCOMPARE(p.preview.currentText(), QString("last"));
        QCOMPARE(p.preview.nextText(), QString());

        p.play(QStringLiteral("Credits"), 5'000, false);
        p.clock.advance(0);
        QVERIFY(!p.preview.shown());
        // Lyrics that loaded but hold only credits are a final answer, so no retry may be waiting.
        QVERIFY(!p.preview.retryPending());
    }

    // A pending load is asked again after 1, 2 and 3 s; a new song starts a
    // fresh count and drops the old song's late answer.
    void retriesPerRequest() {
        Preview p;
        p.source.answer = [](const LyricService::Query& q) {
            return q.title == u"Late" ? Preview::withTexts({{0, "late line"}})
                                      : LyricLoadResult{LyricLoadState::loading, std::nullopt, std::nullopt};
        };
        p.play(QStringLiteral("Pending"), 1'000);
        const qint64 start = p.clock.nowMs();
        p.preview.start();
        for (int i = 0; i < 100; ++i) p.clock.advance(100);
        QList<qint64> asked;
        for (qint64 at : p.source.askedAtMs) asked << at - start;
        // The gaps of 1,100, 2,100 and 3,100 ms are the three waits plus 100 ms each. The loop
        // covers 10 s, so a further request within that time would also fail here.
        QCOMPARE(asked, (QList<qint64>{0, 1100, 3200, 6300}));

        // A change while a retry waits cancels it.
        p.source.queries.clear();
        p.play(QStringLiteral("Other"), 1'000);
        p.clock.advance(150);
        QVERIFY(p.preview.retryPending());
        p.play(QStringLiteral("Late"), 1'000);
        p.clock.advance(5'000);
        // One query for "Other" and one for "Late": a retry that outlived the song change would
        // make a third.
        QCOMPARE(p.source.queries.size(), 2);
        QCOMPARE(p.preview.currentText(), QString("late line"));

        // The old song's slow answer comes after the change: dropped.
        p.source.replyMs = 1'000;
        p.play(QStringLiteral("Pending"), 1'000);
        // Just 10 ms pass, far less than the 1,000 ms reply time, so the first request is still
        // unanswered when the song changes.
        p.clock.advance(10);
        p.play(QStringLiteral("Late"), 1'000);
        p.clock.advance(2'000);
        QCOMPARE(p.preview.currentText(), QString("late line"));
        QVERIFY(!p.preview.retryPending());
    }
};

// Runs on a QCoreApplication, so nothing these cases reach may need a QGuiApplication.
QTEST_GUILESS_MAIN(TestLandscapeLyricPreviewController)
#include "tst_landscape_lyric_preview_controller.moc"
