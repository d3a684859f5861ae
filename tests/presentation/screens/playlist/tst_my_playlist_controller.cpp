/*
 * Runs the playlists controller against scripted services and a clock moved by hand, so that retry
 * delays are exact and no network is involved. The services answer from listReplies or the update
 * function and log each request as a string in calls; the tests compare that log with the rows,
 * state and notices of the controller. Rig connects the three, and loadTwins brings it to a loaded
 * list with an empty log. A script has to be set before the call that uses it.
 */
#include "fake_clock.h"
#include "fake_playlist_services.h"
#include "presentation/screens/playlist/my_playlist_controller.h"
#include <QSignalSpy>
#include <QTest>

// The playlists screen's controller over scripted services and a fake clock.
namespace {
// A request that got through, whatever the player said in it: the code may be a refusal or missing
// altogether. Compare requestFailed, where there is no response to read a code or message from.
ApiResult<PlaylistResponse> listReply(std::optional<qint64> code, QList<PlaylistItem> items = {},
                                      std::optional<QString> message = std::nullopt) {
    PlaylistResponse r;
    r.code = code;
    r.message = message;
    r.playlists = std::move(items);
    return ApiResult<PlaylistResponse>::success(r);
}
ApiResult<PlaylistResponse> requestFailed() {
    ApiError e;
    e.kind = ApiError::Kind::Connection;
    return ApiResult<PlaylistResponse>::failure(e);
}
// The default of 3 songs makes a playlist that can be opened; 0 makes one that can't.
PlaylistItem item(qint64 id, const QString& name, qint64 songs = 3) {
    PlaylistItem i;
    i.playListId = id;
    i.playListName = name;
    i.songCount = songs;
    return i;
}
// Keeps the row order, so comparisons also catch a row that comes back in the wrong place.
QStringList names(const MyPlaylistController& c) {
    QStringList out;
    for (const QVariant& row : c.playlists()) out << row.toMap().value("name").toString();
    return out;
}
}  // namespace

class TestMyPlaylistController : public QObject {
    Q_OBJECT

