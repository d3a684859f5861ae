#include "app_playback_hooks.h"
#include "fake_clock.h"
#include "fake_player_controls.h"
#include "fake_streaming_playback_service.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "presentation/screens/music/queue/play_queue_sheet_controller.h"
#include <QCoroSignal>
#include <QSignalSpy>
#include <QTest>
#include <deque>

namespace {
// A device queue in memory. With `hold` set, page answers wait until the test
// releases them, in the order they were asked.
class MemoryQueueSource : public PlayQueueSource {
    Q_OBJECT
public:
    QList<CurrentPlaylistItem> queue;
    int currentIndex = -1;
    bool hold = false;
    bool removable = true, clearable = true;
    Outcome<> removeAnswer, clearAnswer;
    QList<int> pagesAsked;
    int removes = 0, clears = 0;
    std::optional<FolderContinuationPreviewResponse> previewAnswer;
    bool holdPreview = false;

    static CurrentPlaylistItem song(int n) {
        CurrentPlaylistItem e;
        e.id = n + 1;
        e.musicPath = QStringLiteral("/music/folder/%1.flac").arg(n + 1, 4, 10, QLatin1Char('0'));
        e.title = QStringLiteral("Song %1").arg(n + 1);
        e.artist = QStringLiteral("Artist");
        e.playOrder = n + 1;
        return e;
    }
    void fill(int count) {
        queue.clear();
        for (int i = 0; i < count; ++i) queue << song(i);
    }
    // An entry the player holds for a streaming app, beside its own files.
    static CurrentPlaylistItem streamed(int n) {
        CurrentPlaylistItem e = song(n);
        e.musicPath = QStringLiteral("external_com.vessany.kugouhifi:%1").arg(n + 1);
        return e;
    }
    // "local": five files; "mixed": the same with a streaming app's entry in the middle;
    // "local, streaming on page 2": 500 files, then the app's entry as the 501st.
    void fillAs(const QString& kind) {
        fill(kind == u"local, streaming on page 2" ? 501 : 5);
        if (kind == u"mixed") queue[2] = streamed(2);
        if (kind == u"local, streaming on page 2") queue[500] = streamed(500);
    }
    void release() { emit released(); }

    QCoro::Task<CurrentPlaylistResponse> fetchPage(int page, int pageSize) override {
        pagesAsked << page;
        if (hold) co_await qCoro(this, &MemoryQueueSource::released);
        CurrentPlaylistResponse r;
        r.code = 1;
        r.total = queue.size();
        r.data = queue.mid(page * pageSize, pageSize);
        if (currentIndex >= 0) r.currentIndex = currentIndex;
        co_return r;
    }
    QCoro::Task<Outcome<>> removeItem(CurrentPlaylistItem item) override {
        ++removes;
        if (removeAnswer) queue.removeIf([&](const CurrentPlaylistItem& e) { return e.id == item.id; });
        co_return removeAnswer;
    }
    QCoro::Task<Outcome<>> clear(std::optional<CurrentPlaylistItem>, int) override {
        ++clears;
        if (clearAnswer) queue.clear();
        co_return clearAnswer;
    }
    QCoro::Task<FolderContinuationPreviewResponse> continuationPreview() override {
        if (holdPreview) co_await qCoro(this, &MemoryQueueSource::previewReleased);
        co_return previewAnswer.value_or(FolderContinuationPreviewResponse{});
    }
    bool isMixedSkipQueue() const override { return false; }
    bool supportsRemove() const override { return removable; }
    bool supportsClear() const override { return clearable; }
    std::optional<FolderContinuationPreviewRequestContext::Endpoint> endpoint() const override {
        return FolderContinuationPreviewRequestContext::Endpoint{"http", "127.0.0.1", 8080, QString("SN")};
    }
    StreamingQueuePlayer& streamingPlayer(const QString& package) const override { return streaming.queuePlayer(package); }
    // No service registered: every streaming entry answers "not available".
    StreamingServiceRegistry streaming;
signals:
    void released();
    void previewReleased();
};

struct Stage {
    FakeClock fakeClock;
    AppPlaybackHooks appHooks;  // the app's services, which tell their queue entries apart
    MusicProvider music{fakeClock};
    MemoryQueueSource source;
    FakeCurrentPlayerLink link;
    FakePlayerTransportCommands commands;
    PlayQueueSheetController sheet{fakeClock};
    QStringList played;

