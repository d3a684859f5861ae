/*
 * Drives the album and artist menu controller against in-memory services and compares what it
 * sends and signals with expected logs. A test scripts the answers, calls choose(), answers the
 * delete dialog when one is signalled, and then waits for the last toast. Song reads go through
 * PagedSongs, favourite and follow commands through FavoriteSends, and queueing and removal
 * through FakeLibrarySongActions; each keeps a text log that the checks read. Tests that run the
 * menu build their own Stage, so no log or script carries over to the next one.
 */
#include "fake_library_song_actions.h"
#include "fake_clock.h"
#include "presentation/screens/library/collection_menu_controller.h"
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// Lets a QList of these results be a column in albumBatches_data. The macro specializes a Qt
// template, so it has to stand at global scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(LocalLibraryActionResult)

// The album and artist menus over a scripted player: the whole list read
// page by page and de-duplicated, one menuSong sent at a time, the files of a
// CUE source deleted once, the toasts of a batch that stops part way, the
// page closed only when every menuSong left, and the favourite and follow rows.
namespace {
using CollectPageResult = ApiResult<CollectListResponse>;

// Without a track the song stands for a whole file. The name is the last path segment, so "/b.cue"
// is named "b.cue" for all of its tracks.
MusicModel menuSong(const QString& path, std::optional<qint64> track = std::nullopt) {
    MusicModel m;
    m.path = path;
    m.name = path.section(u'/', -1);
    m.trackId = track;
    return m;
}

// "path" or "path#track".
QList<MusicModel> songsOf(const QStringList& specs) {
    QList<MusicModel> out;
    // "/b.cue#2" becomes path "/b.cue" with track 2, while "/a.flac" has no track at all. Text
    // after the '#' that is not a number gives track 0 rather than an error.
    for (const QString& spec : specs)
        out << (spec.contains(u'#') ? menuSong(spec.section(u'#', 0, 0), spec.section(u'#', 1).toLongLong()) : menuSong(spec));
    return out;
}

// Scripted song lists for the three kinds of collection. The overrides differ only in what they
// log; the reply itself comes from answer(), so one script serves albums, favourites and artists
// alike.
class PagedSongs final : public LibraryDetailServices {
public:
    // The page's clock; nothing here waits on it.
    FakeClock ownClock;
    PagedSongs() : LibraryDetailServices(ownClock) {}
    QList<QList<MusicModel>> pages;
    // Every page answers this one, however far it is read.
    std::optional<QList<MusicModel>> endless;
    // Stays 0 in these tests, so the end of a list shows only in the length of its pages.
    qint64 total = 0;
    std::optional<CollectListResponse> refusal;
    // One entry per page request, in order, such as "album:Kind of Blue:0:200" for name, page and
    // size. Artist entries end at the page, since that call takes no size.
    QStringList asked;

