/*
 * Drives a FolderMusicListController against two fakes and judges it by the requests and calls
 * they log. ScriptedFolders answers page requests from a table of song counts and can fail them or
 * hold them back; ScriptedPlayer supplies the time and records playback. Stage wires the three
 * together, so a test first sets the fakes' public fields, then calls opened(), acts on the list
 * and waits with idle() before comparing logs. Settings are read when a request runs, so changing
 * one between two actions affects the later request.
 */
#include "presentation/screens/library/folder_music_list_controller.h"
#include "fake_clock.h"
#include <QCoroFuture>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// The folder song list over scripted services: which pages it asks for in
// each display (numbers and five pages in the background when flat and
// unsorted; tokens otherwise), one request at a time with overtaken ones
// never sent, the display switch and its double-tap guard, the walk through
// sub-folders, and the scope a tapped song plays in.
namespace {
using ScanPage = ApiResult<ScanMusicListResponse>;

// The folder is part of the path, so a logged play shows which folder's song was tapped as well as
// its index.
MusicModel folderSongAt(const QString& folder, int i) {
    MusicModel s;
    s.name = QStringLiteral("t%1.flac").arg(i);
    s.title = QStringLiteral("Track %1").arg(i);
    s.path = folder + QStringLiteral("/t%1.flac").arg(i);
    return s;
}

// Song pages, stored display settings and folder playback in one fake. The setters log into
// `stored` but leave `browse` and `sort` as they were, so a changed display seen in a test comes
// from the controller's own state.
class ScriptedFolders final : public ScanSourcesServices {
public:
    // The page's clock; nothing here waits on it.
    FakeClock ownClock;
    ScriptedFolders() : ScanSourcesServices(ownClock) {}
    bool browse = false;
    QString sort;
    // Songs under each folder; a folder's sub-folders by path.
    QHash<QString, int> songs{{"/usb/Music", 1100}, {"/usb/Music/Jazz", 3}};
    // Handed out with the first page of a folder-display request and at no other time. The second
    // entry has no path and serves the test of a sub-folder that cannot be opened.
    QHash<QString, QList<ScanChildFolder>> children{{"/usb/Music", {{"Jazz", "/usb/Music/Jazz", 3}, {"Empty", "", 0}}}};
    // Copied into the body of a reply that itself succeeds, so a refusing code can be tested apart
    // from a failed request.
    qint64 code = 1;
    QString failure;  // a failed request with the client's words
    // While true, each new request parks on its own gate in `held`. Setting it back to false does
    // not free those already parked; their promises must be finished.
    bool hold = false;
    QList<std::shared_ptr<QPromise<void>>> held;
    QList<FolderApi::ScanMusicListQuery> asked;
    QStringList plays;
    QStringList stored;

    // Answers by offset. By number, page 5 of size 200 starts at 1000, and with 1100 songs it
    // yields 1000 to 1099. By token, "200" starts at 200 and the next token is "400". A folder
    // missing from `songs` has a total of 0 and gives an empty page.
    QCoro::Task<ScanPage> folderSongs(FolderApi::ScanMusicListQuery q) override {
        // Logged before the gate, so a held request already counts as sent.
        asked << q;
        if (hold) {
            auto gate = std::make_shared<QPromise<void>>();
            gate->start();
            held << gate;
            co_await gate->future();
        }
        // Read after the gate, so a held request takes the failure set at the time it is let go.
        if (!failure.isEmpty()) co_return ScanPage::failure(ApiError{.kind = ApiError::Kind::Other, .message = failure});
        ScanMusicListResponse r;
        r.code = code;
        // The same rule the controller is expected to follow: folder display or a sort means
        // tokens, otherwise page numbers. A token that is not a number reads as 0, the start of
        // the list.
        const bool tokens = q.hierarchyMode || !q.sortType.isEmpty();
        const int start = tokens ? q.pageToken.toInt() : q.page * q.pageSize;
        const int total = songs.value(q.folderPath);
        for (int i = start; i < qMin(total, start + q.pageSize); ++i) r.data << folderSongAt(q.folderPath, i);
        // Set for token requests alone. With page numbers the reply gives no word on further
        // songs, so the controller has to work out the end from what it received.
        if (tokens && start + q.pageSize < total) {
            r.hasMore = true;
            r.nextPageToken = QString::number(start + q.pageSize);
        }
        if (q.hierarchyMode && start == 0) r.folders = children.value(q.folderPath);
        co_return ScanPage::success(r);
    }
    QCoro::Task<Outcome<>> playInFolder(MusicModel song, QString scope, QString root) override {
        plays << QStringLiteral("%1 %2 %3").arg(song.path, scope, root);
        co_return Outcome<>::success();
    }
    bool browseFolders() const override { return browse; }
    void setBrowseFolders(bool on) override { stored << QStringLiteral("browse %1").arg(on); }
    QString folderSort() const override { return sort; }
    void setFolderSort(const QString& key) override { stored << "sort " + key; }
};

class ScriptedPlayer final : public LibraryDetailServices {
public:
    // The page's clock; nothing here waits on it.
    FakeClock ownClock;
    ScriptedPlayer() : LibraryDetailServices(ownClock) {}
    // Milliseconds, moved by hand, so the double-tap guard is tested to the millisecond without
    // waiting.
    qint64 now = 1'000;
    QStringList played;
    QList<MusicModel> shown;
    bool isPrimaryControlAvailable() const override { return true; }
    qint64 nowMs() const override { return now; }
    QCoro::Task<Outcome<>> playSong(MusicModel song) override {
        played << song.path;
        co_return Outcome<>::success();
    }
    void showPlaying(const MusicModel& song) override { shown << song; }
};

// Turns each request into one line that can be compared whole, such as "/usb/Music p0 tree -
// [200]": folder, page number, display, sort or "-", and token in brackets. Both page and token
// are printed, so a request that mixes the two schemes shows up.
QStringList pagesAsked(const QList<FolderApi::ScanMusicListQuery>& asked) {
    QStringList out;
    for (const auto& q : asked)
        out << QStringLiteral("%1 p%2 %3 %4 [%5]")
                   .arg(q.folderPath)
                   .arg(q.page)
                   .arg(q.hierarchyMode ? "tree" : "flat", q.sortType.isEmpty() ? "-" : q.sortType, q.pageToken);
    return out;
}
}  // namespace