    struct Rig {
        // Members are built in this order and destroyed in reverse: the clock exists before the
        // controller that takes it, and the controller goes before the services it points to.
        FakeClock clock;
        FakePlaylistServices services;
        MyPlaylistController controller{clock};
        Rig() {
            controller.setServices(&services);
        }
        // Two playlists of one name, and a third.
        void loadTwins() {
            // Ids 7 and 9 share the name Mix, so a lookup by name instead of id would hit the
            // wrong row. Id 11 has no songs, for the test of opening an empty playlist.
            services.listReplies = {listReply(1, {item(7, "Mix"), item(9, "Mix"), item(11, "Road", 0)})};
            controller.load();
            QCOMPARE(controller.state(), MyPlaylistController::ViewState::List);
            // Drops the load's own request, so that tests can compare the log with just what they
            // caused.
            services.calls.clear();
        }
    };

private slots:
    // The list is asked up to three times, 1 s apart; the first usable answer counts.
    void loadAsksThreeTimesOneSecondApart_data() {
        QTest::addColumn<QList<ApiResult<PlaylistResponse>>>("replies");
        QTest::addColumn<int>("asks");
        QTest::addColumn<QStringList>("shown");
        // A failure sets either a ready text or a key, not both; a successful load leaves the two
        // empty.
        QTest::addColumn<QString>("errorText");
        QTest::addColumn<QString>("errorKey");
        QTest::newRow("-1, -1, 1") << QList{listReply(-1), listReply(-1), listReply(1, {item(1, "A")})} << 3
                                   << QStringList{"A"} << "" << "";
        // A reply without a code counts as usable, so one ask is enough.
        QTest::newRow("no code is taken") << QList{listReply(std::nullopt, {item(1, "A"), item(2, "B")})} << 1
                                          << QStringList{"A", "B"} << "" << "";
        // The third reply has no message, so the generic key is shown; "still busy" from the
        // second is not carried over.
        QTest::newRow("three refusals: the last message")
            << QList{listReply(0, {}, QString("busy")), listReply(0, {}, QString("still busy")), listReply(5)} << 3
            << QStringList{} << "" << "loadFailed";
        // There are two replies for three asks, so the expected text relies on the services giving
        // the last reply again.
        QTest::newRow("the device's last words") << QList{listReply(0, {}, QString("busy")), listReply(2, {}, QString("later"))}
                                                 << 3 << QStringList{} << "later" << "";
        // A failed request has no message from the player, so a fixed text stands in for it.
        QTest::newRow("request failed") << QList{requestFailed()} << 3 << QStringList{} << "获取歌单列表失败" << "";
    }
    void loadAsksThreeTimesOneSecondApart() {
        QFETCH(QList<ApiResult<PlaylistResponse>>, replies);
        QFETCH(int, asks);
        QFETCH(QStringList, shown);
        QFETCH(QString, errorText);
        QFETCH(QString, errorKey);
        Rig rig;
        rig.services.listReplies = replies;
        rig.controller.load();
        QCOMPARE(rig.services.calls.size(), 1);
        // Each further ask is due exactly 1000 ms after the one before: nothing at 999, the
        // request at 1000. The state stays Loading in between, so a refusal that will be retried
        // is not shown as an error. With asks = 1 the loop does not run.
        for (int ask = 2; ask <= asks; ++ask) {
            rig.clock.advance(999);
            QCOMPARE(rig.services.calls.size(), ask - 1);
            QCOMPARE(rig.controller.state(), MyPlaylistController::ViewState::Loading);
            rig.clock.advance(1);
            QCOMPARE(rig.services.calls.size(), ask);
        }
        // Five more seconds would bring out a fourth ask, or a retry after an answer was already
        // accepted.
        rig.clock.advance(5'000);
        QCOMPARE(rig.services.calls.size(), asks);
        QCOMPARE(names(rig.controller), shown);
        // In this table an empty list of names stands for failure; no row loads an empty list
        // successfully.
        QCOMPARE(rig.controller.state(),
                 shown.isEmpty() ? MyPlaylistController::ViewState::Error : MyPlaylistController::ViewState::List);
        QCOMPARE(rig.controller.errorText(), errorText);
        QCOMPARE(rig.controller.errorKey(), errorKey);
    }

    void noDeviceSerialAsksNothing() {
        Rig rig;
        // Without a serial the load ends in an error at once, with no request and no retry.
        rig.services.serial.reset();
        rig.controller.load();
        QCOMPARE(rig.controller.errorKey(), QString("deviceNotConnectedOrNoInfo"));
        QVERIFY(rig.services.calls.isEmpty());
    }

    // The last load decides: an older load that answers later is dropped.
    void anOlderLoadAnsweringLateIsDropped() {
        Rig rig;
        // Both loads are left waiting before either gets its answer. The replies go out in order,
        // so "Old" belongs to the first load and "New" to the second.
        rig.services.holdList = true;
        rig.services.listReplies = {listReply(1, {item(1, "Old")}), listReply(1, {item(2, "New")})};
        rig.controller.load();
        rig.controller.load();
        rig.services.release();
        QTRY_COMPARE(names(rig.controller), QStringList{"New"});
    }

    // A rename or delete targets the opened playlist by id, shows at once
    // and toasts only when the player accepted it; a refusal restores the row.
    void commandsAwaitThePlayer_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("toast");
        const QStringList before{"Mix", "Mix", "Road"};
        // The logged fields are the operation, the id, the name and, for a rename, the former
        // name. Id 9 is the second row, so the result is Mix, Night, Road.
        QTest::newRow("rename") << "rename" << true << "update:update|9|Night|Mix" << QStringList{"Mix", "Night", "Road"}
                                << "歌单修改成功";
        // The request is the same as in the accepted case; only the list and the toast differ.
        QTest::newRow("rename refused") << "rename" << false << "update:update|9|Night|Mix" << before << "";
        QTest::newRow("delete") << "delete" << true << "update:delete|9|Mix|" << QStringList{"Mix", "Road"} << "歌单已删除";
        QTest::newRow("delete refused") << "delete" << false << "update:delete|9|Mix|" << before << "";
    }
    void commandsAwaitThePlayer() {
        QFETCH(QString, operation);
        QFETCH(bool, accepted);
        QFETCH(QString, call);
        QFETCH(QStringList, shown);
        QFETCH(QString, toast);
        Rig rig;
        rig.loadTwins();
        rig.services.update = [accepted](const QString&) {
            return accepted ? Outcome<>::success() : Outcome<>::failure(OutcomeKind::Refused, "no");
        };
        QSignalSpy texts(&rig.controller, &MyPlaylistController::noticeText);
        QSignalSpy notices(&rig.controller, &MyPlaylistController::notice);
        if (operation == "rename") {
            // A name of spaces is empty after trimming, so rename returns false and sends nothing.
            // The next call shows that the trimmed name is what gets sent.
            QVERIFY(!rig.controller.rename("9", "   "));
            QVERIFY(rig.services.calls.isEmpty());
            QVERIFY(rig.controller.rename("9", "  Night  "));
        } else {
            rig.controller.remove("9");
        }
        // The log holds this one call only: unlike create, a rename or delete does not ask for the
        // list again.
        QCOMPARE(rig.services.calls, QStringList{call});
        QCOMPARE(names(rig.controller), shown);
        QCOMPARE(texts.size(), accepted ? 1 : 0);
        if (accepted) {
            QCOMPARE(texts.at(0).at(0).toString(), toast);
        } else {
            QCOMPARE(notices.at(0).at(0).toString(), QString("playlistOperationSyncFailed"));
            // Both twins are called Mix, so the names can't tell whether the row returned to its
            // own place; the id can.
            QCOMPARE(rig.controller.playlists().at(1).toMap().value("id").toString(), QString("9"));
        }
    }