    Stage() {
        music.setPlaybackHooks(appHooks.set);
        sheet.setSource(&source);
        sheet.setMusic(&music);
        sheet.setCommands(&commands);
        sheet.setLink(&link);
        commands.play = [this](QString, QString path, int, PlayMusicOptions) -> QCoro::Task<bool> {
            played << path;
            co_return true;
        };
        playLocal(MemoryQueueSource::song(1).musicPath);
    }
    void playLocal(const QString& path) {
        MusicModel track;
        track.path = path;
        track.title = QStringLiteral("x");
        music.setCurrentPlayingMusic(track);
    }
    // Lets the coroutines that already have their answers finish.
    static void settle() { QCoreApplication::processEvents(); }
    QStringList labels() const {
        QStringList out;
        for (int i = 0; i < sheet.model()->rowCount(); ++i) out << sheet.model()->rowAt(i).value("label").toString();
        return out;
    }
};
}  // namespace

class TestPlayQueueSheetController : public QObject {
    Q_OBJECT
private slots:
    // An answer asked for before a reopening, a clear or a refresh never reaches the list.
    void olderAnswersAreDropped_data() {
        QTest::addColumn<QString>("overtaken");
        QTest::newRow("reopened") << "reopen";
        QTest::newRow("cleared") << "clear";
    }
    void olderAnswersAreDropped() {
        QFETCH(QString, overtaken);
        Stage s;
        if (overtaken == u"reopen") {
            s.source.fill(3);
            QVERIFY(s.sheet.openSheet());
            QCOMPARE(s.sheet.window().size(), 3);
            s.source.hold = true;
            s.source.fill(700);
            s.sheet.refresh();  // the device's long queue is on its way…
            QCOMPARE(s.source.pagesAsked, (QList<int>{0, 0}));
            s.sheet.closeSheet();
            s.source.hold = false;
            s.source.fill(2);
            QVERIFY(s.sheet.openSheet());
            QCOMPARE(s.sheet.window().size(), 2);
        } else {
            s.source.fill(700);
            QVERIFY(s.sheet.openSheet());
            QVERIFY(s.sheet.clearEnabled());
            s.fakeClock.advance(1000);
            s.source.hold = true;
            s.sheet.scrolled(25'900, 26'000 - 480, 10, true);  // a page starts behind the confirmation
            QCOMPARE(s.source.pagesAsked, (QList<int>{0, 1}));
            QVERIFY(!s.sheet.clearEnabled());
            s.sheet.clearQueue();
            QCOMPARE(s.source.clears, 1);
            QVERIFY(s.sheet.showEmptyHint());
        }
        s.source.release();  // …and arrives late
        Stage::settle();
        if (overtaken == u"reopen") {
            QCOMPARE(s.labels(), (QStringList{"01", "02"}));
        } else {
            QCOMPARE(s.sheet.window().size(), 0);
            QVERIFY(s.sheet.showEmptyHint());
        }
    }

    // Total 501: one page first; a drag near the end loads the second, but
    // only after the sheet has armed its paging and 650 ms after the last page.
    void pagesForwardOnADragNearTheEnd() {
        Stage s;
        s.source.fill(501);
        QVERIFY(s.sheet.openSheet());
        QCOMPARE(s.sheet.window().size(), 500);
        QVERIFY(s.sheet.hasMore());
        const double end = 500 * 52 - 480;
        s.sheet.scrolled(end - 100, end, 50, true);
        QCOMPARE(s.source.pagesAsked, QList<int>{0});  // not armed yet
        s.fakeClock.advance(PlayQueueSheetController::kPagingArmMs);
        s.sheet.scrolled(end - 100, end, 50, true);
        QCOMPARE(s.source.pagesAsked, QList<int>{0});  // armed, but the first page is too fresh
        s.fakeClock.advance(PlayQueueSheetController::kPageSettleMs - PlayQueueSheetController::kPagingArmMs + 1);
        s.sheet.scrolled(end - 100, end, 50, false);
        QCOMPARE(s.source.pagesAsked, QList<int>{0});  // no drag
        s.sheet.scrolled(end - 400, end, 50, true);
        QCOMPARE(s.source.pagesAsked, QList<int>{0});  // not near the end
        s.sheet.scrolled(end - 100, end, 50, true);
        QCOMPARE(s.source.pagesAsked, (QList<int>{0, 1}));
        QCOMPARE(s.sheet.window().size(), 501);
        QCOMPARE(s.labels().last(), QString("501"));
        QVERIFY(!s.sheet.hasMore());
        s.sheet.scrolled(end, end + 52, 50, true);
        QCOMPARE(s.source.pagesAsked.size(), 2);
    }

