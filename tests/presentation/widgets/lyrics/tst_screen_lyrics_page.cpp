#include "lyrics_page_stage.h"
#include "fake_clock.h"
#include "presentation/widgets/app_clock.h"
#include "presentation/widgets/lyrics/lyric_focus_transition.h"
#include "presentation/widgets/lyrics/lyrics_text_layout.h"
#include "presentation/widgets/motion_preference.h"
#include "quick_items.h"
#include "screen_capture.h"
#include "thread_cpu_time.h"
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <atomic>
#include <sys/resource.h>
#include <optional>

// The lyrics page following playback: the lines in step with it, a dragged
// line's seek, the focus moving on, back, and the landscape preview.
class TestScreenLyricsPage : public LyricsPageCases {
    Q_OBJECT

private slots:
    // The lyrics of a CUE track: what is asked, the lines in step with
    // playback, a drag previewing a line and its seek.
    void lyricsFollowAndSeek_data() { QmlScreenStage::addWindowSizes(); }
    void lyricsFollowAndSeek() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY(s.open(size, "Blue in Green", 21'000));
        s.player.fake.clearLog();  // the landscape player's own preview asked already
        click(s.window, s.item("player-lyrics-button"));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.lyrics->lyricRequests().size() == 1, 10'000);
        const RecordedRequest asked = s.player.lyrics->lyricRequests().first();
        QCOMPARE(asked.queryValue("duration_sec"), QString("181"));
        QCOMPARE(asked.queryValue("track_id"), QString("3"));
        QCOMPARE(asked.queryValue("cue_track_id"), QString("3"));
        QVERIFY2(asked.rawTarget.contains("Kind%20of%20Blue.cue%23track%3D3"), asked.rawTarget.constData());

        LyricsPageController* page = s.controller();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->hasLines(), 10'000);
        QCOMPARE(page->currentIndex(), 2);
        QTRY_VERIFY(s.item("lyrics-line-2") && s.item("lyrics-line-2")->property("focused").toBool());
        // The current line's top sits at the focus anchor.
        QQuickItem* viewport = s.item("lyrics-text-viewport");
        QTRY_COMPARE_WITH_TIMEOUT(qRound(s.item("lyrics-line-2")->mapToItem(viewport, QPointF(0, 0)).y()),
                                  qRound(viewport->height() * 153 / 541), 3000);
        QVERIFY(!ScreenCapture::save(s.window, "lyrics_following_" + suffix, 500).isEmpty());

        // A drag up previews a later line; its play button seeks there.
        const QPoint released = s.pressAndPushListUp();
        QTRY_VERIFY(page->previewShown());
        QVERIFY(!ScreenCapture::save(s.window, "lyrics_preview_drag_" + suffix, 450).isEmpty());
        QTest::mouseRelease(s.window, Qt::LeftButton, {}, released);
        QTRY_COMPARE(page->interactionState(), LyricsPageController::InteractionState::previewHold);
        const int previewed = page->previewIndex();
        QVERIFY(previewed > 2);
        QTRY_VERIFY(s.item("lyrics_preview_seek_button"));
        s.player.fake.clearLog();
        click(s.window, s.item("lyrics_preview_seek_button"));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.commandActions().contains("music_progress"), 5000);
        const RecordedRequest seek = s.player.fake.requests("/music/command").last();
        QCOMPARE(seek.queryValue("song_progress"),
                 QString::number(qRound(double(kLines[previewed].first) / 180'001 * 100)));
        QTRY_VERIFY_WITH_TIMEOUT(page->following(), 5000);
        QCOMPARE(page->currentIndex(), previewed);

        // A tap on the lyrics closes them.
        click(s.window, viewport);
        QTRY_VERIFY(!s.item("lyrics-page"));
    }

    // Back from the lyrics is one step: the cover view, then the page closes.
    void escapeLeavesTheLyricsFirst() {
        Stage s;
        QVERIFY(s.open(QSize(420, 860), "Blue in Green", 21'000));
        QVERIFY(s.openLyrics());
        QVERIFY(s.music->property("showLyrics").toBool());
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY(!s.music->property("showLyrics").toBool());
        QTRY_VERIFY(s.item("player-lyrics-button"));
        QVERIFY(findVisible(s.window->contentItem(), "music-screen"));
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!findVisible(s.window->contentItem(), "music-screen"), 10'000);
    }

    // A refused seek: the failure text, and the current line again 5 s later
    // (on the test's clock).
    void refusedSeekReturns() {
        FakeClock fakeClock;  // outlives the lyrics page, which runs on it
        Stage s;
        QVERIFY(s.open(QSize(420, 860), "Blue in Green", 21'000, false));
        s.player.refuseSeek = true;
        std::optional<AppClock> served(std::in_place, fakeClock);
        click(s.window, s.item("player-lyrics-button"));
        LyricsPageController* page = s.controller();
        QVERIFY(page);
        served.reset();
        QTRY_VERIFY_WITH_TIMEOUT(page->hasLines(), 10'000);
        QVERIFY(s.dragToPreviewHold(page));
        QSignalSpy failed(page, &LyricsPageController::seekFailed);
        QTRY_VERIFY(s.item("lyrics_preview_seek_button"));
        click(s.window, s.item("lyrics_preview_seek_button"));
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 5000);
        QVERIFY(s.player.commandActions().contains("music_progress"));
        QVERIFY(page->previewShown());
        // The refused line never became the playing one.
        QCOMPARE(page->currentIndex(), 2);
        QCOMPARE(s.screen->app().musicProvider().currentPositionMs(), 21'000);
        fakeClock.advance(5'000);
        QVERIFY(page->following());
        QCOMPARE(page->previewIndex(), -1);
        QCOMPARE(page->currentIndex(), 2);
        QCOMPARE(page->focusedIndex(), 2);
    }

    // A new current line takes the emphasis over a 320 ms transition, both
    // layers of the two lines drawn in between; with reduced motion the
    // transition has no length and the new line is in place at once.
    void focusTransitionAndReducedMotion_data() { QmlScreenStage::addWindowSizes(); }
    void focusTransitionAndReducedMotion() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        struct FullMotionAfter {
            ~FullMotionAfter() { MotionPreference::instance().setReducedMotion(false); }
        } restore;
        Stage s;
        QVERIFY(s.open(size, "Blue in Green", 21'000));
        LyricsPageController* page = s.openLyrics();
        QVERIFY(page);
        QObject* pageItem = s.item("lyrics-page");
        auto* transition = pageItem->findChild<LyricFocusTransition*>("lyrics-focus-transition");
        QObject* animation = pageItem->findChild<QObject*>("lyrics-focus-animation");
        QVERIFY(transition && animation);
        QQuickItem* viewport = s.item("lyrics-text-viewport");
        const int anchor = qRound(viewport->height() * 153 / 541);
        const auto lineTop = [&](int i) {
            QQuickItem* line = s.item(QString("lyrics-line-%1").arg(i));
            return line ? qRound(line->mapToItem(viewport, QPointF(0, 0)).y()) : -1;
        };
        QTRY_COMPARE_WITH_TIMEOUT(lineTop(2), anchor, 10'000);
        QCOMPARE(animation->property("duration").toInt(), 320);
        QSignalSpy restarts(transition, &LyricFocusTransition::restartRequested);

        // Full motion: the animation runs; held half way, both lines show
        // their two layers at half strength.
        MusicProvider& music = s.screen->app().musicProvider();
        music.updateRealTimeProgress(31'500, 180'001, true, {}, {}, {}, {});
        QTRY_COMPARE_WITH_TIMEOUT(page->currentIndex(), 3, 10'000);
        QCOMPARE(restarts.size(), 1);
        QVERIFY(QMetaObject::invokeMethod(animation, "stop"));
        transition->setProgress(0.5);
        QTRY_VERIFY(s.item("lyrics-line-3") && s.item("lyrics-line-2"));
        QCOMPARE(s.item("lyrics-line-3")->opacity(), 0.5);
        QCOMPARE(s.item("lyrics-line-2")->opacity(), 0.5);
        QVERIFY(s.item("lyrics-line-3")->scale() < 1);
        QVERIFY(!ScreenCapture::save(s.window, "lyrics_focus_transition_" + suffix, 300).isEmpty());
        transition->setProgress(1);
        QTRY_COMPARE_WITH_TIMEOUT(lineTop(3), anchor, 10'000);
        QCOMPARE(s.item("lyrics-line-3")->property("focused").toBool(), true);
        QCOMPARE(s.item("lyrics-line-3")->scale(), 1.0);

        // Reduced motion: nothing to animate, the new line fully focused
        // and put in place after the frame.
        QCOMPARE(transition->motion(), &MotionPreference::instance());
        MotionPreference::instance().setReducedMotion(true);
        QCOMPARE(animation->property("duration").toInt(), 0);
        music.updateRealTimeProgress(45'500, 180'001, true, {}, {}, {}, {});
        QTRY_COMPARE_WITH_TIMEOUT(page->currentIndex(), 4, 10'000);
        QCOMPARE(restarts.size(), 1);
        QVERIFY(!transition->running());
        QCOMPARE(transition->weights(), (LyricEmphasisTween::Weights{{4, 1.0}}));
        QVERIFY(!animation->property("running").toBool());
        QTRY_COMPARE_WITH_TIMEOUT(lineTop(4), anchor, 10'000);
        QVERIFY(!ScreenCapture::save(s.window, "lyrics_focus_reduced_" + suffix, 300).isEmpty());
    }

    // The landscape player shows the lines around the current one beside
    // the cover, asked for once.
    void landscapePreview() {
        Stage s;
        QVERIFY(s.open(QSize(1180, 820), "Blue in Green", 21'000));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("player-landscape-lyrics-preview"), 10'000);
        QCOMPARE(s.item("landscape-lyric-previous")->property("text").toString(), QString("A quiet room at dawn"));
        QCOMPARE(s.item("landscape-lyric-current")->property("text").toString(), QString("The piano speaks softly"));
        QCOMPARE(s.item("landscape-lyric-next")->property("text").toString(), QString("Colours in the air"));
        QCOMPARE(s.player.lyrics->lyricRequests().size(), 1);
        QVERIFY(!ScreenCapture::save(s.window, "lyrics_landscape_preview_1180x820", 500).isEmpty());
    }

    // The lines beside the cover start where the page reads from, under the
    // song's title: at the right in Arabic, whatever the script of a line.
    void landscapeLinesStartAtTheReadingEdge_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("ar") << "ar";
    }
    void landscapeLinesStartAtTheReadingEdge() {
        QFETCH(QString, language);
        Stage s;
        QVERIFY(s.open(QSize(1180, 820), "Blue in Green", 21'000, true, language));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("player-landscape-lyrics-preview"), 10'000);
        QTRY_COMPARE(s.item("landscape-lyric-current")->property("text").toString(), QString("The piano speaks softly"));
        QVERIFY(QuickItems::waitAtRest(s.window));
        for (const char* name : {"landscape-lyric-previous", "landscape-lyric-current", "landscape-lyric-next"}) {
            QQuickItem* line = s.item(name);
            QVERIFY(line);
            const QRectF box = line->mapRectToScene(QRectF(0, 0, line->width(), line->height()));
            const QRectF letters = QuickItems::drawnTextBox(line);
            QVERIFY2(language == u"ar" ? qAbs(box.right() - letters.right()) <= 1 : qAbs(letters.left() - box.left()) <= 1,
                     qPrintable(QStringLiteral("%1 drawn at %2..%3 in %4..%5").arg(name).arg(letters.left()).arg(letters.right())
                                    .arg(box.left()).arg(box.right())));
        }
        QVERIFY(!ScreenCapture::save(s.window, "lyrics_landscape_preview_side_" + language, 0).isEmpty());
    }

    // A reply with a million-letter line among thousands of long ones: the
    // window never stops answering for as long as a second (a quit asked for
    // is seen within it) while the page takes the lines in, and it draws the
    // long line as a reader sees it, cut with an ellipsis, and the first lines.
    void aHostileReplyKeepsTheWindowAnswering() {
        QString lrc = "[00:00.00]" + QString(1'000'000, u'w') + "\n";
        for (int i = 1; i <= 5000; ++i)
            lrc += QStringLiteral("[%1:%2.00]%3\n").arg(i / 60).arg(i % 60, 2, 10, QChar('0')).arg(QString(400, u'x'));
        Stage s;
        QVERIFY(s.open(QSize(420, 860), "Blue in Green", 0, false));
        s.player.lyrics->setLyrics("Blue in Green", lrc);
        // The longest the GUI thread worked between two ticks of a 20 ms timer: the
        // time a quit signal, which comes through the event loop, waits at the most.
        qint64 lastTick = threadCpuNanoseconds();
        qint64 longestStallMs = 0;
        QTimer tick;
        tick.setInterval(20);
        connect(&tick, &QTimer::timeout, this, [&] {
            const qint64 now = threadCpuNanoseconds();
            longestStallMs = std::max(longestStallMs, (now - lastTick) / 1'000'000);
            lastTick = now;
        });
        tick.start();
        LyricsPageController* page = s.openLyrics();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(s.item("lyrics-line-0") && s.item("lyrics-line-0")->isVisible(), 10'000);
        // Frames are swapped on the render thread: the stall counts until one after the lines are in.
        std::atomic<int> frames{0};
        const auto counting = connect(s.window, &QQuickWindow::frameSwapped, this, [&frames] { ++frames; }, Qt::DirectConnection);
        s.window->update();
        QTRY_VERIFY_WITH_TIMEOUT(frames > 1, 10'000);
        disconnect(counting);
        tick.stop();
        QVERIFY2(longestStallMs < 1000, qPrintable(QString::number(longestStallMs)));
        QCOMPARE(s.item("lyrics-line-0")->property("text").toString(), QString(LyricModel::kMaxLineUnits - 1, u'w') + QChar(0x2026));
        QCOMPARE(page->lines().size(), LyricModel::kMaxLines);
        QVERIFY(!ScreenCapture::save(s.window, "lyrics_long_line_420x860", 300).isEmpty());
    }

#ifdef VSN_BENCHMARKS
    // Cost of following lyrics, only when asked: real seconds are a benchmark, not a test.
    // VSN_BENCHMARK=<seconds>: the landscape now-playing page fed 100 ms progress ticks
    // for that long, first without lyrics, then following a 400-line lyric; then the
    // measuring of 2,000 lines against 20.
    void followBenchmark() {
        if (!qEnvironmentVariableIsSet("VSN_BENCHMARK")) QSKIP("set VSN_BENCHMARK=<seconds> to measure");
        const int seconds = std::max(1, qEnvironmentVariableIntValue("VSN_BENCHMARK"));
        QList<QPair<qint64, QString>> many;
        for (int i = 0; i < 400; ++i) many << qMakePair(qint64(i) * 900, QString("Line %1 of a long song that goes on").arg(i));
        Stage s;
        QVERIFY(s.open(QSize(1180, 820), "Long Song", 0));
        s.player.lyrics->setLyrics("Long Song", FakeLyricRoutes::lrc(many));
        MusicProvider& music = s.screen->app().musicProvider();
        struct Slice {
            double cpuMs;
            int frames;
        };
        qint64 position = 0;
        const auto run = [&] {
            // Frames are swapped on the render thread: counted there, into a count that outlives this slice.
            auto frames = std::make_shared<std::atomic<int>>(0);
            const auto connection = connect(
                s.window, &QQuickWindow::frameSwapped, this, [frames] { ++*frames; }, Qt::DirectConnection);
            QTimer tick;
            tick.setInterval(100);
            connect(&tick, &QTimer::timeout, this, [&] {
                position += 100;
                music.updateRealTimeProgress(position, 400'000, true, {}, {}, {}, {});
            });
            rusage before{}, after{};
            getrusage(RUSAGE_SELF, &before);
            tick.start();
            QTest::qWait(seconds * 1000);
            tick.stop();
            getrusage(RUSAGE_SELF, &after);
            disconnect(connection);
            const auto ms = [](const rusage& r) {
                return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000.0 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1000.0;
            };
            return Slice{ms(after) - ms(before), frames->load()};
        };
        const Slice plain = run();
        click(s.window, s.item("player-lyrics-button"));
        QTRY_VERIFY_WITH_TIMEOUT(s.controller() && s.controller()->hasLines(), 15'000);
        const qsizetype asked = s.player.lyrics->lyricRequests().size();
        const Slice following = run();
        const qsizetype askedAgain = s.player.lyrics->lyricRequests().size() - asked;

        const auto layoutMs = [](int lines) {
            QStringList text;
            for (int i = 0; i < lines; ++i) text << QString("Line %1 of a long song that goes on and wraps once").arg(i);
            QElapsedTimer timer;
            timer.start();
            const LyricsTextLayout layout({}, text, QString(), 340, 541);
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            return layout.lines().size() == lines ? ms : -1.0;
        };
        const double small = layoutMs(20), large = layoutMs(2000);
        const auto perFrame = [](const Slice& x) { return x.cpuMs / std::max(1, x.frames); };
        qInfo().noquote() << QStringLiteral(
                                 "[Benchmark] %1 s each. Page without lyrics: %2 ms CPU, %3 frames (%4 ms CPU per frame); "
                                 "following 400 lines: %5 ms CPU, %6 frames (%7 ms CPU per frame); ratio CPU %8x, per frame %9x; "
                                 "lyric requests after the first: %10")
                                 .arg(seconds)
                                 .arg(plain.cpuMs, 0, 'f', 0).arg(plain.frames).arg(perFrame(plain), 0, 'f', 2)
                                 .arg(following.cpuMs, 0, 'f', 0).arg(following.frames).arg(perFrame(following), 0, 'f', 2)
                                 .arg(following.cpuMs / std::max(1.0, plain.cpuMs), 0, 'f', 2)
                                 .arg(perFrame(following) / std::max(0.001, perFrame(plain)), 0, 'f', 2)
                                 .arg(askedAgain);
        qInfo().noquote() << QStringLiteral("[Benchmark] Layout: 20 lines %1 ms (%2 ms per line), 2,000 lines %3 ms (%4 ms per line)")
                                 .arg(small, 0, 'f', 2).arg(small / 20, 0, 'f', 4).arg(large, 0, 'f', 2).arg(large / 2000, 0, 'f', 4);
        QCOMPARE(askedAgain, 0);
    }
#endif
};

QTEST_MAIN(TestScreenLyricsPage)
#include "tst_screen_lyrics_page.moc"
