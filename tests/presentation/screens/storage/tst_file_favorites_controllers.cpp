/*
 * Drives two controllers and the FileFavoriteRules helpers with scripted answers. A stage joins a
 * FakeClock, a ScriptedStorage and one controller; a test fills in the answers, calls the
 * controller, advances the clock and only then reads state, signal spies or the storage's call
 * log. advance(0) delivers answers that have no delay, while a delayed one needs the clock moved
 * by that many milliseconds. Folder pages are keyed as node reference, a bar, then cursor: "|" is
 * the first page of the root, "|c1" the root page after cursor c1, "slow|" the first page of node
 * slow. The badge and merge tests need no stage.
 */
#include "domain/library/file_favorite_rules.h"
#include "fake_clock.h"
#include "presentation/screens/storage/file_favorite_browse_controller.h"
#include "presentation/screens/storage/file_favorites_controller.h"
#include "scripted_storage_services.h"
#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

// The file favourites and their browser over a scripted player: source
// badges, the listing that answers last, what a card opens, and inside a
// favourite the cursor pages merged without duplicates, navigations that
// overtake one another, the breadcrumb, back, and a file's play.
namespace {
// The path stays empty unless given. Only the merge test passes one, for nodes whose reference is
// empty.
FileFavoriteNode favNode(const QString& name, const QString& ref, const QString& path = {}) { return {name, ref, path}; }

ApiResult<FileFavoriteBrowseResponse> favPage(const QList<FileFavoriteNode>& folders, const QList<FileFavoriteNode>& files,
                                              const QString& cursor = {}, bool hasMore = false,
                                              const QString& current = {}) {
    FileFavoriteBrowseResponse r;
    r.isSuccess = true;
    r.folders = folders;
    r.files = files;
    r.hasMore = hasMore;
    // An empty cursor argument leaves nextCursor unset. Together with hasMore true this makes a
    // page that promises more but gives no way to ask for it, which the paging test below relies
    // on.
    if (!cursor.isEmpty()) r.nextCursor = cursor;
    r.currentNodeRef = current;
    return ApiResult<FileFavoriteBrowseResponse>::success(r);
}
// The outer result is a success, and only the response inside, whose isSuccess is left at its
// default, stands for the refusal. The controller therefore has to look into the response and not
// just at whether the request completed.
ApiResult<FileFavoriteBrowseResponse> favFailure(const QString& message) {
    FileFavoriteBrowseResponse r;
    r.message = message;
    return ApiResult<FileFavoriteBrowseResponse>::success(r);
}
// The range is half open: favFiles(95, 195) gives f95 to f194, 100 files. Name and reference come
// from the same number, so overlapping ranges yield nodes that count as duplicates.
QList<FileFavoriteNode> favFiles(int from, int to) {
    QList<FileFavoriteNode> out;
    for (int i = from; i < to; ++i) out << favNode(QStringLiteral("f%1.flac").arg(i), QStringLiteral("n%1").arg(i));
    return out;
}
}  // namespace

class TestFileFavoritesControllers : public QObject {
    Q_OBJECT

