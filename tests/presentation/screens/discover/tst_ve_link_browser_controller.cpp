/*
 * Drives the storage browser's controller against a scripted player and checks its cache, paths,
 * paging, errors and playback. Each request to the script is logged, takes its place in the log as
 * its number, and waits as a coroutine until the test answers that number. The answer is stored
 * first, then released, and events are processed so that the controller can take it in before the
 * test looks at the result. Tests can therefore answer late, out of order, or after the player has
 * changed or the controller was disposed. The static text, icon and naming helpers are checked
 * directly, without the script.
 */
#include "presentation/screens/discover/ve_link_browser_controller.h"
#include "presentation/screens/discover/ve_link_browser_source.h"
#include <QAbstractItemModelTester>
#include <QCoroSignal>
#include <QSignalSpy>
#include <QTest>

// The storage-link browser's state over a player whose answers the test
// releases one at a time, so stale answers can arrive late on purpose.
namespace {
VeLinkFile file(const QString& path, bool directory = false) {
    // The name is what follows the last slash, so "/a/b" gives "b". Whatever is not a folder
    // counts as playable here; a test that needs an unplayable file builds its VeLinkFile itself.
    return VeLinkFile{path.section(u'/', -1), path, directory, !directory};
}
VeLinkDirectory page(const QString& storage, const QString& path, int number, QList<VeLinkFile> items, bool more = false) {
    return VeLinkDirectory{storage, path, number, std::move(items), more};
}
ApiError code(const QString& c) { return ApiError::make(ApiError::Kind::Other, c); }

class ScriptedVeLinkSource : public VeLinkBrowserSource {
    Q_OBJECT
public:
    ScriptedVeLinkSource() : VeLinkBrowserSource(nullptr) {}
    QStringList calls;  // "storages", "browse id path page refresh", "play id path"
    QString key = "SN-1|10.0.0.5";
    bool online = true;

    QString deviceKey() const override { return key; }
    bool deviceOnline() const override { return online; }
    // Another player (or none) becomes current, or the link changes.
    void switchTo(const QString& next, bool answers = true) {
        key = next;
        online = answers;
        emit deviceStateChanged();
    }

    QCoro::Task<ApiResult<QList<VeLinkStorage>>> storages() override {
        // A QCoro task runs at once up to its first wait, so the call is logged and numbered
        // before the caller gets its task back. take() removes the answer, so one number serves
        // one request.
        const int call = record("storages");
        co_await until(call);
        co_return m_storages.take(call);
    }
    QCoro::Task<ApiResult<VeLinkDirectory>> browse(QString id, QString path, int pageNumber, bool refresh) override {
        // The first page of folder /a logs as "browse s1 /a 1". A refresh adds a trailing word, so
        // tests that compare the plain text also check that no refresh was asked for.
        const int call = record(QString("browse %1 %2 %3%4").arg(id, path).arg(pageNumber).arg(refresh ? " refresh" : ""));
        co_await until(call);
        co_return m_pages.take(call);
    }
    QCoro::Task<ApiDone> play(QString id, QString path) override {
        const int call = record("play " + id + ' ' + path);
        co_await until(call);
        co_return m_plays.take(call);
    }
    void answerStorages(int call, ApiResult<QList<VeLinkStorage>> r) { m_storages.insert(call, r); release(call); }
    void answerBrowse(int call, ApiResult<VeLinkDirectory> r) { m_pages.insert(call, r); release(call); }
    void answerPlay(int call, ApiDone r) { m_plays.insert(call, r); release(call); }
    int last() const { return int(calls.size()) - 1; }

signals:
    void released();

private:
    // The number is the entry's index in calls: the first request is 0, and last() gives -1 before
    // there is any.
    int record(const QString& what) {
        calls << what;
        return int(calls.size()) - 1;
    }
    // The signal carries no number, so a waiter wakes on every answer and waits again unless its
    // own number is in the set. A number released before the wait begins passes straight through.
    QCoro::Task<> until(int call) {
        while (!m_released.contains(call)) co_await qCoro(this, &ScriptedVeLinkSource::released);
    }
    // The number joins the set before the signal goes out, or the woken coroutine would find it
    // missing and wait again. For the same reason the answer must already be in its table.
    // Processing events lets queued continuations run before the test goes on.
    void release(int call) {
        m_released.insert(call);
        emit released();
        QCoreApplication::processEvents();
    }
    QSet<int> m_released;
    QHash<int, ApiResult<QList<VeLinkStorage>>> m_storages;
    QHash<int, ApiResult<VeLinkDirectory>> m_pages;
    QHash<int, ApiDone> m_plays;
};

const QList<VeLinkStorage> kStorages{{"s1", "Disk", "local", true}, {"s2", "Cloud", "baidu", true}};

struct VeLinkStage {
    ScriptedVeLinkSource source;
    VeLinkBrowserController controller;
    // Starts with the storage list already loaded: that request is number 0, so the first browse
    // in a test is number 1.
    VeLinkStage() {
        controller.setSource(&source);
        controller.startLoadingStorages();
        source.answerStorages(0, ApiResult<QList<VeLinkStorage>>::success(kStorages));
    }
    // Opens storage `index` at "/" with `items` as its first page.
    void open(int index, QList<VeLinkFile> items, bool more = false) {
        // last() must be the browse this selection has just sent. A storage whose root is cached
        // sends none, so use this once per storage.
        controller.selectStorage(index);
        source.answerBrowse(source.last(), ApiResult<VeLinkDirectory>::success(
                                               page(kStorages[index].id, "/", 1, std::move(items), more)));
    }
    QStringList paths() {
        QStringList out;
        for (const auto& f : controller.directory().items) out << f.path;
        return out;
    }
};
}  // namespace

