#include "presentation/screens/library/song_batch_controller.h"
#include "fake_clock.h"
#include "fake_library_batch_gateway.h"
#include "fake_library_song_actions.h"
#include "data/models/library/local_library_batch_outcome.h"
#include "platform/preferences_plugin.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

// The batchSongs tab's batch flow over a scripted batch gateway and the fake
// clock: which task a selection makes, what the user is told, what stays
// pending for later and for which player.
namespace {
QString commandIdOf(const QByteArray& text) {
    return QJsonDocument::fromJson(text).object().value("clientCommandId").toString();
}

// Scripted task replies without an id answer for the task just created, as a device does.
struct EchoingGateway : FakeLibraryBatchGateway {
    QString lastId;
    static ApiResult<LocalLibraryAllTaskStatus> named(ApiResult<LocalLibraryAllTaskStatus> r, const QString& id) {
        if (r.ok() && r.value->taskId.isEmpty()) r.value->taskId = id;
        return r;
    }
    QCoro::Task<ApiResult<LocalLibraryAllTaskStatus>> createAllTask(QByteArray text) override {
        lastId = commandIdOf(text);
        co_return named(co_await FakeLibraryBatchGateway::createAllTask(text), lastId);
    }
    QCoro::Task<ApiResult<LocalLibraryAllTaskStatus>> getAllTask(QString id) override {
        co_return named(co_await FakeLibraryBatchGateway::getAllTask(id), id);
    }
};

struct ScriptedBatchServices : SongBatchServices {
    EchoingGateway device;
    PreferencesPlugin store;
    bool online = true;
    LocalLibraryBatchGateway* gateway() override { return &device; }
    PreferencesPlugin* taskStore() override { return &store; }
    bool isPrimaryControlAvailable() const override { return online; }
};

ApiResult<LocalLibraryAllTaskStatus> taskStatus(const QString& state, qint64 done, qint64 total) {
    LocalLibraryAllTaskStatus s;
    s.success = true;
    s.state = state;
    s.succeeded = done;
    s.total = total;
    return ApiResult<LocalLibraryAllTaskStatus>::success(s);
}

QList<MusicModel> batchSongs(int count) {
    QList<MusicModel> list;
    for (int i = 0; i < count; ++i) list << librarySong(i);
    return list;
}

struct Page {
    FakeClock clock;
    std::unique_ptr<ScriptedBatchServices> services = std::make_unique<ScriptedBatchServices>();
    SongSelectionController selection;
    std::unique_ptr<SongBatchController> batch;
    QList<QPair<QString, QVariantList>> toasts;

    Page() { reopen(); }
    // The page again, as after a restart: the same store, a new controller.
    void reopen() {
        batch = std::make_unique<SongBatchController>(clock);
        batch->setServices(services.get());
        batch->setProperty("selection", QVariant::fromValue(&selection));
        QObject::connect(batch.get(), &SongBatchController::toastRequested,
                         [this](const QString& key, const QVariantList& args) { toasts.append({key, args}); });
        QObject::connect(batch.get(), &SongBatchController::actionSheetRequested, batch.get(),
                         [this] { chosen = true; });
        batch->restorePending();
    }
    bool chosen = false;
    // Select all of a 500-song list with 200 loaded, untick 3, and choose `action`.
    void chooseOnAllButThree(const QString& action) {
        selection.updateSongs(batchSongs(200), true, 500);
        selection.toggleAll();
        for (int i = 0; i < 3; ++i) selection.toggle(librarySong(i).playbackIdentity());
        batch->open();
        QVERIFY(chosen);
        batch->choose(action);
    }
    QString lastToast() const { return toasts.isEmpty() ? QString() : toasts.last().first; }
    QStringList resultKeys() const {
        QStringList keys;
        for (const QVariant& l : batch->result().value("lines").toList()) keys << l.toMap().value("key").toString();
        return keys;
    }
};
}  // namespace