    // A scroll near the end right after a page was applied waits 650 ms.
    void aFreshPageSettlesFirst() {
        Stage s;
        s.source.fill(1600);
        QVERIFY(s.sheet.openSheet());
        s.fakeClock.advance(PlayQueueSheetController::kPageSettleMs + 1);
        s.sheet.scrolled(25'900, 26'000, 10, true);
        QCOMPARE(s.source.pagesAsked, (QList<int>{0, 1}));
        s.sheet.scrolled(51'900, 52'000, 10, true);
        QCOMPARE(s.source.pagesAsked, (QList<int>{0, 1}));
        s.fakeClock.advance(PlayQueueSheetController::kPageSettleMs + 1);
        s.sheet.scrolled(51'900, 52'000, 10, true);
        QCOMPARE(s.source.pagesAsked, (QList<int>{0, 1, 2}));
    }

    // The playing entry on page 3 while the window holds page 0: locate
    // replaces the window with page 3 and scrolls to the entry.
    void locatesTheCurrentEntryOnAnotherPage() {
        Stage s;
        s.source.fill(2000);
        s.source.currentIndex = 1600;
        s.playLocal(MemoryQueueSource::song(1600).musicPath);
        QVERIFY(s.sheet.openSheet());
        QCOMPARE(s.sheet.window().start(), 0);
        QCOMPARE(s.sheet.currentKey(), QString());
        QSignalSpy scrolls(&s.sheet, &PlayQueueSheetController::scrollToRow);
        s.sheet.locateCurrent();
        QCOMPARE(s.source.pagesAsked.last(), 3);
        QCOMPARE(s.sheet.window().start(), 1500);
        QCOMPARE(s.labels().first(), QString("1501"));
        QCOMPARE(scrolls.size(), 1);
        QCOMPARE(scrolls.first().first().toInt(), 100);
        QCOMPARE(s.sheet.currentKey(), PlayQueueWindow::stableKey(s.sheet.window().playbackHooks(), MemoryQueueSource::song(1600)));
        // Found in the window now: no fetch, only the scroll.
        s.sheet.locateCurrent();
        QCOMPARE(s.source.pagesAsked.size(), 2);
        QCOMPARE(scrolls.size(), 2);
        // Scrolling up from there brings page 2 in front.
        s.fakeClock.advance(1000);
        s.sheet.scrolled(100, 50'000, -20, true);
        QCOMPARE(s.source.pagesAsked.last(), 2);
        QCOMPARE(s.sheet.window().start(), 1000);
        QCOMPARE(s.sheet.window().size(), 1000);
    }

    void locateWithNothingToFind() {
        Stage s;
        s.source.fill(0);
        QVERIFY(s.sheet.openSheet());
        QSignalSpy said(&s.sheet, &PlayQueueSheetController::feedback);
        s.sheet.locateCurrent();
        QCOMPARE(said.size(), 1);
        QCOMPARE(said.first().at(3).toString(), QString("当前歌曲不在播放列表中"));
        QVERIFY(s.sheet.showEmptyHint());
    }

    // Removing: done on the device's word; a refusal reads the queue again.
    void removesOnlyWhatTheDeviceRemoved() {
        Stage s;
        s.source.fill(5);
        QVERIFY(s.sheet.openSheet());
        QVERIFY(s.sheet.canRemove());
        s.source.removeAnswer = Failure{OutcomeKind::Refused, "no"};
        QSignalSpy said(&s.sheet, &PlayQueueSheetController::feedback);
        s.sheet.removeRow(2);
        QCOMPARE(s.source.removes, 1);
        QCOMPARE(s.source.pagesAsked, (QList<int>{0, 0}));  // read again
        QCOMPARE(s.sheet.window().size(), 5);
        QVERIFY(s.sheet.removingKeys().isEmpty());
        QCOMPARE(said.first().at(1).toString(), QString("removeFailed"));
        s.source.removeAnswer = {};
        s.sheet.removeRow(2);
        QCOMPARE(s.sheet.window().size(), 4);
        QCOMPARE(s.sheet.totalCount(), 4);
        QCOMPARE(s.labels(), (QStringList{"01", "02", "03", "04"}));
        QCOMPARE(said.last().at(1).toString(), QString("removedFromPlayQueue"));
    }

    void clearsTheQueue() {
        Stage s;
        s.source.fill(5);
        QVERIFY(s.sheet.openSheet());
        QVERIFY(s.sheet.clearEnabled());
        s.source.clearAnswer = Failure{OutcomeKind::Refused, "no"};
        s.sheet.clearQueue();
        QCOMPARE(s.sheet.window().size(), 5);
        QVERIFY(s.music.hasCurrentMusic());
        s.source.clearAnswer = {};
        s.sheet.clearQueue();
        QCOMPARE(s.source.clears, 2);
        QVERIFY(s.sheet.showEmptyHint());
        QVERIFY(!s.music.hasCurrentMusic());
    }

    // Remove on each row and Clear are offered only while the loaded entries come from one source;
    // the answer follows every change of what is loaded, whichever way it came.
    void mixedSourcesHideRemoveAndClear_data() {
        QTest::addColumn<QString>("opened");  // the queue the sheet opens on
        QTest::addColumn<bool>("offeredFirst");
        QTest::addColumn<QString>("then");    // what changes what is loaded
        QTest::addColumn<QString>("reread");  // the device's queue at a re-read
        QTest::addColumn<bool>("offeredAfter");
        QTest::newRow("local only") << "local" << true << "nothing" << "" << true;
        QTest::newRow("a re-read brings a streaming entry") << "local" << true << "re-read" << "mixed" << false;
        QTest::newRow("the next page brings a streaming entry") << "local, streaming on page 2" << true << "next page" << "" << false;
        QTest::newRow("a re-read leaves local entries only") << "mixed" << false << "re-read" << "local" << true;
        QTest::newRow("cleared, then a mixed queue is read") << "local" << true << "clear, re-read" << "mixed" << false;
    }
    void mixedSourcesHideRemoveAndClear() {
        QFETCH(QString, opened);
        QFETCH(bool, offeredFirst);
        QFETCH(QString, then);
        QFETCH(QString, reread);
        QFETCH(bool, offeredAfter);
        Stage s;
        // What the sheet binds each row's Remove and the Clear button to.
        const auto shown = [&] { return QList<bool>{s.sheet.canRemove(), s.sheet.canClear()}; };
        const auto both = [](bool offered) { return QList<bool>(2, offered); };
        s.source.fillAs(opened);
        QVERIFY(s.sheet.openSheet());
        QCOMPARE(s.sheet.window().size(), opened == u"local, streaming on page 2" ? 500 : 5);
        QCOMPARE(shown(), both(offeredFirst));
        if (then.startsWith(u"clear")) {
            s.sheet.clearQueue();
            QCOMPARE(s.source.clears, 1);
            QVERIFY(s.sheet.showEmptyHint());
            s.playLocal(MemoryQueueSource::song(0).musicPath);  // the user fills the queue again and plays it
        }
        if (then.endsWith(u"re-read")) {
            s.source.fillAs(reread);
            s.source.hold = true;
            s.sheet.refresh();
            // Until the answer comes nothing is listed, so nothing mixes.
            QVERIFY(s.sheet.showSpinner());
            QCOMPARE(shown(), both(true));
            QVERIFY(!s.sheet.clearEnabled());
            s.source.hold = false;
            s.source.release();
            Stage::settle();
            QCOMPARE(s.sheet.window().size(), 5);
        } else if (then == u"next page") {
            s.fakeClock.advance(1000);
            const double end = 500 * 52 - 480;
            s.sheet.scrolled(end - 100, end, 50, true);
            QCOMPARE(s.source.pagesAsked, (QList<int>{0, 1}));
            QCOMPARE(s.sheet.window().size(), 501);
        }
        QCOMPARE(shown(), both(offeredAfter));
        if (!offeredAfter) {
            // Hidden also means the player is never asked.
            const int clears = s.source.clears;
            s.sheet.removeRow(0);
            s.sheet.clearQueue();
            Stage::settle();
            QCOMPARE(s.source.removes, 0);
            QCOMPARE(s.source.clears, clears);
            QCOMPARE(s.sheet.window().size(), then == u"next page" ? 501 : 5);
        }
    }

    // A local entry plays with the plain command and becomes the current track;
    // a streaming app's entry goes to its own player, which is not there yet.
    void playsAnEntry() {
        Stage s;
        s.source.fill(3);
        auto kugou = MemoryQueueSource::song(9);
        kugou.musicPath = "external_com.vessany.kugouhifi:123";
        s.source.queue << kugou;
        QVERIFY(s.sheet.openSheet());
        s.sheet.playRow(2);
        QCOMPARE(s.played, QStringList{MemoryQueueSource::song(2).musicPath});
        QCOMPARE(s.music.state().track.currentMusic->path, MemoryQueueSource::song(2).musicPath);
        QCOMPARE(s.sheet.currentKey(), PlayQueueWindow::stableKey(s.sheet.window().playbackHooks(), MemoryQueueSource::song(2)));
        s.sheet.playRow(3);
        QCOMPARE(s.played.size(), 1);
        QCOMPARE(s.music.state().track.currentMusic->path, MemoryQueueSource::song(2).musicPath);
        s.link.ready = false;
        QSignalSpy said(&s.sheet, &PlayQueueSheetController::feedback);
        s.sheet.playRow(0);
        QCOMPARE(said.first().at(1).toString(), QString("deviceNotConnectedError"));
    }

    // A registered service plays its app's entry with the loaded window; the sheet
    // then shows playback but leaves the current track to the app's own report.
    // A refusal changes nothing on the player, so the sheet says why.
    void playsAStreamingEntryThroughItsService() {
        Stage s;
        s.source.fill(3);
        auto streamed = MemoryQueueSource::song(9);
        streamed.musicPath = "external_com.vessany.kugouhifi:123";
        s.source.queue << streamed;
        auto owned = std::make_unique<FakeStreamingPlaybackService>("com.vessany.kugouhifi", "kugou");
        FakeStreamingPlaybackService& service = *owned;
        QVERIFY(s.source.streaming.add(std::move(owned)));
        QVERIFY(s.sheet.openSheet());
        s.music.setPlayingState(false);
        service.playAnswer = Failure{OutcomeKind::Refused, QStringLiteral("busy")};
        QSignalSpy said(&s.sheet, &PlayQueueSheetController::feedback);
        s.sheet.playRow(3);
        QCOMPARE(service.plays.size(), 1);
        QVERIFY(!s.music.isPlaying());
        QCOMPARE(said.size(), 1);
        QCOMPARE(said.first().at(0).value<PlayQueueSheetController::Feedback>(), PlayQueueSheetController::Feedback::errorSnackBar);
        QCOMPARE(said.first().at(3).toString(), QString("busy"));
        service.playAnswer = {};
        s.sheet.playRow(3);
        QCOMPARE(service.log, (QStringList{"play external_com.vessany.kugouhifi:123 @3", "play external_com.vessany.kugouhifi:123 @3"}));
        QCOMPARE(service.plays.last().windowSize, 4);
        QVERIFY(s.played.isEmpty());
        QVERIFY(s.music.isPlaying());
        QCOMPARE(s.music.state().track.currentMusic->path, MemoryQueueSource::song(1).musicPath);
        QCOMPARE(said.last().at(1).toString(), QString("playingMusic"));
    }

    // Which service owns a queue entry: the service its song path names, even
    // when the entry's platform field names the player's own local player.
    void aServiceEntryNamedByItsPathPlaysInThatService() {
        Stage s;
        s.source.fill(2);
        auto streamed = MemoryQueueSource::song(7);
        streamed.musicPath = "external_com.vessany.kugouhifi:555";
        streamed.sourcePlatform = "com.vessany.vsnplayer";
        s.source.queue << streamed;
        auto owned = std::make_unique<FakeStreamingPlaybackService>("com.vessany.kugouhifi", "kugou");
        FakeStreamingPlaybackService& service = *owned;
        QVERIFY(s.source.streaming.add(std::move(owned)));
        QVERIFY(s.sheet.openSheet());
        s.sheet.playRow(2);
        QCOMPARE(service.plays.size(), 1);
        QVERIFY(s.played.isEmpty());
    }

    // The preview is kept only for the track it was asked about.
    void dropsAPreviewForAnotherTrack() {
        Stage s;
        s.source.fill(3);
        s.playLocal("/music/folder/0002.flac");
        FolderContinuationPreviewResponse preview;
        preview.code = 1;
        preview.data.version = 1;
        preview.data.status = "ok";
        preview.data.contextKey = "folder-ctx";
        preview.data.currentPath = "/music/folder/0002.flac";
        preview.data.folderPath = "/music/next";
        preview.data.files = QStringList{"a.flac", "b.flac"};
        preview.data.totalCount = 2;
        s.source.previewAnswer = preview;
        s.source.holdPreview = true;
        QVERIFY(s.sheet.openSheet());
        s.playLocal("/music/folder/0003.flac");  // the user skipped while the device worked it out
        emit s.source.previewReleased();
        Stage::settle();
        QVERIFY(!s.sheet.showPreview());
        s.source.previewAnswer->data.currentPath = "/music/folder/0003.flac";
        s.sheet.refresh();  // a pull asks again for the same track
        emit s.source.previewReleased();
        Stage::settle();
        QVERIFY(s.sheet.showPreview());
        QCOMPARE(s.sheet.preview().value("folder").toString(), QString("/music/next"));
    }
};

QTEST_MAIN(TestPlayQueueSheetController)
#include "tst_play_queue_sheet_controller.moc"