class TestVeLinkBrowserController : public QObject {
    Q_OBJECT
private slots:
    void reselectingAStorageUsesTheCache() {
        VeLinkStage s;
        s.open(0, {file("/a", true), file("/x.flac")});
        QCOMPARE(s.source.calls, (QStringList{"storages", "browse s1 / 1"}));
        // overview() leaves the storage but keeps its cached folder, so selecting it again shows
        // the rows with the log still at two requests.
        s.controller.overview();
        QVERIFY(!s.controller.currentStorage());
        s.controller.selectStorage(0);
        QCOMPARE(s.source.calls.size(), 2);
        QCOMPARE(s.paths(), (QStringList{"/a", "/x.flac"}));
    }

    void aLoadLeftBehindIsDroppedAndRunsAgainOnReturn() {
        VeLinkStage s;
        s.open(0, {file("/a", true)});
        s.controller.openFolder("/a");
        const int slow = s.source.last();
        s.controller.back();
        QCOMPARE(s.controller.path(), QString("/"));
        // The late answer must not fill /a, though the folder's entry stays in the cache beside
        // the root, giving a count of 2. Opening /a again therefore starts empty and loading, with
        // no late.flac in it.
        s.source.answerBrowse(slow, ApiResult<VeLinkDirectory>::success(page("s1", "/a", 1, {file("/a/late.flac")})));
        QCOMPARE(s.controller.cachedDirectoryCount(), 2);
        s.controller.openFolder("/a");
        QCOMPARE(s.source.calls.last(), QString("browse s1 /a 1"));
        QVERIFY(s.paths().isEmpty());
        QVERIFY(s.controller.directory().loading);
    }

    void foldersAreNamedByTheirTrail() {
        VeLinkStage s;
        QVERIFY(s.controller.breadcrumbs().isEmpty());
        s.open(1, {file("/Jazz", true)});
        // This folder's load is never answered: the trail needs the path alone. The root takes the
        // storage's name, then each segment extends the path before it, so "Blue Note" leads to
        // "/Jazz/Blue Note".
        s.controller.openFolder("/Jazz/Blue Note");
        QVariantList expected;
        for (const auto& [label, path] : {std::pair{"Cloud", "/"}, {"Jazz", "/Jazz"}, {"Blue Note", "/Jazz/Blue Note"}})
            expected << QVariantMap{{"label", label}, {"path", path}};
        QCOMPARE(s.controller.breadcrumbs(), expected);
    }

