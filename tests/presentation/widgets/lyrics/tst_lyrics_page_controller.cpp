#include "lyric_playback_fixture.h"
#include "presentation/widgets/lyrics/lyrics_page_controller.h"
#include "thread_cpu_time.h"
#include <QJsonDocument>
#include <cmath>
#include <QSignalSpy>
#include <QTest>

// The lyrics page's state over a scripted lyric source and the playback
// state on a fake clock: which loads it starts, which answers it shows, its
// retries, the current line and its timer, the measured rows and the preview.
class TestLyricsPageController : public QObject {
    Q_OBJECT

    struct Page : LyricPlaybackFixture {
        LyricsPageController page{clock};

        Page() {
            page.setMusic(&music);
            page.setLyrics(&source);
            page.setViewportWidth(300);
            page.setViewportHeight(541);
        }
        // Lines starting at `starts`, answered at once, for a track at `positionMs`.
        void load(const QList<qint64>& starts, qint64 positionMs, bool playing = true) {
            source.replyMs = 0;
            source.answer = [starts](const LyricService::Query&) { return FakeLyricSource::lines(starts); };
            play(QStringLiteral("Song"), positionMs, playing);
            page.start();
            clock.advance(0);
        }
        QStringList titles() const {
            QStringList out;
            for (const auto& q : source.queries) out << q.title;
            return out;
        }
    };

private slots:
    // An empty answer is asked again after 1, 2 and 3 s, then no more; a
    // miss is final; lyrics found stop the asking.
    void emptyAnswersRetryThreeTimes_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<QList<qint64>>("requestTimes");  // after the start, in ms
        QTest::newRow("still loading") << int(LyricLoadState::loading) << QList<qint64>{0, 1100, 3200, 6300};
        QTest::newRow("error") << int(LyricLoadState::error) << QList<qint64>{0, 1100, 3200, 6300};
        QTest::newRow("not found") << int(LyricLoadState::notFound) << QList<qint64>{0};
        QTest::newRow("found") << int(LyricLoadState::ready) << QList<qint64>{0};
    }
    void emptyAnswersRetryThreeTimes() {
        QFETCH(int, state);
        QFETCH(QList<qint64>, requestTimes);
        Page p;
        p.source.answer = [state](const LyricService::Query&) {
            return LyricLoadState(state) == LyricLoadState::ready
                       ? FakeLyricSource::lines({0, 5000})
                       : LyricLoadResult{LyricLoadState(state), std::nullopt, std::nullopt};
        };
        p.play(QStringLiteral("Song"));
        const qint64 start = p.clock.nowMs();
        p.page.start();
        for (int i = 0; i < 200; ++i) p.clock.advance(100);
        QList<qint64> asked;
        for (qint64 at : p.source.askedAtMs) asked << at - start;
        QCOMPARE(asked, requestTimes);
        QVERIFY(!p.page.retryPending());
    }

    // Progress ticks of the same track never ask again.
    void progressTicksAskNothing() {
        Page p;
        p.source.answer = [](const LyricService::Query&) { return FakeLyricSource::lines({0, 5000, 9000}); };
        p.play(QStringLiteral("Song"));
        p.page.start();
        p.clock.advance(200);
        QVERIFY(p.page.hasLines());
        for (int i = 1; i <= 20; ++i) {
            p.music.updateRealTimeProgress(i * 500, 300'000, true, {}, {}, {}, {});
            p.clock.advance(500);
        }
        QCOMPARE(p.source.queries.size(), 1);
    }

    // Answers that no longer belong to what plays are dropped.
    void staleAnswersAreDropped() {
        Page p;
        p.source.answer = [](const LyricService::Query& q) {
            return q.title == u"A" ? FakeLyricSource::lines({0, 1000}) : FakeLyricSource::lines({0, 1000, 2000, 3000});
        };
        // The track changes while its load runs: A's answer is dropped, B loads.
        p.play(QStringLiteral("A"));
        p.page.start();
        p.clock.advance(50);
        p.play(QStringLiteral("B"));
        p.clock.advance(500);
        QCOMPARE(p.titles(), (QStringList{"A", "B"}));
        QCOMPARE(p.page.lines().size(), 4);
        QVERIFY(!p.page.loading());

        // An adoption during a load wins over the load's answer.
        p.play(QStringLiteral("A"));
        p.clock.advance(10);
        LyricModel adopted;
        adopted.lines = {{0, QStringLiteral("adopted 0")}, {1, QStringLiteral("adopted 1")},
                         {2, QStringLiteral("adopted 2")}};
        p.page.adoptResolvedLyric(adopted, true, p.page.currentKey());
        p.clock.advance(500);
        QCOMPARE(p.page.lines(), (QStringList{"adopted 0", "adopted 1", "adopted 2"}));
        QVERIFY(p.page.aiLyric());

        // An adoption meant for another track changes nothing.
        LyricModel other;
        other.lines = {{0, QStringLiteral("other")}};
        p.page.adoptResolvedLyric(other, false, QStringLiteral("b|artist|/music/b.flac|0"));
        QCOMPARE(p.page.lines().size(), 3);
    }

    // The current line for the position, and the one timer to the next line.
    void followsTheTimeline_data() {
        QTest::addColumn<QList<qint64>>("starts");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<int>("index");
        QTest::addColumn<qint64>("timerMs");  // -1: no timer
        QTest::newRow("before the first line") << QList<qint64>{12'000, 20'000, 30'000} << 5'000LL << true << 0 << 15'000LL;
        QTest::newRow("at a line's start") << QList<qint64>{0, 10'000, 20'000} << 10'000LL << true << 1 << 10'000LL;
        QTest::newRow("equal starts: the later") << QList<qint64>{0, 10'000, 10'000, 20'000} << 10'000LL << true << 2
                                                 << 10'000LL;
        QTest::newRow("paused") << QList<qint64>{0, 10'000, 20'000} << 12'000LL << false << 1 << -1LL;
        QTest::newRow("last line") << QList<qint64>{0, 10'000, 20'000} << 25'000LL << true << 2 << -1LL;
    }
    void followsTheTimeline() {
        QFETCH(QList<qint64>, starts);
        QFETCH(qint64, position);
        QFETCH(bool, playing);
        QFETCH(int, index);
        QFETCH(qint64, timerMs);
        Page p;
        p.load(starts, position, playing);
        QVERIFY(p.page.hasLines());
        QCOMPARE(p.page.currentIndex(), index);
        QCOMPARE(p.page.timelineTimerActive(), timerMs >= 0);
        if (timerMs >= 0) QCOMPARE(p.page.timelineTimerIntervalMs(), timerMs);
    }

    // The timer moves the line on; a hidden page keeps no timer and catches
    // up when shown again.
    void timerMovesOnAndSleepsWhileHidden() {
        Page p;
        p.load({0, 4'000, 8'000, 60'000}, 1'000);
        QCOMPARE(p.page.currentIndex(), 0);
        p.clock.advance(3'000);
        QCOMPARE(p.page.currentIndex(), 1);
        p.page.setActive(false);
        QVERIFY(!p.page.timelineTimerActive());
        p.clock.advance(5'000);
        QVERIFY(!p.page.timelineTimerActive());
        p.page.setActive(true);
        QCOMPARE(p.page.currentIndex(), 2);
        QVERIFY(p.page.timelineTimerActive());
    }

    // Measured rows: credits above the anchor, the offsets that put each line there.
    void textLayout() {
        const LyricsTextLayout twoCredits({"Lyrics: A", "Composer: B"}, {"one", "two", "three"}, {}, 300, 541);
        QCOMPARE(twoCredits.anchor(), 153.0);
        QCOMPARE(twoCredits.creditHeight(0), 19.0);
        QCOMPARE(twoCredits.leadingSpace(), 51.0);
        QCOMPARE(twoCredits.offsetFor(0), 0.0);
        QCOMPARE(twoCredits.offsetFor(1), 51.0);
        QCOMPARE(twoCredits.offsetFor(99), 102.0);
        QCOMPARE(twoCredits.heightFor(1, 0.5), (19.0 + 34.0) / 2);
        // Between two lines the earlier one is nearest.
        QCOMPARE(twoCredits.nearestIndex(25.5), 0);
        QCOMPARE(twoCredits.nearestIndex(26), 1);

        QStringList manyCredits;
        for (int i = 0; i < 6; ++i) manyCredits << QStringLiteral("credit");
        const LyricsTextLayout tall(manyCredits, {"line"}, {}, 300, 541);
        QCOMPARE(tall.leadingSpace(), 0.0);
        QCOMPARE(tall.offsetFor(0), 6 * 51.0 - 153.0);

        const QString longLine = QStringLiteral("a long line that wraps over several rows ").repeated(20);
        const LyricsTextLayout wrapped({}, {longLine}, {}, 300, 200);
        QVERIFY(!wrapped.singleLineRow(0));
        QCOMPARE(wrapped.trailingSpace(1), 0.0);
    }

    // A reply with a million-letter line and twenty thousand more is laid
    // out as the reader sees it, bounded: the first lines, the long one cut
    // with an ellipsis into a screen's rows, and in well under a second of
    // work, resize included (the old layout took minutes).
    void aHostileReplyIsLaidOutBounded() {
        QString lrc = "[00:00.00]" + QString(1'000'000, u'w') + "\n";
        // A line every tenth of a second.
        for (int i = 1; i <= 20'000; ++i)
            lrc += QStringLiteral("[%1:%2.%3]%4\n").arg(i / 600).arg(i / 10 % 60, 2, 10, QChar('0')).arg(i % 10).arg(QString(200, u'x'));
        LyricsPageFixture p;
        p.source.replyMs = 0;
        p.source.answer = [lrc](const LyricService::Query&) {
            return LyricLoadResult{LyricLoadState::ready, LyricService::parseLrcContent(lrc), std::nullopt};
        };
        p.play(QStringLiteral("Song"));
        const qint64 cpuBefore = threadCpuNanoseconds();
        p.page.start();
        p.clock.advance(0);
        QVERIFY(p.page.hasLines());
        p.page.setViewportWidth(360);

        const QStringList lines = p.page.lines();
        QCOMPARE(lines.size(), LyricModel::kMaxLines);
        QCOMPARE(lines.first().size(), LyricModel::kMaxLineUnits);
        QVERIFY(lines.first().endsWith(QChar(0x2026)));
        // No glyph is wider than its font's pixel size: the focused line's rows stay within this.
        const double rowsAtMost = std::ceil(double(LyricModel::kMaxLineUnits) * LyricsTextLayout::kFocused.pixelSize / 360);
        QVERIFY2(p.page.heightFor(0, 1) <= rowsAtMost * LyricsTextLayout::kFocused.rowHeight,
                 qPrintable(QString::number(p.page.heightFor(0, 1))));
        QVERIFY(p.page.heightFor(0, 0) > LyricsTextLayout::kNormal.rowHeight);
        // The work's own cost, whatever else the machine runs: a second at the most, where it took minutes.
        const qint64 cpuMs = (threadCpuNanoseconds() - cpuBefore) / 1'000'000;
        QVERIFY2(cpuMs < 1000, qPrintable(QString::number(cpuMs)));
    }

    void landscapeGeometry_data() {
        QTest::addColumn<QSizeF>("inner");
        QTest::addColumn<double>("column");
        QTest::addColumn<double>("cover");
        QTest::addColumn<double>("top");
        QTest::newRow("1280x720") << QSizeF(1200, 640) << 483.84 << 480.0 << 80.0;
        QTest::newRow("very short") << QSizeF(1200, 100) << 483.84 << 120.0 << 0.0;
    }
    void landscapeGeometry() {
        QFETCH(QSizeF, inner);
        QFETCH(double, column);
        QFETCH(double, cover);
        QFETCH(double, top);
        const auto g = LyricsPageController::landscapeGeometryOf(inner.width(), inner.height());
        QCOMPARE(g.coverColumn, column);
        QCOMPARE(g.coverSize, cover);
        QCOMPARE(g.topSpace, top);
    }

    void previewTimes_data() {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("65.4 s") << 65'400LL << "1:05";
        QTest::newRow("zero") << 0LL << "0:00";
        QTest::newRow("negative") << -5LL << "0:00";
        QTest::newRow("above the limit") << 359'999'001LL << "5999:59";
    }
    void previewTimes() {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(LyricsPageController::formatPreviewTime(ms), text);
    }

    // A drag previews the nearest line; a refused seek keeps the preview and
    // shows the failure, and 5 s later the page follows the current line again.
    void previewAndSeek() {
        Page p;
        p.load({0, 4'000, 8'000, 65'400}, 1'000);
        QSignalSpy seeks(&p.page, &LyricsPageController::seekRequested);
        QSignalSpy failures(&p.page, &LyricsPageController::seekFailed);

        p.page.previewDragStarted(0);
        QVERIFY(!p.page.timelineTimerActive());
        p.page.previewDragMoved(p.page.offsetFor(3) - 1);
        p.page.previewDragEnded();
        QCOMPARE(p.page.interactionState(), LyricsPageController::InteractionState::previewHold);
        QCOMPARE(p.page.focusedIndex(), 3);
        QCOMPARE(p.page.previewTimeText(), QString("1:05"));

        p.page.seekToPreview();
        QCOMPARE(seeks.size(), 1);
        QCOMPARE(seeks.at(0).at(0).toDouble(), 65'400.0);
        p.page.seekFinished(false);
        QCOMPARE(failures.size(), 1);
        QCOMPARE(p.page.focusedIndex(), 3);
        p.clock.advance(4'900);
        QVERIFY(p.page.previewShown());
        p.clock.advance(100);
        QVERIFY(p.page.following());
        QCOMPARE(p.page.previewIndex(), -1);
        QCOMPARE(p.page.focusedIndex(), 1);

        // An accepted seek makes the previewed line current.
        p.page.previewDragStarted(p.page.offsetFor(2));
        p.page.previewDragEnded();
        p.page.seekToPreview();
        p.music.updateRealTimeProgress(8'000, 300'000, true, {}, {}, {}, {});
        p.page.seekFinished(true);
        QVERIFY(p.page.following());
        QCOMPARE(p.page.currentIndex(), 2);
    }

    // The deep web search: its lyrics replace the page's; a failure keeps
    // them, ends the loading and gives the player's reason when it has one.
    void deepSearch_data() {
        QTest::addColumn<QByteArray>("reply");  // empty: no reply
        QTest::addColumn<QStringList>("lines");  // empty: the old ones stay
        QTest::addColumn<QString>("failure");  // "-": none
        QTest::addColumn<bool>("ai");
        QTest::newRow("two timed lines from AI_LIVE")
            << QByteArray(R"({"code":0,"fetchSource":"AI_LIVE","lyrics":"[00:01.00]deep one\n[00:09.00]deep two"})")
            << QStringList{"deep one", "deep two"} << "-" << true;
        QTest::newRow("web lyrics") << QByteArray(R"({"code":"0","fetchSource":"web","lrcText":"[00:01.00]web"})")
                                    << QStringList{"web"} << "-" << false;
        QTest::newRow("untimed text") << QByteArray(R"({"code":"0","lyrics":"plain words\nno time tags"})")
                                      << QStringList{} << "" << false;
        QTest::newRow("refused with a message") << QByteArray(R"({"code":3,"msg":" quota used up ","lyrics":"[00:01.00]x"})")
                                                << QStringList{} << "quota used up" << false;
        QTest::newRow("code not a number") << QByteArray(R"({"code":"ok","lyrics":"[00:01.00]x"})") << QStringList{} << ""
                                           << false;
        QTest::newRow("no reply") << QByteArray() << QStringList{} << "" << false;
    }
    void deepSearch() {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, lines);
        QFETCH(QString, failure);
        QFETCH(bool, ai);
        Page p;
        p.load({0, 5000}, 1000);
        const QStringList before = p.page.lines();
        p.source.replyMs = 100;
        p.source.deepSearchReply =
            reply.isEmpty() ? std::nullopt : std::optional<QJsonObject>(QJsonDocument::fromJson(reply).object());
        const int settingsReads = p.source.settingsReads;
        QSignalSpy failed(&p.page, &LyricsPageController::deepSearchFailed);
        p.page.triggerAiDeepSearch();
        QVERIFY(p.page.loading());
        p.clock.advance(100);
        p.clock.advance(100);
        QCOMPARE(p.source.deepSearches.size(), 1);
        QVERIFY(!p.page.loading());
        QCOMPARE(p.page.lines(), lines.isEmpty() ? before : lines);
        QCOMPARE(p.page.aiLyric(), ai);
        // The static-display setting is read before AI lyrics show.
        QCOMPARE(p.source.settingsReads - settingsReads, ai ? 1 : 0);
        QCOMPARE(failed.size(), failure == "-" ? 0 : 1);
        if (failure != "-") QCOMPARE(failed[0][0].toString(), failure);
    }

    // The deep search's lyrics are for the song it started on.
    void deepSearchForAnotherSongIsDropped() {
        Page p;
        p.load({0, 5000}, 1000);
        p.source.replyMs = 100;
        p.source.deepSearchReply = QJsonDocument::fromJson(R"({"code":0,"lyrics":"[00:01.00]old song"})").object();
        p.page.triggerAiDeepSearch();
        p.play(QStringLiteral("Next"), 0);
        p.clock.advance(100);
        p.clock.advance(100);
        QVERIFY(!p.page.lines().contains("old song"));
    }

    // The fields sent: the library track's album and duration first; a track
    // with neither title nor path sends nothing.
    void deepSearchFields() {
        Page p;
        p.setArtistlessLibraryTrack(545'001);
        const auto query = LyricsPageController::deepSearchQueryOf(p.music);
        QVERIFY(query);
        QCOMPARE(query->album, QString("Kind of Blue"));
        QCOMPARE(query->durationSec.value_or(0), 546);
        QCOMPARE(query->artist, QString("未知艺术家"));
        QCOMPARE(query->musicPath, QString("/music/So What.flac"));

        Page empty;
        QSignalSpy failed(&empty.page, &LyricsPageController::deepSearchFailed);
        empty.page.triggerAiDeepSearch();
        QCOMPARE(failed.size(), 1);
        QVERIFY(empty.source.deepSearches.isEmpty());
        QVERIFY(!empty.page.loading());
    }
};

QTEST_MAIN(TestLyricsPageController)
#include "tst_lyrics_page_controller.moc"