    // A refusal wins over everything else, then endless, then the scripted pages. The refusal
    // travels inside a successful ApiResult, so the controller can notice it only by the code in
    // the reply.
    CollectPageResult answer(int page) {
        if (refusal) return CollectPageResult::success(*refusal);
        CollectListResponse r = CollectListResponse::defaultValue();
        r.code = 1;
        r.total = total;
        // A page past the script is an empty list with code 1, not an error: with one page
        // scripted, page 0 returns it and page 1 returns nothing.
        r.data = endless ? *endless : page < pages.size() ? pages.at(page) : QList<MusicModel>{};
        return CollectPageResult::success(r);
    }
    QCoro::Task<CollectPageResult> albumSongsPage(QString album, int page, int size) override {
        // Logged before the answer is chosen, so a refused read still counts as asked.
        asked << QStringLiteral("album:%1:%2:%3").arg(album).arg(page).arg(size);
        co_return answer(page);
    }
    QCoro::Task<CollectPageResult> favoriteSongsPage(QString name, int page, int size) override {
        asked << QStringLiteral("favorite:%1:%2:%3").arg(name).arg(page).arg(size);
        co_return answer(page);
    }
    QCoro::Task<CollectPageResult> artistSongsPage(QString artist, int page) override {
        asked << QStringLiteral("artist:%1:%2").arg(artist).arg(page);
        co_return answer(page);
    }
};

// Records each command before answering it, so a refused command is in the log as well. The wanted
// state is written as 1 or 0.
class FavoriteSends final : public LibraryPageServices {
public:
    // The page's clock; nothing here waits on it.
    FakeClock ownClock;
    FavoriteSends() : LibraryPageServices(ownClock) {}
    Outcome<> answer = Outcome<>::success();
    QStringList sent;
    QCoro::Task<Outcome<>> followArtist(QString name, bool follow) override {
        sent << QStringLiteral("follow:%1|%2").arg(name).arg(int(follow));
        co_return answer;
    }
    QCoro::Task<Outcome<>> favoriteAlbum(QString name, QString artist, bool favorite) override {
        sent << QStringLiteral("album:%1|%2|%3").arg(name, artist).arg(int(favorite));
        co_return answer;
    }
};

// These results are filled by position: a field moved in LocalLibraryActionResult would change
// their meaning here.
LocalLibraryActionResult removed() { return {true, QStringLiteral("ok"), QStringLiteral("cmd-1"), false, 0}; }
LocalLibraryActionResult refusedWith(const QString& reason) { return {false, reason, QStringLiteral("cmd-1"), false, 0}; }
// Carries "cmd-7" where the other results carry "cmd-1". The resent request must show this very
// id, as in "id=cmd-7|confirm=1", which proves that it was taken from this answer.
LocalLibraryActionResult containerAsked() {
    return {false, QStringLiteral("container_confirmation_required"), QStringLiteral("cmd-7"), true, 3};
}
}  // namespace

class TestCollectionMenuController : public QObject {
    Q_OBJECT

    struct Stage {
        FakeLibrarySongActions actions;
        PagedSongs songs;
        FavoriteSends favorites;
        // Declared after the three services it is given pointers to, so it is destroyed before
        // them, and before the spies, which attach to it as they are constructed.
        CollectionMenuController menu;
        QSignalSpy toasts{&menu, &CollectionMenuController::toastRequested};
        QSignalSpy closed{&menu, &CollectionMenuController::closeRequested};
        QSignalSpy refreshed{&menu, &CollectionMenuController::refreshRequested};
        QSignalSpy asked{&menu, &CollectionMenuController::deleteConfirmationRequested};
        QSignalSpy container{&menu, &CollectionMenuController::containerConfirmationRequested};

        explicit Stage(bool artist = false) {
            menu.setServices(&songs);
            menu.setActions(&actions);
            menu.setFavorites(&favorites);
            // Properties are set by name: after a rename this would still compile, but would only
            // add a dynamic property and leave the real one at its default.
            menu.setProperty("isArtist", artist);
            menu.setProperty("name", artist ? "Miles Davis" : "Kind of Blue");
            // For an artist the name itself is the artist, so this second field stays empty. For
            // an album it ends up in the favourite command, "album:Kind of Blue|Miles Davis|1".
            menu.setProperty("artist", artist ? "" : "Miles Davis");
            actions.sn = QStringLiteral("SN-1");
        }
        // A toast is a text key in argument 0 and its list of values in argument 1. Both helpers
        // return an empty value before the first toast, so they can be polled in a wait.
        QString lastToast() const { return toasts.isEmpty() ? QString() : toasts.last().at(0).toString(); }
        QVariantList lastArgs() const { return toasts.isEmpty() ? QVariantList() : toasts.last().at(1).toList(); }
        // Returns false if the menu still runs after 5 seconds, so the result has to be checked.
        bool idle() { return QTest::qWaitFor([&] { return !menu.running(); }, 5000); }
        QStringList callsOf(const QString& prefix) const {
            QStringList out;
            for (const QString& c : actions.calls)
                if (c.startsWith(prefix)) out << c;
            return out;
        }
    };

private slots:
    void keepsEachSongOnce() {
        // Six entries hold three songs: the blank path is dropped, and the second "/a.flac" and
        // "/b.cue#1" are repeats. Counted by path alone, both CUE tracks fall together and two
        // remain.
        const QList<MusicModel> list = songsOf({"/a.flac", "/b.cue#1", "/b.cue#2", "/b.cue#1", " ", "/a.flac"});
        QCOMPARE(CollectionMenuController::distinctSongs(list, false).size(), 3);
        // An artist's songs are one per path.
        QCOMPARE(CollectionMenuController::distinctSongs(list, true).size(), 2);
        // One request per file: the CUE's place, holding its last track.
        const QList<MusicModel> files = CollectionMenuController::onePerFile(songsOf({"/b.cue#1", "/a.flac", "/b.cue#2"}));
        QCOMPARE(files.size(), 2);
        QCOMPARE(files.at(0).trackId, std::optional<qint64>(2));
        QCOMPARE(files.at(1).path, QString("/a.flac"));
    }