    // Without a usable player nothing is sent and nothing changes.
    void withoutAPlayerNothingChanges() {
        Rig rig;
        rig.loadTwins();
        // All three commands are tried, and each has to give its own notice, hence the 3 below.
        rig.services.primary = false;
        QSignalSpy notices(&rig.controller, &MyPlaylistController::notice);
        QSignalSpy texts(&rig.controller, &MyPlaylistController::noticeText);
        rig.controller.rename("7", "Other");
        rig.controller.remove("7");
        rig.controller.create("New");
        QVERIFY(rig.services.calls.isEmpty());
        QCOMPARE(names(rig.controller), (QStringList{"Mix", "Mix", "Road"}));
        QCOMPARE(notices.size(), 3);
        QCOMPARE(notices.at(0).at(0).toString(), QString("deviceNotConnectedError"));
        QVERIFY(texts.isEmpty());
        // The realtime session alone carries playlist commands.
        rig.services.webSocket = true;
        // The primary connection is still off here, so the command can only have gone through
        // because of the session.
        rig.controller.remove("7");
        QCOMPARE(rig.services.calls, QStringList{"update:delete|7|Mix|"});
    }

    void createSendsTheNameAndReloads() {
        Rig rig;
        rig.loadTwins();
        QSignalSpy notices(&rig.controller, &MyPlaylistController::notice);
        rig.controller.create("  Late Night ");
        // The id field is empty because a new playlist has none yet. The order matters: the list
        // is asked for after the add, so the answer can contain the new playlist.
        QCOMPARE(rig.services.calls, (QStringList{"update:add||Late Night|", "list"}));
        QCOMPARE(notices.at(0).at(0).toString(), QString("unifiedFavoritesPlaylistCreated"));
    }

    void anEmptyPlaylistDoesNotOpen() {
        Rig rig;
        rig.loadTwins();
        QSignalSpy opened(&rig.controller, &MyPlaylistController::openRequested);
        QSignalSpy notices(&rig.controller, &MyPlaylistController::notice);
        // Id 11 was loaded with 0 songs and id 9 with the default 3, so the same call is refused
        // for one and emits openRequested for the other.
        rig.controller.open("11");
        QVERIFY(opened.isEmpty());
        QCOMPARE(notices.at(0).at(0).toString(), QString("playlistNoSongs"));
        rig.controller.open("9");
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).toMap().value("id").toString(), QString("9"));
    }
};

// Nothing here draws, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestMyPlaylistController)
#include "tst_my_playlist_controller.moc"
