/*
 * Runs the album action gateway against a fake player and checks both the JSON it sends and the
 * result it makes of each reply. Tests pass a receipt for the current state to apply(), then read
 * the recorded request back through lastActionBody(). A gateway belongs to the device binding that
 * was current when it was built, so each test builds its own after any earlier rebinding. The
 * fixture, its routes and its request log are shared by all tests, which is why some compare
 * request counts.
 */
#include "data/services/library_batch/api_local_album_action_gateway.h"
#include "api_test_fixture.h"
#include <QJsonDocument>
#include <QtTest>

using Gateway = ApiLocalAlbumActionGateway;

class TestApiLocalAlbumActionGateway : public QObject {
    Q_OBJECT

    ApiTestFixture fx;
    const QString actionPath = QStringLiteral("/music/library/collection/action");

    // Needs at least one recorded request, because last() must not be called on an empty list.
    // Tests await apply() before calling it.
    QJsonObject lastActionBody() const {
        return QJsonDocument::fromJson(fx.player.requests(actionPath).last().body).object();
    }

private slots:
    void initTestCase() {
        QVERIFY(fx.start());
        fx.player.setRoute("POST", actionPath, FakeReply::json(R"({"status":"OK","groupIdentity":"g"})"));
    }

    void favoriteSendsTheDesiredState_data() {
        QTest::addColumn<std::optional<bool>>("selected");
        QTest::addColumn<bool>("hasExpected");
        QTest::addColumn<bool>("desired");
        // Favorite is a toggle on the receipt. An unknown state sends desired=true without
        // "expected"; a selected album sends "expected" together with desired=false.
        QTest::newRow("absent") << std::optional<bool>() << false << true;
        QTest::newRow("selected") << std::optional<bool>(true) << true << false;
    }
    void favoriteSendsTheDesiredState() {
        QFETCH(std::optional<bool>, selected);
        QFETCH(bool, hasExpected);
        QFETCH(bool, desired);
        Gateway gateway(*fx.api, *fx.collections, *fx.libraryActions);
        Gateway::Receipt current;
        current.groupIdentity = "album-1";
        current.selected = selected;
        const auto result = fx.await(gateway.apply(Gateway::Action::favorite, current));
        QVERIFY(result.ok() && result->isSuccess());
        const QJsonObject body = lastActionBody();
        QCOMPARE(body.contains("expected"), hasExpected);
        // The fallback is the opposite of the wanted value, so a missing or non-boolean "desired"
        // fails the comparison instead of passing by default.
        QCOMPARE(body.value("desired").toBool(!desired), desired);
        QVERIFY(!body.contains("sourceRevision"));
    }

    void removeSendsRevisionAndNewIds() {
        Gateway gateway(*fx.api, *fx.collections, *fx.libraryActions);
        Gateway::Receipt current;
        current.groupIdentity = "album-1";
        current.revision = 17;
        fx.await(gateway.apply(Gateway::Action::remove, current));
        const QJsonObject first = lastActionBody();
        QCOMPARE(first.value("action").toString(), QStringLiteral("delete"));
        QCOMPARE(first.value("sourceRevision").toInt(), 17);
        QCOMPARE(first.value("confirmed").toBool(), true);
        fx.await(gateway.apply(Gateway::Action::remove, current));
        // The same receipt is applied twice, yet each call draws a new command ID. If the field
        // were missing from both bodies, the two values would be equal and the check would fail.
        QVERIFY(lastActionBody().value("clientCommandId") != first.value("clientCommandId"));
    }

    void reconnectFailsWithDeviceChanged() {
        Gateway gateway(*fx.api, *fx.collections, *fx.libraryActions);
        // Binding a device after the gateway was built is enough to make it stale. The call then
        // fails before anything is sent, so the request count stays as it was and the empty
        // receipt does not matter.
        fx.bindDevice({QStringLiteral("Fake"), fx.player.host(), FakePlayer::kHttpPort, QStringLiteral("sn-1")});
        const int before = fx.player.requestCount(actionPath);
        const auto result = fx.await(gateway.apply(Gateway::Action::append, {}));
        QVERIFY(!result.ok());
        QCOMPARE(result.error.message, QStringLiteral("DEVICE_CHANGED"));
        QCOMPARE(fx.player.requestCount(actionPath), before);
    }