    // The album's two batches, row by row: what reaches the player, the last
    // toast, and whether the page closes or reads its list again.
    void albumBatches_data() {
        // Each row streams its values in the order of these columns and with exactly these types.
        // QFETCH and QTEST find them by name.
        QTest::addColumn<QString>("action");  // queue, delete, deleteFiles
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QList<LocalLibraryActionResult>>("removals");
        QTest::addColumn<int>("acceptedAdds");  // -1: every one
        QTest::addColumn<bool>("confirmContainer");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("refreshes");

        // Five entries, four distinct songs, two files. Hence the 4 in the queue and library-only
        // rows, and the 2 where files are deleted.
        const QStringList album{"/a.flac", "/b.cue#1", "/b.cue#2", "/b.cue#3", "/b.cue#1"};
        const QList<LocalLibraryActionResult> none;
        QTest::newRow("every song to the queue")
            << "queue" << album << none << -1 << false
            << QStringList{"queue:/a.flac", "queue:/b.cue", "queue:/b.cue", "queue:/b.cue"}
            << "addedSongsToCurrentPlaylist" << QVariantList{4} << false << false;
        // The third request is sent and logged but refused, so the toast reads 2 of 4 and the
        // fourth song is never sent.
        QTest::newRow("the queue refuses the third song")
            << "queue" << album << none << 2 << false
            << QStringList{"queue:/a.flac", "queue:/b.cue", "queue:/b.cue"} << "albumMenuAddedSongsPartial"
            << QVariantList{2, 4} << false << false;
        // The log entry has no track number, so the three CUE tracks show as three equal lines. No
        // removal is scripted here, yet each one is expected to succeed.
        QTest::newRow("library only: one request per track")
            << "delete" << album << none << -1 << false
            << QStringList{"remove:/a.flac|SN-1|delete=0|id=|confirm=0", "remove:/b.cue|SN-1|delete=0|id=|confirm=0",
                           "remove:/b.cue|SN-1|delete=0|id=|confirm=0", "remove:/b.cue|SN-1|delete=0|id=|confirm=0"}
            << "albumMenuRemovedSongs" << QVariantList{4} << true << false;
        // Three answers for two files: "/b.cue" is asked twice, first without and then with
        // confirmation. The toast counts files, not requests.
        QTest::newRow("with the files: the CUE's file once, confirmed and resent")
            << "deleteFiles" << album << QList<LocalLibraryActionResult>{removed(), containerAsked(), removed()} << -1
            << true
            << QStringList{"remove:/a.flac|SN-1|delete=1|id=|confirm=0", "remove:/b.cue|SN-1|delete=1|id=|confirm=0",
                           "remove:/b.cue|SN-1|delete=1|id=cmd-7|confirm=1"}
            << "albumMenuDeletedFiles" << QVariantList{2} << true << false;
        // "/a.flac" is already gone when the user declines, so the page stays open but must read
        // its list again.
        QTest::newRow("the shared file declined after one song")
            << "deleteFiles" << album << QList<LocalLibraryActionResult>{removed(), containerAsked()} << -1 << false
            << QStringList{"remove:/a.flac|SN-1|delete=1|id=|confirm=0", "remove:/b.cue|SN-1|delete=1|id=|confirm=0"}
            << "albumMenuContainerDeleteCancelled" << QVariantList{} << false << true;
        // The values {0, 1} leave out the two removals that went through before the refusal. Those
        // two are why the list is read again.
        QTest::newRow("a reason the page does not know reads 0 of 1")
            << "delete" << album << QList<LocalLibraryActionResult>{removed(), removed(), refusedWith("weird")} << -1
            << false
            << QStringList{"remove:/a.flac|SN-1|delete=0|id=|confirm=0", "remove:/b.cue|SN-1|delete=0|id=|confirm=0",
                           "remove:/b.cue|SN-1|delete=0|id=|confirm=0"}
            << "albumMenuDeletedSongsPartial" << QVariantList{0, 1} << false << true;
        // Nothing was removed before the refusal, so the page neither closes nor refreshes.
        QTest::newRow("a refused first file")
            << "deleteFiles" << album << QList<LocalLibraryActionResult>{refusedWith("file_delete_failed")} << -1 << false
            << QStringList{"remove:/a.flac|SN-1|delete=1|id=|confirm=0"} << "albumMenuFileDeleteFailed" << QVariantList{}
            << false << false;
        // The confirmation is still asked here, because the songs are read only after the user has
        // answered.
        QTest::newRow("an empty album") << "delete" << QStringList{} << none << -1 << false << QStringList{}
                                        << "albumMenuNoSongsToDelete" << QVariantList{} << false << false;
    }
    void albumBatches() {
        QFETCH(QString, action);
        QFETCH(QStringList, paths);
        QFETCH(QList<LocalLibraryActionResult>, removals);
        QFETCH(int, acceptedAdds);
        QFETCH(bool, confirmContainer);
        Stage s;
        s.songs.pages = {songsOf(paths)};
        s.actions.removeAnswers = removals;
        // The count already includes the call being answered: with 2 accepted, the third call sees
        // 3 <= 2 and is refused. At -1 no hook is set.
        if (acceptedAdds >= 0)
            s.actions.onCall = [&] { s.actions.commandAccepted = s.callsOf("queue:").size() <= acceptedAdds; };
        // The dialog answers on a later turn, as the user does.
        QObject::connect(
            &s.menu, &CollectionMenuController::containerConfirmationRequested, &s.menu,
            [&] { s.menu.answerContainer(confirmContainer); }, Qt::QueuedConnection);

        // Both delete actions choose the same menu row; only the dialog's answer below tells them
        // apart.
        s.menu.choose(action == "queue" ? "queue" : "delete");
        if (action != "queue") {
            QTRY_COMPARE(s.asked.size(), 1);
            // The files' box is offered: the player declares file deletion.
            QCOMPARE(s.asked.first().at(0).toBool(), true);
            s.menu.answerDelete(action == "deleteFiles");
        }
        // Progress toasts may come first, so they are skipped and any other key is taken as the
        // outcome.
        QTRY_VERIFY(!s.toasts.isEmpty() && s.lastToast() != "albumMenuDeletingSongs" &&
                    s.lastToast() != "albumMenuAddingSongs");
        // A batch that closed the page passes even if the menu still reports that it is running.
        QVERIFY(s.idle() || s.closed.size() == 1);
        QTEST(s.actions.calls.filter(QRegularExpression("^(queue|remove):")), "calls");
        QTEST(s.lastToast(), "toast");
        QTEST(s.lastArgs(), "args");
        // Exactly one signal is wanted, so a page closed twice fails a row that expects closing.
        QTEST(s.closed.size() == 1, "closes");
        QTEST(s.refreshed.size() == 1, "refreshes");
    }

