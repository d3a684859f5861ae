/*
 * Drives the cloud browser's controller with scripted folder listings and checks the storage calls
 * it makes, its rows, its breadcrumb and its toasts. A folder's path is the key throughout: it
 * picks the scripted listing, shows up in the call log and becomes the crumb once that listing has
 * succeeded. Answers arrive when the fake clock advances, so a test can look at the state between
 * a tap and its answer or let two listings overlap. A model tester watches the rows during all of
 * this.
 */
#include "fake_clock.h"
#include "scripted_storage_services.h"
#include "presentation/screens/storage/cloud_storage_browse_controller.h"
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// The cloud and WebDAV browser over a scripted player: which play request a
// tapped file sends and what it says, the breadcrumb that moves only once a
// folder listed, a handed-over root, and a cloudListing overtaken by a later one.
namespace {
// Builds child paths from the parent's: "" and "Jazz" give "/Jazz", and "/Jazz" with "Live" gives
// "/Jazz/Live". Keys in the scripted folders must match these paths exactly, or opening a row
// finds a different listing.
FolderListResponse cloudListing(const QString& folder, QStringList subfolders, QList<QPair<QString, QString>> files = {}) {
    FolderListResponse r;
    for (const QString& f : subfolders) r.folders.append(FolderItem{f, folder + "/" + f, {}, {}, {}, {}});
    for (const auto& [name, id] : files) r.files.append(FileItem{name, id});
    return r;
}
FolderListResponse failedCloudListing(const QString& message) {
    FolderListResponse r;
    r.isSuccess = false;
    r.message = message;
    return r;
}
// These two reach the user as raw text, while the other toasts are translation keys with
// arguments.
const QString kUnsupportedOnWebDav = QStringLiteral("暂不支持手机端直接播放，请在设备端操作");
const QString kWebDavPlayFailed = QStringLiteral("播放失败，请在设备端同屏操作");
}  // namespace

class TestCloudStorageBrowseController : public QObject {
    Q_OBJECT

    struct Stage {
        // Declaration order matters: the storage needs the clock, and the tester and the spy need
        // a controller that already exists and outlives them.
        FakeClock clock;
        ScriptedStorage storage{clock};
        CloudStorageBrowseController controller;
        // Checks the model's consistency as rows change and reports a breach as a failure of the
        // running test, even where the test itself asserts nothing about rows.
        QAbstractItemModelTester tester{controller.model(), QAbstractItemModelTester::FailureReportingMode::QtTest};
        QSignalSpy toasts{&controller, &CloudStorageBrowseController::toastRequested};

