#include "connected_shell_stage.h"
#include "fake_device_routes.h"
#include "fake_music_library.h"
#include "fake_player.h"
#include "generated/l10n/message_catalogue.h"
#include "my_app.h"
#include "providers/toast_utils.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

// Selection and batch actions on the songs tab over the real root and a
// loopback player: entering selection, Select All across pages that were
// never loaded, the batch sheet's favourite reaching the player as one
// whole-library task, its progress and result, and an unfinished task's banner.
class TestScreenLibraryBatch : public QObject {
    Q_OBJECT

    struct Stage : ConnectedShellStage {
        FakeMusicLibrary library{500};
        // The player's task replies: the created task's state, then each status read's.
        QByteArray createState = "running";
        QByteArray statusState = "succeeded";
        bool dropCreate = false;
        QString taskId;
        qint64 total = 0;

        ~Stage() { player.stop(); }
        static QByteArray task(const QString& id, const QByteArray& state, qint64 done, qint64 total) {
            return QJsonDocument(QJsonObject{{"code", 1}, {"taskId", id}, {"state", QString::fromLatin1(state)},
                                             {"succeeded", done}, {"total", total}, {"remaining", total - done}})
                .toJson(QJsonDocument::Compact);
        }
        bool start() {
            if (!serveHandshake("SN-B", R"({"httpMusicCategoryPagingV1":true})")) return false;
            FakeDeviceRoutes::installCommandRoute(player);
            library.install(player);
            player.setRouteHandler("POST", "/music/library/batch/task", [this](const RecordedRequest& r) {
                const QJsonObject request = QJsonDocument::fromJson(r.body).object();
                taskId = request.value("clientCommandId").toString();
                total = library.songCount() - request.value("excluded").toArray().size();
                if (dropCreate) return FakeReply::drop();
                return FakeReply::json(task(taskId, createState, 120, total));
            });
            // Batches of an explicit selection: their answers are lost while dropCreate holds.
            player.setRouteHandler("POST", "/music/library/batch", [this](const RecordedRequest&) {
                return dropCreate ? FakeReply::drop() : FakeReply::json(R"({"code":1})");
            });
            player.setRouteHandler("GET", "/music/library/batch/task/status", [this](const RecordedRequest& r) {
                return FakeReply::json(task(r.queryValue("taskId"), statusState, total, total));
            });
            return showAndConnect();
        }
        QString title() const { return item("music-library-title")->property("text").toString(); }
        QStringList toasts() { return screen.app().toasts().messages(); }
        // The songs tab of a freshly opened page (a page a failed run left open goes first).
        bool openSongs() {
            if (!leavePage()) return false;
            if (!open("home_music_library_card", "music-management-page")) return false;
            if (!QTest::qWaitFor([&] { return item("library-stat-songs") != nullptr; }, 10'000)) return false;
            if (!click("music-library-tab-1")) return false;
            return QTest::qWaitFor([&] {
                QQuickItem* list = item("songs-list");
                return list && list->property("count").toInt() == 200 &&
                       (title() == u"Songs(500)" || !screen.app().localeProvider().localeName().startsWith(u"en"));
            }, 15'000);
        }
        bool longPress(const QString& row) {
            QQuickItem* it = waitFor(row) ? item(row) : nullptr;
            return it && QMetaObject::invokeMethod(it, "longPressed");
        }
        bool leavePage() {
            if (item("music-library-selection-close")) click("music-library-selection-close");
            return leave("music-library-back", "music-management-page");
        }
    };

    std::unique_ptr<Stage> m_stage;
    std::unique_ptr<Stage> m_arabic;  // mirrored from its first frame, for the right-to-left rows

private slots:
    void initTestCase() {
        m_stage = std::make_unique<Stage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanupTestCase() {
        m_arabic.reset();
        m_stage.reset();
    }

    void selectAllThenFavourite_data() { QmlScreenStage::addWindowSizes(); }
    void selectAllThenFavourite() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.resizeTo(size));
        s.dropCreate = false;
        s.createState = "running";
        s.statusState = "succeeded";
        QVERIFY(s.openSongs());

        // A long press enters selection with that song; back would leave only the selection.
        QVERIFY(s.longPress("song-row-0"));
        QTRY_COMPARE(s.title(), QString("Selected 1 song"));
        QVERIFY(s.item("music-library-select-all"));
        QVERIFY(!s.item("music-library-song-sort"));

        // Select All counts the 300 songs that were never loaded; three unticked leave 497.
        const int pagesRead = s.player.requestCount("/music/music_list");
        QVERIFY(s.click("music-library-select-all"));
        QTRY_COMPARE(s.title(), QString("Selected 500 songs"));
        for (const char* row : {"song-row-0", "song-row-1", "song-row-2"}) QVERIFY(s.click(row));
        QTRY_COMPARE(s.title(), QString("Selected 497 songs"));
        QCOMPARE(s.player.requestCount("/music/music_list"), pagesRead);
        QVERIFY(!s.shot("music_library_selection_" + suffix).isEmpty());

        s.player.clearLog();
        QVERIFY(s.click("music-library-batch"));
        QVERIFY(s.waitAndClick("song-batch-favorite"));
        QVERIFY(s.player.waitForRequest("/music/library/batch/task"));
        const QList<RecordedRequest> created = s.player.requests("/music/library/batch/task");
        QCOMPARE(created.size(), 1);
        const QJsonObject request = QJsonDocument::fromJson(created.first().body).object();
        QCOMPARE(request.value("action").toString(), QString("favorite"));
        QCOMPARE(request.value("selection").toString(), QString("all"));
        QCOMPARE(request.value("excluded").toArray().size(), 3);

        // The progress view while the player works, then the success and no selection.
        QTRY_COMPARE(s.item("library-batch-progress-text")->property("text").toString(),
                     QString("Processing 120/497 songs"));
        QVERIFY(!s.shot("music_library_batch_progress_" + suffix).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(s.toasts().contains("Added 497 songs to favorites"), 10'000);
        QTRY_COMPARE(s.title(), QString("Songs(500)"));
        QVERIFY(!s.item("music-library-pending-batch-task"));
        QVERIFY(s.leavePage());
    }

    // A task whose answer was lost is not confirmed: the result says so, and
    // after "Later" the banner leads back to it, which reads its status.
    void lostAnswerLeavesAPendingTask() {
        Stage& s = *m_stage;
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        s.dropCreate = true;
        QVERIFY(s.openSongs());
        QVERIFY(s.longPress("song-row-3"));
        QVERIFY(s.click("song-row-4"));
        QTRY_COMPARE(s.title(), QString("Selected 2 songs"));
        QVERIFY(s.click("music-library-batch"));
        QVERIFY(s.waitAndClick("song-batch-favorite"));
        // Explicit selections go out as batches of songs, not as a device task.
        QVERIFY(s.player.waitForRequest("/music/library/batch"));
        QVERIFY(s.waitFor("library-batch-later", 15'000));
        QTRY_VERIFY(s.item("library-batch-result-text")->property("text").toString().contains("not confirmed"));
        QVERIFY(!s.shot("music_library_batch_result_1180x820").isEmpty());
        QVERIFY(s.click("library-batch-later"));
        QTRY_VERIFY(s.item("music-library-pending-batch-task"));
        QVERIFY(!s.shot("music_library_batch_banner_1180x820").isEmpty());
        QVERIFY(s.leavePage());
        s.dropCreate = false;
    }

    // Delete asks whether the files go too: off at first, the library-only hint
    // under it; ticked (the row or its box), the warning that a whole CUE/ISO
    // file goes with a track. Cancel sends nothing; Confirm sends the choice.
    void deleteAsksWhetherTheFilesGo_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void deleteAsksWhetherTheFilesGo() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        if (language != u"en" && !m_arabic) {
            m_stage.reset();  // one app at a time: the English rows and cases come first
            m_arabic = std::make_unique<Stage>();
            m_arabic->useLanguage(language);
            QVERIFY2(m_arabic->start(), qPrintable(m_arabic->screen.errorString()));
        }
        Stage& s = language == u"en" ? *m_stage : *m_arabic;
        const MessageCatalogue texts = MessageCatalogue::lookup(language, {});
        QVERIFY(s.resizeTo(size));
        s.dropCreate = false;
        s.createState = "running";
        s.statusState = "succeeded";
        QVERIFY(s.openSongs());
        QVERIFY(s.longPress("song-row-0"));
        QVERIFY(s.waitAndClick("music-library-select-all"));
        const auto openDialog = [&] {
            const bool open = s.waitAndClick("music-library-batch") && s.waitFor("song-batch-delete") &&
                              s.pressAtRest("song-batch-delete") && s.waitFor("batch-delete-physical") &&
                              s.waitAtRest("batch-delete-physical");
            if (!open) qWarning().noquote() << "no delete dialog; shown:" << QuickItems::shownNames(s.window->contentItem()).join(u' ');
            return open;
        };
        const auto hint = [&](const char* name) {
            QQuickItem* shown = s.item(name);
            return shown ? shown->property("text").toString() : QString();
        };
        QVERIFY(openDialog());
        QCOMPARE(s.item("appConfirmationTitle")->property("text").toString(),
                 texts.message("libraryBatchDeleteChoice", {500}));
        QCOMPARE(hint("batch-delete-library-only"), texts.message("libraryBatchRemoveHint"));
        QVERIFY(!s.item("batch-delete-physical-box")->property("checked").toBool());
        QVERIFY(!s.shot("music_library_batch_delete_" + suffix).isEmpty());
        QVERIFY(s.click("batch-delete-physical"));
        QTRY_COMPARE(hint("batch-delete-files-hint"), texts.message("libraryBatchDeleteFilesHint"));
        QVERIFY(s.item("batch-delete-physical-box")->property("checked").toBool());
        QVERIFY(!s.item("batch-delete-library-only"));
        QVERIFY(!s.shot("music_library_batch_delete_files_" + suffix).isEmpty());
        // Its box toggles it back.
        QVERIFY(s.click("batch-delete-physical-box"));
        QTRY_COMPARE(hint("batch-delete-library-only"), texts.message("libraryBatchRemoveHint"));

        s.player.clearLog();
        QVERIFY(s.click("batch-delete-cancel"));
        QTRY_VERIFY(!s.item("song-batch-delete-dialog"));
        QVERIFY(s.item("music-library-select-all"));  // still selecting: nothing was chosen

        // Opened again, the box is off again; ticked and confirmed, the files go.
        QVERIFY(openDialog());
        QVERIFY(!s.item("batch-delete-physical-box")->property("checked").toBool());
        QVERIFY(s.click("batch-delete-physical"));
        QTRY_VERIFY(s.item("batch-delete-physical-box")->property("checked").toBool());
        QVERIFY(s.click("batch-delete-confirm"));
        QVERIFY(s.player.waitForRequest("/music/library/batch/task"));
        const QList<RecordedRequest> created = s.player.requests("/music/library/batch/task");
        QCOMPARE(created.size(), 1);
        const QJsonObject request = QJsonDocument::fromJson(created.first().body).object();
        QCOMPARE(request.value("action").toString(), QString("delete_files"));
        QCOMPARE(request.value("selection").toString(), QString("all"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("library-batch-progress"), 15'000);
        if (s.item("library-batch-later")) QVERIFY(s.click("library-batch-later"));
        QTRY_VERIFY(!s.item("library-batch-result"));
        QVERIFY(s.leavePage());
    }
};

QTEST_MAIN(TestScreenLibraryBatch)
#include "tst_screen_library_batch.moc"