    void aCancelledDeleteSendsNothing() {
        Stage s;
        s.songs.pages = {songsOf({"/a.flac"})};
        s.menu.choose("delete");
        QTRY_COMPARE(s.asked.size(), 1);
        // An invalid QVariant means the dialog was dismissed. It differs from false, which goes
        // ahead and removes the songs from the library only.
        s.menu.answerDelete(QVariant());
        // The menu comes back to rest with nothing asked of the player.
        QTRY_VERIFY(!s.menu.running());
        QVERIFY(s.callsOf("remove:").isEmpty());
        QVERIFY(s.songs.asked.isEmpty());
    }

    // Another player became current between two songs: the batch stops there.
    void aSwitchedPlayerStopsTheBatch() {
        Stage s;
        s.songs.pages = {songsOf({"/a.flac", "/b.flac", "/c.flac"})};
        // The serial changes during the first queue call, so "/a.flac" has already been sent. The
        // change has to be noticed before "/b.flac" goes out.
        s.actions.onCall = [&] {
            if (s.callsOf("queue:").size() == 1) s.actions.sn = QStringLiteral("SN-2");
        };
        s.menu.choose("queue");
        QTRY_COMPARE(s.lastToast(), QString("albumMenuDeviceSwitched"));
        QCOMPARE(s.callsOf("queue:"), QStringList{"queue:/a.flac"});
    }