        // Everything is set before start, which decides from the hand-over whether the root must
        // be listed. Without the second argument the variant is invalid and the root is listed.
        void open(const QString& source, const QVariant& initial = {}) {
            controller.setServices(&storage);
            // Properties are set by name, as QML would do. A misspelt name would not fail here but
            // add a dynamic property that the controller never reads.
            controller.setProperty("source", source);
            controller.setProperty("title", "Drive");
            controller.setProperty("initialListing", initial);
            controller.start();
            clock.advance(0);
        }
        // Folders and files share one list of rows, so the index serves openFolder and tapFile
        // alike; -1 means the name is not shown.
        int rowOf(const QString& name) const {
            for (int i = 0; i < controller.model()->rowCount(); ++i)
                if (controller.model()->rowAt(i).value("name") == name) return i;
            return -1;
        }
        QStringList crumbPaths() const {
            QStringList out;
            for (const QVariant& c : controller.crumbs()) out << c.toMap().value("path").toString();
            return out;
        }
        // The last toast as "key arg..." (a raw text has no key).
        QString lastToast() const {
            if (toasts.isEmpty()) return {};
            QStringList parts{toasts.last().at(0).toString()};
            for (const QVariant& a : toasts.last().at(1).toList()) parts << a.toString();
            // An empty key leaves a leading space that the trim removes, so a raw text compares as
            // itself, while a key with an argument reads "nowPlaying b.flac".
            return parts.join(' ').trimmed();
        }
    };

private slots:
    void aTappedFileSendsItsDrivesPlay_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("toast");
        // The play list: the folder's music files with an id, in list order.
        QTest::newRow("baidu plays") << "baidu" << "b.flac" << true << true << "cloud id-b id-a,id-b b.flac"
                                     << "nowPlaying b.flac";
        // The request goes out just as for an accepted play; the player's answer alone changes the
        // toast.
        QTest::newRow("baidu refused") << "baidu" << "b.flac" << true << false << "cloud id-b id-a,id-b b.flac"
                                       << "playFailedRetry";
        QTest::newRow("baidu picture") << "baidu" << "c.jpg" << true << true << "" << "unsupportedFileType";
        QTest::newRow("baidu offline") << "baidu" << "a.mp3" << false << true << "" << "deviceNotConnectedError";
        QTest::newRow("webdav plays") << "webdav" << "a.mp3" << true << true << "webdav id-a id-a,id-b a.mp3"
                                      << "nowPlaying a.mp3";
        QTest::newRow("webdav refused") << "webdav" << "a.mp3" << true << false << "webdav id-a id-a,id-b a.mp3"
                                        << kWebDavPlayFailed;
        QTest::newRow("webdav picture") << "webdav" << "c.jpg" << true << true << "" << kUnsupportedOnWebDav;
        // A music file without an id cannot be requested, so it gets the failed-play text with no
        // call made, unlike the picture, which is refused for its type.
        QTest::newRow("webdav without id") << "webdav" << "d.wav" << true << true << "" << kWebDavPlayFailed;
    }
    void aTappedFileSendsItsDrivesPlay() {
        QFETCH(QString, source);
        QFETCH(QString, file);
        QFETCH(bool, connected);
        QFETCH(bool, accepted);
        QFETCH(QString, call);
        QFETCH(QString, toast);
        Stage s;
        // Two playable files and two that must stay out of the play list: a picture, and a music
        // file with an empty id.
        s.storage.folders[""] = cloudListing("", {"Jazz"}, {{"a.mp3", "id-a"}, {"b.flac", "id-b"}, {"c.jpg", "id-c"}, {"d.wav", ""}});
        s.storage.connected = connected;
        // The reason "no" must not surface: the expected toast is the drive's fixed text.
        if (!accepted) s.storage.nextOutcome = Outcome<>::failure(OutcomeKind::Refused, "no");
        s.open(source);
        // The trailing space is the root's empty path after the word "list".
        QCOMPARE(s.storage.calls, QStringList{"list "});
        s.controller.tapFile(s.rowOf(file));
        s.clock.advance(0);
        // Skips the root listing; an empty column means the tap must not reach the player at all.
        QCOMPARE(s.storage.calls.mid(1), call.isEmpty() ? QStringList() : QStringList{call});
        QCOMPARE(s.lastToast(), toast);
    }

    void aFailedFolderLeavesTheBreadcrumb() {
        Stage s;
        s.storage.folders[""] = cloudListing("", {"Jazz"});
        s.storage.folders["/Jazz"] = cloudListing("/Jazz", {"Live"}, {{"a.flac", "1"}});
        s.storage.folders["/Jazz/Live"] = failedCloudListing("获取文件夹列表失败");
        s.open("baidu");
        s.controller.openFolder(s.rowOf("Jazz"));
        s.clock.advance(0);
        QCOMPARE(s.crumbPaths(), (QStringList{"", "/Jazz"}));
        s.controller.openFolder(s.rowOf("Live"));
        s.clock.advance(0);
        // The tapped folder never became the current one, so its crumb must not appear, although
        // its error text replaces the rows.
        QCOMPARE(s.crumbPaths(), (QStringList{"", "/Jazz"}));
        QCOMPARE(s.controller.errorText(), QString("获取文件夹列表失败"));
        QCOMPARE(s.controller.model()->rowCount(), 0);
        // Retry lists the folder last shown, not the one tapped.
        s.storage.calls.clear();
        s.controller.reload();
        s.clock.advance(0);
        QCOMPARE(s.storage.calls, QStringList{"list /Jazz"});
        QCOMPARE(s.controller.errorText(), QString());
        QVERIFY(s.rowOf("a.flac") >= 0);
    }

    void theFirstCrumbListsTheRoot() {
        Stage s;
        s.storage.folders[""] = cloudListing("", {"A"});
        s.storage.folders["/A"] = cloudListing("/A", {"B"});
        s.storage.folders["/A/B"] = cloudListing("/A/B", {"C"});
        s.open("webdav");
        for (const QString& name : {"A", "B", "C"}) {
            s.controller.openFolder(s.rowOf(name));
            // Each listing must arrive before the next tap, because "B" is not a row until "/A"
            // has been listed.
            s.clock.advance(0);
        }
        // The root plus three folders.
        QCOMPARE(s.crumbPaths().size(), 4);
        // Back goes one step once the parent listed.
        QVERIFY(s.controller.goBack());
        s.clock.advance(0);
        QCOMPARE(s.crumbPaths(), (QStringList{"", "/A", "/A/B"}));
        s.storage.calls.clear();
        // Jumps two levels at once and drops the crumbs behind the one tapped.
        s.controller.openCrumb(0);
        s.clock.advance(0);
        QCOMPARE(s.storage.calls, QStringList{"list "});
        QCOMPARE(s.crumbPaths(), QStringList{""});
        // At the root there is no step left, and false tells the caller so.
        QVERIFY(!s.controller.goBack());
    }

    void aHandedOverRootIsNotListedAgain() {
        Stage s;
        s.storage.folders[""] = cloudListing("", {"Fresh"});
        // The handed-over root holds "Music" while the storage would answer "Fresh", so the rows
        // reveal which of the two was used.
        s.open("webdav", QVariant::fromValue(cloudListing("", {"Music"}, {{"a.flac", "/a.flac"}})));
        QVERIFY(s.storage.calls.isEmpty());
        // One folder and one file, there without any call or clock step after start.
        QCOMPARE(s.controller.model()->rowCount(), 2);
        QVERIFY(!s.controller.loading());
        // Refresh at the root lists it without a folder.
        s.controller.reload();
        s.clock.advance(0);
        QCOMPARE(s.storage.calls, QStringList{"list "});
        QVERIFY(s.rowOf("Fresh") >= 0);
        // A failedCloudListing hand-over is listed at once.
        Stage t;
        t.storage.folders[""] = cloudListing("", {"Fresh"});
        t.open("webdav", QVariant::fromValue(failedCloudListing("nope")));
        QCOMPARE(t.storage.calls, QStringList{"list "});
    }

    void aLaterListingWins() {
        Stage s;
        s.storage.folders[""] = cloudListing("", {"Slow", "Fast"});
        s.storage.folders["/Slow"] = cloudListing("/Slow", {}, {{"slow.flac", "1"}});
        s.storage.folders["/Fast"] = cloudListing("/Fast", {}, {{"fast.flac", "2"}});
        s.storage.listDelayMs["/Slow"] = 1'000;
        s.open("baidu");
        s.controller.openFolder(s.rowOf("Slow"));
        // The root's rows must stay up while the first folder loads, or this name would not be
        // found and the second tap would miss.
        s.controller.openFolder(s.rowOf("Fast"));
        s.clock.advance(0);
        // The second folder hangs from the root, not from "/Slow", which was tapped but never
        // shown.
        QCOMPARE(s.crumbPaths(), (QStringList{"", "/Fast"}));
        // The overtaken answer arrives last and changes nothing.
        s.clock.advance(1'000);
        QCOMPARE(s.crumbPaths(), (QStringList{"", "/Fast"}));
        QVERIFY(s.rowOf("fast.flac") >= 0);
        QCOMPARE(s.rowOf("slow.flac"), -1);
    }
};

QTEST_MAIN(TestCloudStorageBrowseController)
#include "tst_cloud_storage_browse_controller.moc"