class TestFolderMusicList : public QObject {
    Q_OBJECT

    struct Stage {
        // The fakes are declared before the list because members are destroyed in reverse order:
        // the controller holds pointers to them and must go first.
        ScriptedFolders scan;
        ScriptedPlayer player;
        FolderMusicListController list;
        Stage() {
            list.setServices(&player);
            list.setScan(&scan);
            list.setFolderPath("/usb/Music");
            list.setFolderName("Music");
        }
        // True once neither the model nor the page is loading, false after three seconds. It
        // returns at once if nothing was started, so call it after the action that should send a
        // request.
        bool idle() {
            return QTest::qWaitFor([&] { return !list.model()->loading() && list.contentState() != FolderMusicListController::ContentState::Loading; }, 3000);
        }
        // True means the load has settled, not that it worked: an Error state passes too, which
        // the first-page failure test relies on.
        bool opened() {
            list.open();
            return idle();
        }
    };

private slots:
    // Opening loads pages 0 to 4, so the failure hits page 5 and the 1000 songs already there must
    // stay.
    void aFailedFurtherPageWaitsForItsRetry() {
        Stage s;
        QVERIFY(s.opened());
        s.scan.failure = QStringLiteral("HTTP 500");
        s.list.scrolledNearEnd();
        QVERIFY(s.idle());
        QVERIFY(s.list.loadMoreFailed());
        QCOMPARE(s.list.loadedCount(), 1000);
        const qsizetype asked = s.scan.asked.size();
        // Scrolling does not ask again while the failure stands; the footer's retry does.
        s.list.scrolledNearEnd();
        QCOMPARE(s.scan.asked.size(), asked);
        s.scan.failure.clear();
        s.list.retryMore();
        QVERIFY(s.idle());
        QVERIFY(!s.list.loadMoreFailed());
        // The retry repeats page 5 and does not skip to page 6; its 100 songs complete the 1100.
        QCOMPARE(pagesAsked(s.scan.asked).last(), QString("/usb/Music p5 flat - []"));
        QCOMPARE(s.list.loadedCount(), 1100);
    }