    // The whole album is read: full pages ask for the next one, a short one ends it.
    void readsEveryPageOfTheAlbum() {
        Stage s;
        QList<MusicModel> full;
        // 200 is the page size the controller asks for, so this page counts as full and page 1 is
        // requested; its single song ends the read at 201. The paths must differ, or
        // de-duplication would lower that count.
        for (int i = 0; i < 200; ++i) full << menuSong(QStringLiteral("/s%1.flac").arg(i));
        s.songs.pages = {full, songsOf({"/last.flac"})};
        s.menu.choose("queue");
        QTRY_COMPARE(s.lastToast(), QString("addedSongsToCurrentPlaylist"));
        QCOMPARE(s.songs.asked, (QStringList{"album:Kind of Blue:0:200", "album:Kind of Blue:1:200"}));
        QCOMPARE(s.lastArgs(), QVariantList{201});
    }

    void aFailedReadStopsBeforeAnySong_data() {
        QTest::addColumn<bool>("endless");
        // A QVariant, because the toast's value has two shapes: the player's own message as plain
        // text, or a map holding the key of a text.
        QTest::addColumn<QVariant>("error");
        QTest::newRow("a refused page") << false << QVariant(QString("busy"));
        QTest::newRow("more than 500 pages")
            << true << QVariant(QVariantMap{{"key", QString("albumMenuSongsLimitExceeded")}});
    }
    void aFailedReadStopsBeforeAnySong() {
        QFETCH(bool, endless);
        Stage s;
        if (endless) {
            QList<MusicModel> full;
            for (int i = 0; i < 200; ++i) full << menuSong(QStringLiteral("/s%1.flac").arg(i));
            // Each page is the same full 200 songs, so no short page ever ends the read, and
            // repeated songs do not end it either.
            s.songs.endless = full;
        } else {
            CollectListResponse refused = CollectListResponse::defaultValue();
            refused.code = 500;
            refused.message = QStringLiteral("busy");
            s.songs.refusal = refused;
        }
        s.menu.choose("queue");
        // The endless case reads 500 pages of 200, or 100,000 entries, before this toast, hence a
        // longer limit than the usual 5 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(s.lastToast(), QString("albumMenuActionFailed"), 20'000);
        QTEST(s.lastArgs().value(0), "error");
        QVERIFY(s.callsOf("queue:").isEmpty());
        // The limit stops the read after page 500 without a 501st request; a refused page is not
        // tried again.
        QCOMPARE(s.songs.asked.size(), endless ? 500 : 1);
        QVERIFY(s.idle());
    }