    // Both requests get status 500. A failed read has changed nothing and is reported as
    // UNAVAILABLE, but a failed action may have taken effect on the player, so it stays PENDING
    // with outcomeUnknown set.
    void lostReplyIsPendingForActionsOnly() {
        fx.player.setRoute("GET", "/music/library/artist/collection", FakeReply::withStatus(500));
        fx.player.setRoute("POST", "/music/library/artist/collection/action", FakeReply::withStatus(500));
        Gateway gateway(*fx.api, *fx.collections, *fx.libraryActions, Gateway::Scope::artist);
        // For the artist scope the name travels in the "value" query parameter, and the requests
        // go to the artist paths rather than to actionPath.
        const auto read = fx.await(gateway.read("Artist A"));
        QCOMPARE(read->status, QStringLiteral("UNAVAILABLE"));
        QVERIFY(!read->outcomeUnknown);
        QCOMPARE(fx.player.requests("/music/library/artist/collection").last().queryValue("value"),
                 QStringLiteral("Artist A"));
        const auto action = fx.await(gateway.apply(Gateway::Action::favorite, {}));
        QCOMPARE(action->status, QStringLiteral("PENDING"));
        QVERIFY(action->outcomeUnknown);
    }

    void playlistsAskForTheCatalogueRevision() {
        fx.player.setRoute("GET", "/music/all/playlists", FakeReply::json(R"({"code":200,"catalogRevision":3,
            "playlists":[{"playListId":8,"playListName":"晨","songCount":1,"catalogRevision":3}]})"));
        Gateway gateway(*fx.api, *fx.collections, *fx.libraryActions);
        const auto result = fx.await(gateway.playlists());
        QVERIFY(result.ok());
        QCOMPARE(result->catalogRevision, 3);
        QCOMPARE(result->playlists.first().playListId, 8);
        // The revision is requested explicitly with includeCatalogRevision=1. The reply carries it
        // for the list as a whole and for each playlist.
        QCOMPARE(fx.player.requests("/music/all/playlists").last().queryValue("includeCatalogRevision"),
                 QStringLiteral("1"));
    }

    void assignNamesThePlaylistAndItsRevision_data() {
        QTest::addColumn<std::optional<qint64>>("revision");
        QTest::newRow("with revision") << std::optional<qint64>(5);
        QTest::newRow("without revision") << std::optional<qint64>();
    }
    void assignNamesThePlaylistAndItsRevision() {
        QFETCH(std::optional<qint64>, revision);
        fx.player.setRoute("POST", actionPath, FakeReply::json(R"({"status":"OK","groupIdentity":"g"})"));
        Gateway gateway(*fx.api, *fx.collections, *fx.libraryActions);
        Gateway::Receipt current;
        current.groupIdentity = "album-1";
        const PlaylistItem playlist{8, QStringLiteral("晨"), 1, revision, std::nullopt};
        QVERIFY(fx.await(gateway.apply(Gateway::Action::assign, current, playlist)).ok());
        const QJsonObject body = lastActionBody();
        QCOMPARE(body.value("action").toString(), QStringLiteral("assign"));
        QCOMPARE(body.value("playlistId").toInt(), 8);
        // The playlist's own revision is sent as expectedRevision. With 5 the body holds 5;
        // without a revision the key is left out altogether, not sent as null or 0.
        QCOMPARE(body.contains("expectedRevision"), revision.has_value());
        if (revision) QCOMPARE(body.value("expectedRevision").toInteger(), *revision);
    }

    // Before the request, and when the device changes while it runs.
    void playlistsOfAnotherDeviceAreNeverReturned() {
        FakeReply late = FakeReply::json(R"({"playlists":[]})");
        // The delay keeps the request open long enough for the device to be changed before the
        // reply arrives.
        late.delayMs = 50;
        fx.player.setRoute("GET", "/music/all/playlists", late);
        const ApiService::Device device{QStringLiteral("Fake"), fx.player.host(), FakePlayer::kHttpPort,
                                        QStringLiteral("sn-1")};
        Gateway stale(*fx.api, *fx.collections, *fx.libraryActions);
        // The gateway is built before this binding, so playlists() has to refuse without sending a
        // request.
        fx.bindDevice(device);
        const int before = fx.player.requestCount("/music/all/playlists");
        QCOMPARE(fx.await(stale.playlists()).error.message, QStringLiteral("DEVICE_CHANGED"));
        QCOMPARE(fx.player.requestCount("/music/all/playlists"), before);

        // An earlier test has already requested this path. Clearing the log makes the wait below
        // depend on the new request.
        fx.player.clearLog();
        Gateway gateway(*fx.api, *fx.collections, *fx.libraryActions);
        auto pending = gateway.playlists();
        // Waiting for the request before rebinding puts the device change in the middle of the
        // call. The first check has passed by then, so the error must come from a second check
        // made after the reply.
        QVERIFY(fx.player.waitForRequest("/music/all/playlists"));
        fx.bindDevice({QStringLiteral("Other"), fx.player.host(), FakePlayer::kHttpPort, QStringLiteral("sn-2")});
        QCOMPARE(fx.await(std::move(pending)).error.message, QStringLiteral("DEVICE_CHANGED"));
        // The fixture is shared, so the first device is bound again instead of leaving it on sn-2.
        fx.bindDevice(device);
    }
};

QTEST_GUILESS_MAIN(TestApiLocalAlbumActionGateway)
#include "tst_api_local_album_action_gateway.moc"