    void theJumpStripMapsItsHeightOntoTheList_data() {
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("offset");
        // Half way down the strip is half way through the range: 300 / 600 of 0 to 1000 gives 500.
        QTest::newRow("middle") << 300.0 << 600.0 << 0.0 << 1000.0 << 500.0;
        // A finger outside the strip is held to its nearest end. The range starts at -10 here, so
        // the result must be the minimum and not 0.
        QTest::newRow("above the strip") << -40.0 << 600.0 << -10.0 << 990.0 << -10.0;
        QTest::newRow("below the strip") << 900.0 << 600.0 << 0.0 << 1000.0 << 1000.0;
        // NaN means there is no place to jump to, either because the range is empty or because the
        // strip has no height to divide by.
        QTest::newRow("nothing to scroll") << 300.0 << 600.0 << 0.0 << 0.0 << qQNaN();
        QTest::newRow("no strip") << 0.0 << 0.0 << 0.0 << 1000.0 << qQNaN();
    }
    void theJumpStripMapsItsHeightOntoTheList() {
        QFETCH(double, y);
        QFETCH(double, height);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, offset);
        const double got = FolderMusicListController::jumpOffset(y, height, min, max);
        if (qIsNaN(offset)) QVERIFY(qIsNaN(got));
        else QCOMPARE(got, offset);
    }

    // Of 1100 songs at 200 a page, five pages bring 1000, and the sixth is asked for when the view
    // nears its end.
    void flatUnsortedReadsFivePagesByNumberThenWaitsForTheEnd() {
        Stage s;
        QVERIFY(s.opened());
        QCOMPARE(pagesAsked(s.scan.asked), (QStringList{"/usb/Music p0 flat - []", "/usb/Music p1 flat - []",
                                                         "/usb/Music p2 flat - []", "/usb/Music p3 flat - []",
                                                         "/usb/Music p4 flat - []"}));
        QCOMPARE(s.scan.asked.first().pageSize, 200);
        QCOMPARE(s.list.loadedCount(), 1000);
        QVERIFY(s.list.hasMore());
        s.list.nearEnd();
        QVERIFY(s.idle());
        QCOMPARE(pagesAsked(s.scan.asked).last(), QString("/usb/Music p5 flat - []"));
        // 100 songs on the last page: the list ends.
        QCOMPARE(s.list.loadedCount(), 1100);
        QVERIFY(!s.list.hasMore());
    }

    // `second` is the next request in each row, but it goes out at different times: in the
    // background for page numbers, after nearEnd() for tokens.
    void theFolderDisplayAndASortFollowTokens_data() {
        QTest::addColumn<bool>("browse");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("folders") << true << "" << "/usb/Music p0 tree - []" << "/usb/Music p0 tree - [200]";
        QTest::newRow("name Z-A") << false << "nameZA" << "/usb/Music p0 flat NAME_DESC []"
                                  << "/usb/Music p0 flat NAME_DESC [200]";
        // A sort key the controller does not know is sent as no sort, which also puts the request
        // back on page numbers.
        QTest::newRow("unknown sort is the player's order") << false << "shuffle" << "/usb/Music p0 flat - []"
                                                            << "/usb/Music p1 flat - []";
    }
    void theFolderDisplayAndASortFollowTokens() {
        QFETCH(bool, browse);
        QFETCH(QString, sort);
        QFETCH(QString, first);
        QFETCH(QString, second);
        Stage s;
        s.scan.browse = browse;
        s.scan.sort = sort;
        QVERIFY(s.opened());
        QCOMPARE(pagesAsked(s.scan.asked).first(), first);
        // "(none)" stands in when there is no second request, so a token row fails here if a
        // background page was sent.
        QCOMPARE(pagesAsked(s.scan.asked).value(1, "(none)"), browse || sort == "nameZA" ? "(none)" : second);
        if (browse || sort == "nameZA") {
            // No background pages: the next one waits for the end of the list.
            QCOMPARE(s.scan.asked.size(), 1);
            s.list.nearEnd();
            QVERIFY(s.idle());
            QCOMPARE(pagesAsked(s.scan.asked).value(1), second);
        }
    }

    // Goes down into Jazz, back up, then down again to switch display from inside, checking at
    // each stop the name shown and the scope handed to playback.
    void subFoldersAreWalkedAndTheSwitchReturnsToTheTop() {
        Stage s;
        s.scan.browse = true;
        QVERIFY(s.opened());
        QCOMPARE(s.list.childFolders().size(), 2);
        s.list.openChild(1);  // no path: nothing
        QVERIFY(!s.list.insideSubfolder());
        s.list.openChild(0);
        QVERIFY(s.idle());
        QCOMPARE(s.list.currentName(), QString("Jazz"));
        QCOMPARE(s.scan.asked.last().folderPath, QString("/usb/Music/Jazz"));
        QCOMPARE(s.list.loadedCount(), 3);

        // A song here plays within this folder.
        s.list.playRow(1);
        QTRY_COMPARE(s.player.played, QStringList{"/usb/Music/Jazz/t1.flac"});
        // In the folder display the scope is DIRECTORY and the root is the folder on screen; in
        // the flat display further down it becomes LIBRARY with the scan folder as root.
        QCOMPARE(s.scan.plays, QStringList{"/usb/Music/Jazz/t1.flac DIRECTORY /usb/Music/Jazz"});
        QCOMPARE(s.player.shown.size(), 1);
        QVERIFY(s.list.preparingIdentity().isEmpty());

        QVERIFY(s.list.goBack());
        QVERIFY(s.idle());
        QCOMPARE(s.list.currentName(), QString("Music"));
        // False at the scan folder, as there is no level above it to return to.
        QVERIFY(!s.list.goBack());

        // Into Jazz again, then flat: the scan folder itself, every song under it.
        s.list.openChild(0);
        QVERIFY(s.idle());
        s.list.toggleDisplay();
        QVERIFY(s.idle());
        QVERIFY(!s.list.browseFolders());
        QCOMPARE(s.list.currentName(), QString("Music"));
        QCOMPARE(s.scan.stored, QStringList{"browse 0"});
        s.list.playRow(0);
        QTRY_COMPARE(s.scan.plays.size(), 2);
        QCOMPARE(s.scan.plays.last(), QString("/usb/Music/t0.flac LIBRARY /usb/Music"));
    }

    // The first switch is at 1000, the ignored one at 1499 and the accepted one at 1500, so
    // exactly 500 ms is enough. It also shows that an ignored tap does not restart the wait, or
    // 1500 would come just 1 ms after the last tap.
    void aSecondSwitchWithinHalfASecondIsIgnored() {
        Stage s;
        QVERIFY(s.opened());
        s.list.toggleDisplay();
        s.player.now += 499;
        s.list.toggleDisplay();
        QVERIFY(s.list.browseFolders());
        s.player.now += 1;
        s.list.toggleDisplay();
        QVERIFY(!s.list.browseFolders());
        QCOMPARE(s.scan.stored, (QStringList{"browse 1", "browse 0"}));
    }

    void aSortIsStoredAndAskedForOnce() {
        Stage s;
        QVERIFY(s.opened());
        // Drops the five pages read on opening, so the log holds what the sort caused.
        s.scan.asked.clear();
        s.list.chooseSort("nameAZ");
        QVERIFY(s.idle());
        QCOMPARE(s.scan.stored, QStringList{"sort nameAZ"});
        QCOMPARE(pagesAsked(s.scan.asked), QStringList{"/usb/Music p0 flat NAME_ASC []"});
        // Choosing the sort already in force must not load again.
        s.list.chooseSort("nameAZ");
        QCOMPARE(s.scan.asked.size(), 1);
    }

    void requestsGoOneAtATimeAndOvertakenOnesStayHome() {
        Stage s;
        s.scan.hold = true;
        s.list.open();
        QTRY_COMPARE(s.scan.held.size(), 1);
        // Two reloads while the first page is out: only the newest is sent once it answers.
        s.list.chooseSort("nameZA");
        s.list.chooseSort("addedTimeAsc");
        QCOMPARE(s.scan.asked.size(), 1);  // and the pages asked in all, below, are the first and the newest
        // Must come before the gate is finished: the waiting reload is sent once the first
        // answers, and it would otherwise park on a new gate and idle() would time out.
        s.scan.hold = false;
        s.scan.held.first()->finish();
        QVERIFY(s.idle());
        QCOMPARE(pagesAsked(s.scan.asked),
                 (QStringList{"/usb/Music p0 flat - []", "/usb/Music p0 flat CREATED_ASC []"}));
        // One sorted page of 200. The overtaken first page added nothing, and a sorted list reads
        // no pages in the background.
        QCOMPARE(s.list.loadedCount(), 200);
    }

    // An empty `shown` means the songs are expected, not an error. A refusing code shows a fixed
    // message key, while a failed request shows its own message unchanged.
    void aFailedFirstPageShowsTheReason_data() {
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("shown");
        QTest::newRow("code 0 is success") << qint64(0) << "" << "";
        QTest::newRow("code -1") << qint64(-1) << "" << "getMusicListFailed";
        QTest::newRow("client's words") << qint64(1) << "设备端版本不支持扫描库排序，请更新设备服务和文件管理器"
                                        << "设备端版本不支持扫描库排序，请更新设备服务和文件管理器";
    }
    void aFailedFirstPageShowsTheReason() {
        QFETCH(qint64, code);
        QFETCH(QString, failure);
        QFETCH(QString, shown);
        Stage s;
        s.scan.code = code;
        s.scan.failure = failure;
        QVERIFY(s.opened());
        if (shown.isEmpty()) {
            QCOMPARE(s.list.contentState(), FolderMusicListController::ContentState::Content);
        } else {
            QCOMPARE(s.list.contentState(), FolderMusicListController::ContentState::Error);
            QCOMPARE(s.list.errorText(), shown);
        }
    }
};

// The test waits on an event loop, which needs the application object this macro creates. The moc
// include after it is required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestFolderMusicList)
#include "tst_folder_music_list.moc"