    // The favourite row: the album's state follows a sent command; the artist's
    // turns at once and back on a refusal; nothing is sent without a player.
    void favoriteRows_data() {
        QTest::addColumn<bool>("artist");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<bool>("favorite");
        QTest::addColumn<QString>("toast");
        QTest::newRow("album sent") << false << true << true << QStringList{"album:Kind of Blue|Miles Davis|1"} << true
                                    << "albumMenuFavoriting";
        QTest::newRow("album not sent") << false << true << false << QStringList{"album:Kind of Blue|Miles Davis|1"}
                                        << false << "albumMenuFavoriteSendFailed";
        // The service would accept the command here, so the empty log shows that being offline
        // alone holds it back.
        QTest::newRow("album offline") << false << false << true << QStringList{} << false
                                       << "albumMenuFavoriteDisconnected";
        QTest::newRow("artist followed") << true << true << true << QStringList{"follow:Miles Davis|1"} << true
                                         << "artistMenuFollowed";
        QTest::newRow("artist refused") << true << true << false << QStringList{"follow:Miles Davis|1"} << false
                                        << "artistMenuFollowFailed";
    }
    void favoriteRows() {
        QFETCH(bool, artist);
        QFETCH(bool, online);
        QFETCH(bool, accepted);
        Stage s(artist);
        s.actions.primary = online;
        if (!accepted) s.favorites.answer = Outcome<>::failure(OutcomeKind::Refused);
        s.menu.choose("favorite");
        QTRY_VERIFY(!s.toasts.isEmpty());
        // The state is read only once the update has settled: a refused follow is shown as
        // followed at first and then turned back.
        QTRY_VERIFY(!s.menu.favoriteUpdating());
        QTEST(s.favorites.sent, "sent");
        QTEST(s.menu.favorite(), "favorite");
        QTEST(s.lastToast(), "toast");
    }

    // The artist's removal asks first, removes every library menuSong and closes the page.
    void artistDeleteRemovesEverySong() {
        Stage s(true);
        s.songs.pages = {songsOf({"/a.flac", "/b.cue#1", "/b.cue#2"})};
        s.menu.choose("delete");
        QTRY_COMPARE(s.asked.size(), 1);
        // For an artist the dialog does not offer to delete the files. The answer of true below
        // therefore still sends delete=0.
        QCOMPARE(s.asked.first().at(0).toBool(), false);
        s.menu.answerDelete(true);
        QTRY_COMPARE(s.closed.size(), 1);
        // Three songs give two requests, because an artist's songs count once per path and both
        // CUE tracks share "/b.cue".
        QCOMPARE(s.callsOf("remove:"),
                 (QStringList{"remove:/a.flac|SN-1|delete=0|id=|confirm=0", "remove:/b.cue|SN-1|delete=0|id=|confirm=0"}));
        QCOMPARE(s.lastToast(), QString("artistMenuDeletedSongs"));
        QCOMPARE(s.lastArgs(), QVariantList{2});
        // One page of three songs is short, so page 1 is never asked for.
        QCOMPARE(s.songs.asked, QStringList{"artist:Miles Davis:0"});
    }

    // The first state comes from the page's songs until the user changes it here.
    void theFirstStateComesFromTheSongs() {
        QList<MusicModel> songs = songsOf({"/a.flac", "/b.flac"});
        QVERIFY(!CollectionMenuController::favoriteOf(songs, false));
        // One marked song is enough, and it need not be the first. The album mark says nothing
        // about the artist, which has a flag of its own.
        songs[1].addalbum = 1;
        QVERIFY(CollectionMenuController::favoriteOf(songs, false));
        QVERIFY(!CollectionMenuController::favoriteOf(songs, true));
        songs[0].isArtistFollowed = 1;
        QVERIFY(CollectionMenuController::favoriteOf(songs, true));
    }
};

// Provides the application object whose event loop delivers the queued dialog answers and drives
// the QTRY waits. The .moc is included below because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestCollectionMenuController)
#include "tst_collection_menu_controller.moc"