    struct ListStage {
        // Members are built from top to bottom and destroyed in reverse. The storage needs the
        // clock, the spies need the controller, and the controller has to go before the storage it
        // was handed, so keep this order.
        FakeClock clock;
        ScriptedStorage storage{clock};
        FileFavoritesController controller;
        QSignalSpy toasts{&controller, &FileFavoritesController::toastRequested};
        QSignalSpy browse{&controller, &FileFavoritesController::browseRequested};
        ListStage() { controller.setServices(&storage); }
        // Goes through the real JSON parser, so these tests cover parsing as well. The object must
        // be one that tryFromJson accepts, because its result is dereferenced at once. A later
        // call replaces the earlier answer.
        void answer(const QJsonObject& json) {
            storage.favorites = ApiResult<FileFavoritesResponse>::success(*FileFavoritesResponse::tryFromJson(json));
        }
    };
    struct BrowseStage {
        FakeClock clock;
        ScriptedStorage storage{clock};
        FileFavoriteBrowseController controller;
        // Listens to the entries model for the whole life of the stage and turns inconsistent row
        // signals into test failures. Every browse test thus also checks how the model announces
        // its inserts and resets.
        QAbstractItemModelTester tester{controller.entries(), QAbstractItemModelTester::FailureReportingMode::QtTest};
        QSignalSpy toasts{&controller, &FileFavoriteBrowseController::toastRequested};
        // Two kinds of toast are kept apart: toastRequested carries a key, toastTextRequested
        // carries text that is ready to show.
        QSignalSpy toastTexts{&controller, &FileFavoriteBrowseController::toastTextRequested};
        QSignalSpy closes{&controller, &FileFavoriteBrowseController::closeRequested};
        BrowseStage() {
            controller.setServices(&storage);
            // setProperty() with a name the class does not declare just adds a dynamic property,
            // so these strings must match the controller's own. The id returns in the call log as
            // "browse 7 ...", and the name becomes the first entry of crumbs().
            controller.setProperty("favoriteId", qint64(7));
            controller.setProperty("favoriteName", "Jazz");
            controller.setProperty("playSupported", true);
            controller.setProperty("localeName", "en_US");
        }
        // Reads the rows through the model's role, in the order a view would show them, so the
        // comparisons also cover the order of folders and files.
        QStringList names() const {
            QStringList out;
            for (int i = 0; i < controller.entries()->rowCount(); ++i)
                out << controller.entries()->data(controller.entries()->index(i), FileFavoriteEntryModel::NameRole).toString();
            return out;
        }
        // filter() keeps every log entry that contains the word, whatever folder or cursor it was
        // for.
        int browses() const { return int(storage.calls.filter("browse").size()); }
    };

private slots:
    // Key and text are alternatives. A row with a key checks only the key; a row with an empty key
    // also compares the text to show.
    void badgesTheSource_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("usb with blanks") << " usb " << "" << "favoriteSourceUsb" << "";
        QTest::newRow("local") << "LOCAL" << "" << "favoriteSourceLocal" << "";
        QTest::newRow("webdav") << "WebDav" << "" << "favoriteSourceWebDav" << "";
        QTest::newRow("nfs") << "nfs" << "" << "" << "NFS";
        QTest::newRow("own label") << "ftp" << "My FTP" << "" << "My FTP";
        // An unknown type without a label is shown exactly as it came, leading blank included,
        // whereas " usb " is still recognised despite its blanks.
        QTest::newRow("as sent") << " ftp" << "" << "" << " ftp";
    }
    void badgesTheSource() {
        QFETCH(QString, type);
        QFETCH(QString, label);
        QFETCH(QString, key);
        QFETCH(QString, text);
        FileFavorite f;
        f.sourceType = type;
        // Rows without a label leave the field as constructed and do not assign an empty string.
        if (!label.isEmpty()) f.sourceLabel = label;
        QCOMPARE(FileFavoriteRules::sourceLabelKey(type), key);
        if (key.isEmpty()) QCOMPARE(FileFavoriteRules::sourceLabelText(f), text);
    }

    // Two nodes are the same when their references match, whatever their names: "a again" is
    // dropped for r1 and the first name stays. Without a reference, name and path decide, so
    // same.flac under /y is kept while the second one under /x is dropped. Duplicates inside the
    // incoming list count too, so b enters once and 2 + 5 nodes become 4.
    void nodesMergeByReferenceElseNameAndPath() {
        const QList<FileFavoriteNode> merged = FileFavoriteRules::appendUnique(
            {favNode("a", "r1"), favNode("same.flac", "", "/x")},
            {favNode("a again", "r1"), favNode("same.flac", "", "/y"), favNode("same.flac", "", "/x"), favNode("b", "r2"),
             favNode("b", "r2")});
        QStringList refs;
        for (const FileFavoriteNode& n : merged) refs << n.name + "@" + n.nodeRef + n.displayPath;
        QCOMPARE(refs, (QStringList{"a@r1", "same.flac@/x", "same.flac@/y", "b@r2"}));
    }

    void aFailedListShowsTheErrorNotTheItems() {
        ListStage s;
        // The refused answer still carries an item, so an empty list proves that the refusal
        // outweighs the items.
        s.answer({{"success", false}, {"message", "File manager busy"}, {"items", QJsonArray{QJsonObject{{"id", 1}}}}});
        s.controller.load();
        s.clock.advance(0);
        QVERIFY(s.controller.failed());
        QCOMPARE(s.controller.errorText(), QString("File manager busy"));
        QVERIFY(s.controller.favorites().isEmpty());
        // A request that never completed: the error without a message.
        s.storage.favorites = ApiResult<FileFavoritesResponse>::failure(ApiError::make(ApiError::Kind::Other, "HTTP 500"));
        s.controller.load();
        s.clock.advance(0);
        QVERIFY(s.controller.failed());
        // Neither "HTTP 500" nor the "File manager busy" of the load before may show here, so a
        // new load must not keep the old message.
        QCOMPARE(s.controller.errorText(), QString());
    }

    void theListingThatAnswersLastIsShown() {
        ListStage s;
        s.answer({{"isSuccess", true}, {"items", QJsonArray{QJsonObject{{"id", 1}, {"displayName", "Old"}}}}});
        s.controller.load();
        s.answer({{"isSuccess", true}, {"items", QJsonArray{QJsonObject{{"id", 2}, {"displayName", "New"}}}}});
        s.controller.load();
        // Both requests are still pending at this point. The list must end up with the second
        // one's entry alone, neither mixed with nor replaced by the first.
        s.clock.advance(0);
        QCOMPARE(s.controller.favorites().size(), 1);
        QCOMPARE(s.controller.favorites().first().toMap().value("name").toString(), QString("New"));
    }

    void aCardOpensOnlyWhatThePlayerCanBrowse_data() {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("browse");
        QTest::addColumn<QString>("toast");
        // An empty toast means that the card opens. playSupported is true in all three rows, so
        // the second one shows that being able to play is not enough to open a card.
        QTest::newRow("browsable") << true << true << "";
        QTest::newRow("not browsable, playable") << true << false << "fileFavoritesBrowseUnsupported";
        QTest::newRow("reconnecting") << false << true << "pleaseConnectDeviceFirst";
    }
    void aCardOpensOnlyWhatThePlayerCanBrowse() {
        QFETCH(bool, connected);
        QFETCH(bool, browse);
        QFETCH(QString, toast);
        ListStage s;
        s.answer({{"isSuccess", true}, {"browseSupported", browse}, {"playSupported", true},
                  {"items", QJsonArray{QJsonObject{{"id", 9}, {"displayName", "Jazz"}, {"sourceType", "USB"}}}}});
        s.controller.load();
        s.clock.advance(0);
        // The connection changes only after the list has loaded, so open() has to test it at the
        // moment of the tap and cannot rely on the state at loading time.
        s.storage.connected = connected;
        s.controller.open(0);
        // A tap ends in exactly one of two signals, either a toast or browseRequested.
        QCOMPARE(s.toasts.size(), toast.isEmpty() ? 0 : 1);
        if (!toast.isEmpty()) QCOMPARE(s.toasts.first().at(0).toString(), toast);
        QCOMPARE(s.browse.size(), toast.isEmpty() ? 1 : 0);
        if (toast.isEmpty()) QCOMPARE(s.browse.first(), (QList<QVariant>{qint64(9), QString("Jazz"), true}));
    }

    // Page one gives Sub and f0 to f98, 100 rows. Page two repeats Sub and f95 to f98 and adds
    // More and 96 files, which makes 197. Page three repeats f190 to f194 and adds 53 files, which
    // makes 250.
    void pagesByCursorWithoutDuplicates() {
        BrowseStage s;
        // 250 entries, 100 a page, the pages overlapping by a few entries.
        s.storage.favoritePages["|"] = favPage({favNode("Sub", "d1")}, favFiles(0, 99), "c1", true);
        s.storage.favoritePages["|c1"] = favPage({favNode("Sub", "d1"), favNode("More", "d2")}, favFiles(95, 195), "c2", true);
        s.storage.favoritePages["|c2"] = favPage({}, favFiles(190, 248), "", false);
        // The delay keeps this page pending while loadMore() is called a second time; the log
        // below must hold one request for it.
        s.storage.favoritePageDelayMs["|c1"] = 100;
        s.controller.start();
        s.clock.advance(0);
        QVERIFY(s.controller.hasMore());
        s.controller.loadMore();
        s.controller.loadMore();  // one page at a time
        s.clock.advance(100);
        s.controller.loadMore();
        s.clock.advance(0);
        // By now the last page has said that nothing follows, so this call must send nothing.
        s.controller.loadMore();
        s.clock.advance(0);
        QCOMPARE(s.storage.calls.filter("browse"), (QStringList{"browse 7 |", "browse 7 |c1", "browse 7 |c2"}));
        QCOMPARE(s.controller.entries()->rowCount(), 250);
        // More arrives with the second page, after 99 files are already listed, yet it belongs
        // right behind Sub: folders stay above files across pages.
        QCOMPARE(s.names().mid(0, 3), (QStringList{"Sub", "More", "f0.flac"}));
        QVERIFY(!s.controller.hasMore());
    }

    void aRepeatedOrMissingCursorEndsPaging() {
        BrowseStage s;
        s.storage.favoritePages["|"] = favPage({}, favFiles(0, 2), "c1", true);
        // This page hands back the cursor that fetched it. Following it would ask for the same
        // page again and again, so paging has to stop although hasMore is true.
        s.storage.favoritePages["|c1"] = favPage({}, favFiles(2, 4), "c1", true);
        s.controller.start();
        s.clock.advance(0);
        s.controller.loadMore();
        s.clock.advance(0);
        QVERIFY(!s.controller.hasMore());
        QCOMPARE(s.browses(), 2);
        // More promised without a cursor: no footer at all.
        s.storage.favoritePages["|"] = favPage({}, favFiles(0, 2), "", true);
        s.controller.refresh();
        s.clock.advance(0);
        QVERIFY(!s.controller.hasMore());
    }

    // The two delays create the overlaps: 1000 ms for the folder Slow, and 500 ms for the second
    // page of Fast.
    void onlyTheNewestNavigationApplies() {
        BrowseStage s;
        s.storage.favoritePages["|"] = favPage({favNode("Slow", "slow"), favNode("Fast", "fast")}, {});
        s.storage.favoritePages["slow|"] = favPage({}, {favNode("slow.flac", "s1")});
        s.storage.favoritePageDelayMs["slow|"] = 1'000;
        s.storage.favoritePages["fast|"] = favPage({}, {favNode("fast.flac", "f1")}, "fc", true);
        s.storage.favoritePages["fast|fc"] = favPage({}, {favNode("late.flac", "f2")});
        s.storage.favoritePageDelayMs["fast|fc"] = 500;
        s.controller.start();
        s.clock.advance(0);
        s.controller.openEntry(0);
        s.controller.openEntry(1);  // ignored: a folder is loading
        s.clock.advance(1'000);
        QCOMPARE(s.controller.crumbs(), (QStringList{"Jazz", "Slow"}));
        // Crumb numbers run one ahead of crumbs(): 1 means "Jazz", the root of the favourite,
        // although it stands first in that list.
        s.controller.openCrumb(1);
        s.clock.advance(0);
        s.controller.openEntry(1);
        s.clock.advance(0);
        QCOMPARE(s.names(), QStringList{"fast.flac"});
        // A further page that a navigation overtook changes nothing.
        s.controller.loadMore();
        // Sent while the second page of Fast is still pending. The root answers at once and
        // late.flac 500 ms later; it must not be appended to the root's rows.
        s.controller.openCrumb(1);
        s.clock.advance(500);
        QCOMPARE(s.controller.crumbs(), QStringList{"Jazz"});
        QCOMPARE(s.names(), (QStringList{"Slow", "Fast"}));
    }

    void aFailedFolderKeepsWhereItWasAndRetriesTheSameStep() {
        BrowseStage s;
        s.storage.favoritePages["|"] = favPage({favNode("Live", "live")}, {favNode("a.flac", "a")});
        // With an empty message from the player the controller supplies its own text, compared
        // below.
        s.storage.favoritePages["live|"] = favFailure("");
        s.controller.start();
        s.clock.advance(0);
        s.controller.openEntry(0);
        s.clock.advance(0);
        QVERIFY(s.controller.failed());
        QVERIFY(s.controller.canRetry());
        QCOMPARE(s.controller.errorText(), QString("Couldn't load this favorite folder"));
        // Crumbs and rows move only once a listing succeeds, so after the failure they still
        // describe the root and agree with each other.
        QCOMPARE(s.controller.crumbs(), QStringList{"Jazz"});
        QCOMPARE(s.names(), (QStringList{"Live", "a.flac"}));
        s.storage.favoritePages["live|"] = favPage({}, {favNode("b.flac", "b")});
        // Repeats the step into Live and does not reload the root that is on screen.
        s.controller.retry();
        s.clock.advance(0);
        QCOMPARE(s.controller.crumbs(), (QStringList{"Jazz", "Live"}));
        QCOMPARE(s.names(), QStringList{"b.flac"});
    }

    void aFailedFurtherPageOffersRetry() {
        BrowseStage s;
        s.storage.favoritePages["|"] = favPage({}, favFiles(0, 3), "c1", true);
        s.storage.favoritePages["|c1"] = favFailure("timeout");
        s.controller.start();
        s.clock.advance(0);
        s.controller.loadMore();
        s.clock.advance(0);
        QVERIFY(s.controller.loadMoreFailed());
        // The failed page keeps its cursor, so the next loadMore() asks for "|c1" again and the
        // three rows already shown stay: 3 + 2 gives 5.
        QVERIFY(s.controller.hasMore());
        QCOMPARE(s.controller.entries()->rowCount(), 3);
        s.storage.favoritePages["|c1"] = favPage({}, favFiles(3, 5));
        s.controller.loadMore();
        s.clock.advance(0);
        QVERIFY(!s.controller.loadMoreFailed());
        QCOMPARE(s.controller.entries()->rowCount(), 5);
    }

    void backClimbsAndLeavesFromTheRoot() {
        BrowseStage s;
        s.storage.favoritePages["|"] = favPage({favNode("Live", "live")}, {});
        s.storage.favoritePages["live|"] = favPage({}, {favNode("b.flac", "b")});
        s.controller.start();
        s.clock.advance(0);
        s.controller.openEntry(0);
        s.clock.advance(0);
        // The argument tells the two ways back apart: false is the back key, true the arrow on the
        // page. They differ only once a listing has failed.
        s.controller.goBack(false);
        s.clock.advance(0);
        QCOMPARE(s.controller.crumbs(), QStringList{"Jazz"});
        QCOMPARE(s.closes.size(), 0);
        // At the root nothing has to be listed, so the close request comes at once, without moving
        // the clock. It is only a request, and the controller goes on working below.
        s.controller.goBack(false);
        QCOMPARE(s.closes.size(), 1);
        // The parent fails: the back key stays on the error, the arrow leaves.
        s.controller.openEntry(0);
        s.clock.advance(0);
        s.storage.favoritePages["|"] = favFailure("gone");
        s.controller.goBack(false);
        s.clock.advance(0);
        QCOMPARE(s.closes.size(), 1);
        QVERIFY(s.controller.failed());
        s.controller.goBack(true);
        s.clock.advance(0);
        QCOMPARE(s.closes.size(), 2);
        // Crumb 0 lies before the favourite's root, so there is no folder to open and the call
        // returns false.
        QVERIFY(!s.controller.openCrumb(0));
    }

    void playsAFileOnceAtATime() {
        BrowseStage s;
        s.storage.favoritePages["|"] = favPage({favNode("Live", "live")}, {favNode("a.flac", "a"), favNode("b.flac", "b")});
        s.controller.start();
        s.clock.advance(0);
        // The request completes but the player refuses without a message, so the toast has to fall
        // back to a fixed text.
        s.storage.favoritePlay = ApiResult<FileFavoritePlayResponse>::success({false, ""});
        s.storage.favoritePlayDelayMs = 100;
        s.controller.openEntry(1);
        // Set as soon as the play is asked for, before any answer. While it is set, a tap on
        // another file is dropped; it is cleared after a refusal too.
        QCOMPARE(s.controller.playingNodeRef(), QString("a"));
        s.controller.openEntry(2);  // another file while one is asked for: ignored
        s.clock.advance(100);
        QCOMPARE(s.storage.calls.filter("favorite play"), QStringList{"favorite play 7 a"});
        QCOMPARE(s.toastTexts.size(), 1);
        QCOMPARE(s.toastTexts.first().at(0).toString(), QString("Play failed, please retry"));
        QCOMPARE(s.controller.playingNodeRef(), QString());
        // Without play on the player's file manager: said so, nothing sent; folders still open.
        s.controller.setProperty("playSupported", false);
        s.controller.openEntry(2);
        QCOMPARE(s.toasts.size(), 1);
        QCOMPARE(s.toasts.first().at(0).toString(), QString("fileFavoritesPlayUnsupported"));
        QCOMPARE(s.storage.calls.filter("favorite play").size(), 1);
    }
};

// Supplies main() with a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestFileFavoritesControllers)
#include "tst_file_favorites_controllers.moc"