class TestSongBatchController : public QObject {
    Q_OBJECT
private slots:
    // Select All with three unticked is one whole-library task that the
    // device runs; the page shows its progress, then the success.
    void favouriteOverAllButThreeIsOneWholeLibraryTask() {
        Page p;
        EchoingGateway& gw = p.services->device;
        QList<QPair<qint64, qint64>> seen;
        QObject::connect(p.batch.get(), &SongBatchController::progressChanged, p.batch.get(),
                         [&] { seen.append({p.batch->progressDone(), p.batch->progressTotal()}); });
        gw.createReplies.push_back(taskStatus("running", 120, 497));
        gw.getReplies.push_back(taskStatus("running", 300, 497));
        gw.getReplies.push_back(taskStatus("succeeded", 497, 497));
        p.chooseOnAllButThree("favorite");
        QCOMPARE(gw.created.size(), 1);
        const QJsonObject request = QJsonDocument::fromJson(gw.created.first()).object();
        QCOMPARE(request.value("selection").toString(), "all");
        QCOMPARE(request.value("action").toString(), "favorite");
        QCOMPARE(request.value("excluded").toArray().size(), 3);
        QVERIFY(p.batch->running());
        p.clock.advance(1'000);
        QVERIFY(seen.contains(qMakePair(qint64(300), qint64(497))));
        p.clock.advance(1'000);
        QVERIFY(!p.batch->running());
        QCOMPARE(p.lastToast(), "libraryBatchFavoriteSuccess");
        QCOMPARE(p.toasts.last().second, QVariantList{qint64(497)});
        QVERIFY(!p.selection.selectionMode());
        QVERIFY(!p.batch->hasPendingTask());
        QVERIFY(p.batch->result().isEmpty());
    }

    // A status that never ends does not hold the page: after 120 s without
    // a change the result tells the outcome is not confirmed, and the task
    // stays for a later check.
    void statusThatNeverEndsStopsWaitingAfter120s() {
        Page p;
        EchoingGateway& gw = p.services->device;
        gw.createReplies.push_back(taskStatus("running", 5, 497));
        for (int i = 0; i < 400; ++i) gw.getReplies.push_back(taskStatus("running", 5, 497));
        p.chooseOnAllButThree("favorite");
        p.clock.advance(SongBatchController::kStallMs - 1'000);
        QVERIFY(p.batch->running());
        p.clock.advance(2'000);
        QVERIFY(!p.batch->running());
        QVERIFY(p.resultKeys().contains("libraryBatchStatusUnavailable"));
        QCOMPARE(p.batch->result().value("recover").toString(), "query");
        QCOMPARE(p.batch->result().value("closeKey").toString(), "laterButton");
        p.batch->answer("later");
        QVERIFY(p.batch->hasPendingTask());
    }

    void deviceChangeMidRunDropsTheTask() {
        Page p;
        EchoingGateway& gw = p.services->device;
        gw.createReplies.push_back(taskStatus("running", 5, 497));
        gw.getReplies.push_back(taskStatus("running", 6, 497));
        p.chooseOnAllButThree("favorite");
        QVERIFY(p.batch->running());
        gw.serial = "SN-OTHER";
        p.clock.advance(1'000);
        QVERIFY(!p.batch->running());
        QCOMPARE(p.lastToast(), "localLibraryDeviceChanged");
        QVERIFY(!p.batch->hasPendingTask());
        QVERIFY(!p.selection.selectionMode());
        QVERIFY(p.batch->result().isEmpty());
    }

    // After a restart the unfinished task of a player comes back for that
    // player only, and any entry shows it before a new action.
    void pendingTaskSurvivesARestartPerPlayer() {
        Page p;
        EchoingGateway& gw = p.services->device;
        gw.createReplies.push_back(FakeLibraryBatchGateway::lost());
        p.chooseOnAllButThree("favorite");
        const QString id = gw.lastId;
        p.batch->answer("later");
        QVERIFY(p.batch->hasPendingTask());

        p.reopen();
        QVERIFY(p.batch->hasPendingTask());
        gw.getReplies.push_back(taskStatus("partial", 40, 497));
        p.chosen = false;
        p.batch->open();
        QVERIFY(!p.chosen);  // the pending result first, not the action sheet
        QCOMPARE(gw.queried, QStringList{id});
        QVERIFY(!p.batch->result().isEmpty());

        gw.serial = "SN-2";
        p.reopen();
        QVERIFY(!p.batch->hasPendingTask());
    }

    // An explicit selection added to a playlist deleted meanwhile: the user
    // is told, and every song of the task is selected again for another pick.
    void deletedPlaylistSelectsTheSongsAgain() {
        Page p;
        EchoingGateway& gw = p.services->device;
        p.selection.updateSongs(batchSongs(5), false, 5);
        for (int i = 0; i < 3; ++i) p.selection.toggleSong(librarySong(i));
        gw.onLoadPage = [](int page) {
            return ApiResult<QList<MusicModel>>::success(page == 0 ? batchSongs(5) : QList<MusicModel>{});
        };
        gw.onSubmit = [](const LocalLibraryBatchRequest&) {
            LocalLibraryBatchResponse r;
            r.reason = "PLAYLIST_NOT_FOUND";
            return ApiResult<LocalLibraryBatchResponse>::success(r);
        };
        p.batch->open();
        p.batch->choose("assignPlaylist", {{"playlistId", 7}, {"playlistName", "Road"}, {"revision", 3}});
        QVERIFY(p.resultKeys().contains("libraryBatchPlaylistMissing"));
        QCOMPARE(p.batch->result().value("recover").toString(), QString());
        QCOMPARE(p.batch->result().value("closeKey").toString(), "ok");
        QVERIFY(p.selection.selectionMode());
        QCOMPARE(p.selection.selectedCount(), 3);
        for (int i = 0; i < 3; ++i) QVERIFY(p.selection.isSelected(librarySong(i).playbackIdentity()));
    }

    // The batchSongs a favourite batch reached are named for their rows' hearts;
    // one the player refused is not.
    void aFavouriteBatchNamesTheSongsItReached() {
        Page p;
        EchoingGateway& gw = p.services->device;
        p.selection.updateSongs(batchSongs(5), false, 5);
        for (int i = 0; i < 3; ++i) p.selection.toggleSong(librarySong(i));
        gw.onLoadPage = [](int page) {
            return ApiResult<QList<MusicModel>>::success(page == 0 ? batchSongs(5) : QList<MusicModel>{});
        };
        gw.onSubmit = [](const LocalLibraryBatchRequest& request) {
            LocalLibraryBatchResponse r;
            r.success = true;
            for (qsizetype i = 0; i < request.tracks.size(); ++i) r.outcomes << LocalLibraryBatchOutcome{i, i != 1, {}, false};
            return ApiResult<LocalLibraryBatchResponse>::success(r);
        };
        FakeLibrarySongActions actions;
        p.batch->setSongActions(&actions);
        QSignalSpy favorited(p.batch.get(), &SongBatchController::songsFavorited);
        QSignalSpy reloads(p.batch.get(), &SongBatchController::libraryChanged);
        p.batch->open();
        p.batch->choose("favorite");
        QTRY_COMPARE(favorited.size(), 1);
        QStringList named = favorited.first().first().toStringList();
        named.sort();
        QStringList expected{librarySong(0).playbackIdentity(), librarySong(2).playbackIdentity()};
        expected.sort();
        QCOMPARE(named, expected);
        QVERIFY(reloads.size() >= 1);
        // The refused one can be tried again, or the dialog cancelled.
        QCOMPARE(p.batch->result().value("recover").toString(), "retry");
        QCOMPARE(p.batch->result().value("closeKey").toString(), "cancel");
        // The playback state hears of each, so the playing one among them shows its heart.
        QCOMPARE(actions.favoriteShown.size(), 2);
        for (const MusicModel& shown : actions.favoriteShown) QCOMPARE(shown.isFavorite, std::optional<qint64>(1));
    }

    void nothingIsSentWhileOffline() {
        Page p;
        p.services->online = false;
        p.selection.updateSongs(batchSongs(5), false, 5);
        p.selection.toggleSong(librarySong(1));
        p.batch->open();
        p.batch->choose("favorite");
        QCOMPARE(p.lastToast(), "deviceNotConnectedError");
        QVERIFY(p.services->device.created.isEmpty());
        QVERIFY(p.services->device.submitted.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSongBatchController)
#include "tst_song_batch_controller.moc"