    void fileIcons_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("directory");
        QTest::addColumn<bool>("playable");
        QTest::addColumn<QString>("icon");
        QTest::newRow("folder") << "Jazz.jpg" << true << false << "icon_folder.svg";
        QTest::newRow("playable") << "a.flac" << false << true << "icon_music_library_song.svg";
        QTest::newRow("picture, any case") << "cover.JPEG" << false << false << "icon_file_photo.svg";
        QTest::newRow("lyrics") << "a.lrc" << false << false << "icon_file_text.svg";
        QTest::newRow("no extension") << "README" << false << false << "icon_file_unknown.svg";
        // The song icon comes from the playable flag and not from the extension, so a music file
        // that can't be played falls to unknown.
        QTest::newRow("unplayable music") << "a.dsf" << false << false << "icon_file_unknown.svg";
    }
    void fileIcons() {
        QFETCH(QString, name);
        QFETCH(bool, directory);
        QFETCH(bool, playable);
        QFETCH(QString, icon);
        QCOMPARE(VeLinkBrowserController::fileIcon(VeLinkFile{name, "/" + name, directory, playable}), icon);
    }

    // Another player turns the page into a message for good: back leaves it
    // even from a folder, and taps play nothing.
    void anotherPlayerEndsTheBrowse() {
        VeLinkStage s;
        s.open(0, {file("/x.flac")});
        QVERIFY(!s.controller.backLeavesPage());
        s.source.switchTo("SN-1|10.0.0.5");  // the same player, its link moved
        QVERIFY(!s.controller.deviceChanged());
        s.source.switchTo("SN-2|10.0.0.9");
        QVERIFY(s.controller.deviceChanged());
        QVERIFY(s.controller.backLeavesPage());
        s.source.switchTo("SN-1|10.0.0.5");  // coming back does not undo it
        QVERIFY(s.controller.deviceChanged());
        // Row 0 was loaded and s2 is a known storage, so an unchanged request count shows that the
        // ended browse blocks both calls.
        const int calls = int(s.source.calls.size());
        s.controller.playItem(0);
        s.controller.selectStorageById("s2");
        QCOMPARE(s.source.calls.size(), calls);
    }

    void noPlayWithoutAnAnsweringPlayer() {
        VeLinkStage s;
        s.open(0, {file("/x.flac")});
        s.source.switchTo("SN-1|10.0.0.5", false);
        QVERIFY(!s.controller.connected());
        s.controller.playItem(0);
        QCOMPARE(s.source.calls.last(), QString("browse s1 / 1"));
    }

    // An update-required answer hands over to the player's screen once, a turn
    // later, and only while the same player answers.
    void updatePromptComesOnce() {
        VeLinkStage s;
        QSignalSpy prompts(&s.controller, &VeLinkBrowserController::updatePromptDue);
        s.controller.selectStorage(0);
        s.source.answerBrowse(s.source.last(), ApiResult<VeLinkDirectory>::failure(code("VELINK_UPDATE_REQUIRED")));
        QVERIFY(s.controller.updateRequired());
        QCOMPARE(prompts.size(), 0);
        QTRY_COMPARE(prompts.size(), 1);
        s.controller.retryDirectory();
        s.source.answerBrowse(s.source.last(), ApiResult<VeLinkDirectory>::failure(code("VELINK_UPDATE_REQUIRED")));
        // Gives a second prompt time to arrive, so a count of 1 means none was sent and not that
        // one was still pending.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QCOMPARE(prompts.size(), 1);

        // A fresh controller, since the first has used up its one prompt. Here the player changes
        // while the prompt is pending, which must cancel it.
        VeLinkStage other;
        QSignalSpy none(&other.controller, &VeLinkBrowserController::updatePromptDue);
        other.controller.selectStorage(0);
        other.source.answerBrowse(other.source.last(), ApiResult<VeLinkDirectory>::failure(code("VELINK_UPDATE_REQUIRED")));
        other.source.switchTo("SN-2|10.0.0.9");  // before the turn is over
        QCoreApplication::processEvents();
        QCOMPARE(none.size(), 0);
    }

    void pickingAStorageOpensIt() {
        VeLinkStage s;
        s.controller.selectStorageById("s2");
        QCOMPARE(s.source.calls.last(), QString("browse s2 / 1"));
        QCOMPARE(s.controller.currentStorage()->id, QString("s2"));
        s.controller.selectStorageById("gone");
        QCOMPARE(s.controller.currentStorage()->id, QString("s2"));
    }

    void backClimbsOneSegment_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("two segments") << "/a/b" << "/a";
        QTest::newRow("one segment") << "/a" << "/";
        // A trailing slash adds no segment: "/a/b/" climbs to "/a", not to "/a/b".
        QTest::newRow("trailing slash") << "/a/b/" << "/a";
        QTest::newRow("root") << "/" << "overview";
    }
    void backClimbsOneSegment() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        VeLinkStage s;
        s.open(0, {});
        // open() already stands at the root, so only the deeper rows open a folder. Its load is
        // left unanswered, which means back() must work while a folder loads.
        if (from != u"/") s.controller.openFolder(from);
        s.controller.back();
        QCOMPARE(s.controller.currentStorage() ? s.controller.path() : QString("overview"), to);
    }

    void nextPagesAddOnlyNewPaths() {
        VeLinkStage s;
        s.open(0, {file("/1.flac"), file("/2.flac")}, true);
        // The view's rows grow in place: nothing it shows is removed or reset.
        PagedListModel* rows = s.controller.items();
        QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        s.controller.loadMore();
        QCOMPARE(s.source.calls.last(), QString("browse s1 / 2"));
        s.controller.loadMore();  // one load at a time
        QCOMPARE(s.source.calls.size(), 3);
        // /2.flac repeats the first page and /3.flac repeats within the second, so 2 + 3 items end
        // as 3 rows.
        s.source.answerBrowse(s.source.last(),
                              ApiResult<VeLinkDirectory>::success(page("s1", "/", 2, {file("/2.flac"), file("/3.flac"), file("/3.flac")})));
        QCOMPARE(s.paths(), (QStringList{"/1.flac", "/2.flac", "/3.flac"}));
        QCOMPARE(rows->rowCount(), 3);
        QCOMPARE(rows->rowAt(2).value("path").toString(), QString("/3.flac"));
        QCOMPARE(removed.size(), 0);
        QCOMPARE(resets.size(), 0);
        QVERIFY(!s.controller.directory().hasMore);
        s.controller.loadMore();  // nothing more to load
        QCOMPARE(s.source.calls.size(), 3);
    }

    void anAnswerForAnotherPageIsInvalid() {
        VeLinkStage s;
        s.open(0, {file("/1.flac")}, true);
        s.controller.loadMore();
        // Page 2 was asked for, but the answer calls itself page 1. It is refused whole: /9.flac
        // is not added, the rows and the page number stay, and the error is set. Since the page is
        // still 1, the retry asks for page 2 again.
        s.source.answerBrowse(s.source.last(), ApiResult<VeLinkDirectory>::success(page("s1", "/", 1, {file("/9.flac")}, true)));
        QCOMPARE(s.controller.directory().errorCode, std::optional<QString>("INVALID_RESPONSE"));
        QCOMPARE(s.paths(), QStringList{"/1.flac"});
        QCOMPARE(s.controller.directory().page, 1);
        // The retry asks for the same further page again.
        s.controller.retryDirectory();
        QCOMPARE(s.source.calls.last(), QString("browse s1 / 2"));
    }

    void aVanishedStorageIsForgotten() {
        VeLinkStage s;
        s.open(1, {file("/c.flac")});
        s.controller.startLoadingStorages();
        // The new list lacks s2, the open storage. Its selection and its cached folder must both
        // go, or the page would go on showing a storage that is no longer listed.
        s.source.answerStorages(s.source.last(), ApiResult<QList<VeLinkStorage>>::success({kStorages[0]}));
        QVERIFY(!s.controller.currentStorage());
        QCOMPARE(s.controller.cachedDirectoryCount(), 0);
        // A failed reload keeps the list and reports its code.
        s.controller.startLoadingStorages();
        s.source.answerStorages(s.source.last(), ApiResult<QList<VeLinkStorage>>::failure(code("VELINK_UPDATE_REQUIRED")));
        QCOMPARE(s.controller.storagesError(), std::optional<QString>("VELINK_UPDATE_REQUIRED"));
        QCOMPARE(s.controller.storages().size(), 1);
    }

    void onePlayAtATime() {
        VeLinkStage s;
        s.open(0, {file("/d", true), file("/x.flac")});
        // The outer optional is empty until play() finishes; the inner one holds the error code.
        // With a single level, a play still running would look like one that ended without a code.
        std::optional<std::optional<QString>> first, second, folder;
        auto run = [](VeLinkBrowserController& c, VeLinkFile f, std::optional<std::optional<QString>>& out) -> QCoro::Task<> {
            out = co_await c.play(f);
        };
        auto t1 = run(s.controller, file("/x.flac"), first);
        QCOMPARE(s.controller.playingKey(), std::optional<QString>("s1:/x.flac"));
        auto t2 = run(s.controller, file("/x.flac"), second);
        QCOMPARE(second, std::optional<std::optional<QString>>(QString("BUSY")));
        // The first play is still running, yet a folder gives UNSUPPORTED_MEDIA and not BUSY, so
        // the kind of item is judged before the running play.
        auto t3 = run(s.controller, file("/d", true), folder);
        QCOMPARE(folder, std::optional<std::optional<QString>>(QString("UNSUPPORTED_MEDIA")));
        QCOMPARE(s.source.calls.last(), QString("play s1 /x.flac"));
        s.source.answerPlay(s.source.last(), ApiDone::failure(code("PLAY_TIMEOUT")));
        QCOMPARE(first, std::optional<std::optional<QString>>(QString("PLAY_TIMEOUT")));
        QVERIFY(!s.controller.playingKey());
    }

    void answersAfterDisposeChangeNothing() {
        VeLinkStage s;
        s.controller.selectStorage(0);
        const int browse = s.source.last();
        s.controller.startLoadingStorages();
        const int storages = s.source.last();
        QSignalSpy changed(&s.controller, &VeLinkBrowserController::changed);
        s.controller.dispose();
        s.source.answerBrowse(browse, ApiResult<VeLinkDirectory>::success(page("s1", "/", 1, {file("/x.flac")})));
        // An empty list would wipe both storages if it were still taken in, so the size of 2 below
        // shows that it was dropped.
        s.source.answerStorages(storages, ApiResult<QList<VeLinkStorage>>::success({}));
        QCOMPARE(changed.size(), 0);
        QCOMPARE(s.controller.storages().size(), 2);
        QVERIFY(s.paths().isEmpty());
    }

    void textsForCodes_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("load");
        QTest::addColumn<QString>("play");
        QTest::newRow("update") << "VELINK_UPDATE_REQUIRED" << "velinkUpdateRequired" << "velinkUpdateRequired";
        QTest::newRow("not found") << "STORAGE_NOT_FOUND" << "velinkStorageUnavailable" << "velinkStorageUnavailable";
        // BUSY has a text of its own for a play but falls back to the general failure for a load,
        // so the two mappings can't be merged.
        QTest::newRow("busy") << "BUSY" << "velinkLoadFailed" << "velinkPreparing";
        QTest::newRow("auth") << "AUTH_REQUIRED" << "velinkLoadFailed" << "velinkAuthRequired";
        QTest::newRow("other") << "INVALID_RESPONSE" << "velinkLoadFailed" << "playFailedRetry";
    }
    void textsForCodes() {
        QFETCH(QString, code);
        QFETCH(QString, load);
        QCOMPARE(VeLinkBrowserController::loadErrorKey(code), load);
        QFETCH(QString, play);
        QCOMPARE(VeLinkBrowserController::playErrorKey(code), play);
    }

    void namesSharedByStoragesAreNumbered() {
        const QList<VeLinkStorage> list{{"a", "Pan", "pan115", true}, {"b", "Disk", "local", true}, {"c", "Pan", "pan115", false}};
        // Numbers follow list order and go to names that occur more than once: the third entry
        // becomes "Pan 2" because it is the second of its name, while "Disk" stays bare.
        QCOMPARE(VeLinkBrowserController::displayNames(list), (QStringList{"Pan 1", "Disk", "Pan 2"}));
    }

    void failuresGiveTheirCode_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        // Kind Other passes on a message that reads as a code, while free text such as "socket
        // closed" becomes the general code. With kind Format even the code-like "BAD" is replaced,
        // so the kind counts as well as the wording.
        QTest::newRow("player code") << int(ApiError::Kind::Other) << "AUTH_REQUIRED" << "AUTH_REQUIRED";
        QTest::newRow("prose") << int(ApiError::Kind::Other) << "socket closed" << "BACKEND_UNAVAILABLE";
        QTest::newRow("format") << int(ApiError::Kind::Format) << "BAD" << "BACKEND_UNAVAILABLE";
    }
    void failuresGiveTheirCode() {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(QString, expected);
        QCOMPARE(VeLinkBrowserSource::errorCode(ApiError::make(ApiError::Kind(kind), message)), expected);
    }
};

QTEST_GUILESS_MAIN(TestVeLinkBrowserController)
#include "tst_ve_link_browser_controller.moc"
