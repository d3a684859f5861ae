/*
 * Checks how the Apple Music client signs, sends and fails its requests, using a fake player that
 * hands out tokens and a fake catalogue host that records what reaches it. Each test builds its
 * own AppleStage, starts it, scripts replies on both fakes, obtains tokens through control() and
 * then reads through get() or the client itself. The order matters: clients exist only after
 * start(), and a read without a developer token ends before the catalogue host sees it. Time
 * limits run on the stage's own clock, which a test moves by hand, while the sockets run in real
 * time.
 */
#include "api_test_probes.h"
#include "apple_music_stage.h"
#include "fake_player_apple_music.h"
#include <QJsonDocument>
#include <QtTest>

namespace {
using Status = AppleMusicDeviceControlService::LoginStatus;

// The service's clients over a fake player and a fake catalogue host.
struct AppleStage : AppleMusicStage {
    // Null until start() succeeds; client() and control() dereference it without a check, so
    // start() has to come first.
    std::unique_ptr<AppleMusicClients> clients;

    // A false result leaves clients null, which is why each test wraps the call in QVERIFY and
    // stops there.
    bool start() {
        if (!startHosts()) return false;
        clients = makeClients();
        return true;
    }
    AppleMusicApiClient& client() { return clients->client; }
    AppleMusicDeviceControlService& control() { return clients->deviceControl; }
    // Blocks the test but keeps the event loop turning until the task ends. With user set, the
    // request must also carry the user token; the query is left empty.
    AppleMusicApiClient::Result<QJsonObject> get(const QStringList& segments, bool user = false) {
        return QCoro::waitFor(client().get(segments, {}, user));
    }
};

// Paths are given to the client as separate segments, which it encodes one by one and joins; this
// one arrives at the host as /v1/catalog/cn/songs/1.
const QStringList kSongPath{"v1", "catalog", "cn", "songs", "1"};
const QStringList kLibraryPath{"v1", "me", "library", "songs"};
}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name.
class TestAppleMusicApiClient : public QObject {
    Q_OBJECT
private slots:
    // The player's values come with blanks and a packed version: " D " must become D, and "
    // U&&&1.0.4 " must become the token U and the version 1.0.4.
    void loginTokensBecomeHeaders() {
        AppleStage s;
        QVERIFY(s.start());
        s.f.player.setRoute("GET", FakeAppleMusic::kLogin,
                            FakeReply::json(R"({"code":200,"data":{"developerToken":" D ","musicUserToken":" U&&&1.0.4 "}})"));
        s.platform.setRoute("GET", "/v1/catalog/cn/songs/1", FakeReply::json(R"({"data":[]})"));
        s.platform.setRoute("GET", "/v1/me/library/songs", FakeReply::json(R"({"data":[]})"));
        // Capture starts before the login so that lines logged during the login itself are
        // searched below.
        LogCapture log;
        QVERIFY(QCoro::waitFor(s.control().login()));
        QCOMPARE(s.control().config().deviceVersion(), QString("1.0.4"));
        QVERIFY(s.control().supportsContainerPlaylistProtocol());

        QVERIFY(s.get(kSongPath).ok());
        const RecordedRequest catalogue = s.platform.requests("/v1/catalog/cn/songs/1").value(0);
        QCOMPARE(catalogue.header("authorization"), QByteArray("Bearer D"));
        // The user token is already known here, yet it stays out of a request that did not ask for
        // it.
        QVERIFY(!catalogue.headers.contains("music-user-token"));
        QVERIFY(s.get(kLibraryPath, true).ok());
        const RecordedRequest library = s.platform.requests("/v1/me/library/songs").value(0);
        QCOMPARE(library.header("authorization"), QByteArray("Bearer D"));
        QCOMPARE(library.header("music-user-token"), QByteArray("U"));
        // Looks for the token together with its separator, because a bare U could turn up in
        // harmless log text.
        QVERIFY(!log.lines().join(u'\n').contains(QStringLiteral("U&&&")));

        // A login the player does not answer clears all three values.
        s.f.player.setRoute("GET", FakeAppleMusic::kLogin, FakeReply::drop());
        QVERIFY(!QCoro::waitFor(s.control().login()));
        QVERIFY(!s.control().config().hasDeveloperToken());
        QVERIFY(!s.control().config().hasMusicUserToken());
        QVERIFY(s.control().config().deviceVersion().isEmpty());
    }

    // The catalogue host ends keep-alive connections that went quiet: the next read still reaches it, once.
    void aReadAfterTheHostClosedItsKeptConnectionReachesItOnce() {
        AppleStage s;
        QVERIFY(s.start());
        s.f.player.setRoute("GET", FakeAppleMusic::kLogin,
                            FakeReply::json(R"({"code":200,"data":{"developerToken":"D","musicUserToken":"U"}})"));
        s.platform.setRoute("GET", "/v1/catalog/cn/songs/1", FakeReply::json(R"({"data":[]})"));
        QVERIFY(QCoro::waitFor(s.control().login()));
        QVERIFY(s.get(kSongPath).ok());
        s.platform.closeIdleConnections();
        // The first read is in the log too; without clearing it the count below would cover both
        // reads instead of the second alone.
        s.platform.clearLog();
        QVERIFY(s.get(kSongPath).ok());
        QCOMPARE(s.platform.requestCount("/v1/catalog/cn/songs/1"), 1);
    }

    // The status travels as an int so that the enum needs no registration with Qt's meta-type
    // system.
    void loginStatus_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        // The flag is the string "false", not a JSON boolean, and it still outweighs the token
        // next to it.
        QTest::newRow("flag wins over token") << QByteArray(R"({"code":200,"data":{"isLogin":"false","musicUserToken":"U"}})") << int(Status::loggedOut);
        QTest::newRow("token without flag") << QByteArray(R"({"code":200,"data":{"musicUserToken":"U"}})") << int(Status::loggedIn);
        QTest::newRow("empty data") << QByteArray(R"({"code":200,"data":{}})") << int(Status::unknown);
        // The message decides here, and in capitals: the same code 500 without a message, in the
        // next row, says nothing about the login and stays unknown.
        QTest::newRow("expired phrase") << QByteArray(R"({"code":500,"message":"TOKEN EXPIRED"})") << int(Status::loggedOut);
        QTest::newRow("refusal alone") << QByteArray(R"({"code":500})") << int(Status::unknown);
        // Although data is false, the result has to be timeout and not loggedOut.
        QTest::newRow("time-out") << QByteArray(R"({"code":408,"message":"登录超时","data":false})") << int(Status::timeout);
        QTest::newRow("data true") << QByteArray(R"({"code":0,"data":true})") << int(Status::loggedIn);
        QTest::newRow("no reply") << QByteArray() << int(Status::unknown);
    }
    void loginStatus() {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        // An empty byte array stands for a player that gave no reply, passed on as nullopt. That
        // is a different input from the "empty data" row, which has a reply with nothing in it.
        const AppleMusicDeviceControlService::Reply r =
            reply.isEmpty() ? std::nullopt : std::optional(QJsonDocument::fromJson(reply).object());
        QCOMPARE(int(AppleMusicDeviceControlService::resolveDeviceLoginStatus(r)), status);
    }

    void userTokenPayload_data() {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("version");
        // Both sides of the separator are trimmed. Without a separator the whole payload is the
        // token and the version is empty; with nothing before it the token is empty and the
        // version is kept.
        QTest::newRow("with version") << " U &&& 1.0.4 " << "U" << "1.0.4";
        QTest::newRow("no separator") << " U " << "U" << "";
        QTest::newRow("separator first") << "&&&1.0.4" << "" << "1.0.4";
    }
    void userTokenPayload() {
        QFETCH(QString, payload);
        const auto [token, version] = AppleMusicDeviceControlService::parseMusicUserTokenPayload(payload);
        QTEST(token, "token");
        QTEST(version, "version");
    }

    void withoutAHostNothingIsSent() {
        AppleStage s;
        QVERIFY(s.start());
        FakeAppleMusic::installRoutes(s.f.player);
        // The token is fetched first so that the missing host is the only thing left to stop the
        // request.
        QVERIFY(QCoro::waitFor(s.control().ensureCatalogToken()));
        s.f.player.clearLog();
        // The setting is emptied after the clients were built, so an existing client has to notice
        // the change. The log must then name the setting's key, which tells the user what to fill
        // in.
        s.store.setValue(AppleMusicSettings::kApiHost, QString());
        LogCapture log;
        const auto r = s.get(kSongPath);
        QCOMPARE(r.kind(), OutcomeKind::NotConfigured);
        QVERIFY(log.contains(AppleMusicSettings::kApiHost));
        QCOMPARE(s.platform.requests().size(), 0);
        QCOMPARE(s.f.player.requests().size(), 0);
    }

    // No login has been made and no login route is scripted, so no developer token is held. The
    // check covers the catalogue host only, not whether the player was asked.
    void withoutADeveloperTokenNothingIsSent() {
        AppleStage s;
        QVERIFY(s.start());
        const auto r = s.get(kSongPath);
        QCOMPARE(r.kind(), OutcomeKind::NotSignedIn);
        QCOMPARE(s.platform.requests().size(), 0);
    }

    // Five requests are refused with the same old token, and one login has to serve them all
    // before each is sent a second time.
    void concurrentUnauthorizedShareOneRefresh() {
        AppleStage s;
        QVERIFY(s.start());
        FakeAppleMusic::installRoutes(s.f.player, "dev-OLD-7", "user-U-7");
        QVERIFY(QCoro::waitFor(s.control().ensureCatalogToken()));
        // Swapped only after the client has taken dev-OLD-7, so the next login is the one that
        // brings dev-NEW-9.
        FakeAppleMusic::installRoutes(s.f.player, "dev-NEW-9", "user-U-9");
        s.f.player.clearLog();
        const QString path = "/v1/catalog/cn/songs/1";
        // The five are held and refused together; the player takes its time over the login.
        for (int i = 0; i < 5; ++i) s.platform.queueReply("GET", path, FakeReply::hang());
        // Queued replies are used up before the route applies: the first five requests hang, and
        // their five repeats get this answer.
        s.platform.setRoute("GET", path, FakeReply::json(R"({"data":[1]})"));
        FakeReply slowLogin = FakeReply::json(FakeAppleMusic::loginReply("dev-NEW-9", "user-U-9"));
        // Keeps the login open long enough for the other refusals to arrive while it is still
        // running; with an instant login they could come after it had ended.
        slowLogin.delayMs = 300;
        s.f.player.setRoute("GET", FakeAppleMusic::kLogin, slowLogin);
        LogCapture log;
        std::vector<QCoro::Task<AppleMusicApiClient::Result<QJsonObject>>> tasks;
        // A QCoro task starts running as soon as it is called, so all five requests are under way
        // before the first is awaited.
        for (int i = 0; i < 5; ++i) tasks.push_back(s.client().get(kSongPath, {}));
        // Waits for all five to be held. Released earlier, a late request could go out with the
        // new token and never be refused.
        QTRY_COMPARE(s.platform.heldCount(), 5);
        s.platform.releaseHeld(FakeReply::withStatus(401, "{}"));
        for (auto& task : tasks) QVERIFY(QCoro::waitFor(std::move(task)).ok());
        const auto logins = s.f.player.requests(FakeAppleMusic::kLogin);
        QCOMPARE(logins.size(), 1);
        // The query flag tells the refresh apart from an ordinary login; a plain one might be
        // answered with the token that was just refused.
        QCOMPARE(logins[0].queryValue("forceRefresh"), QString("true"));
        const auto sent = s.platform.requests(path);
        // Five refused requests plus five repeats.
        QCOMPARE(sent.size(), 10);
        QCOMPARE(sent.last().header("authorization"), QByteArray("Bearer dev-NEW-9"));
        const QString all = log.lines().join(u'\n');
        // After a login and a 401 refresh the log holds neither token.
        for (const char* secret : {"dev-OLD-7", "dev-NEW-9", "user-U-9", "Bearer"})
            QVERIFY2(!all.contains(QLatin1String(secret)), secret);
    }

    // The host refuses every time, so the request must stop after its one repeat instead of going
    // round between refresh and 401.
    void secondUnauthorizedEndsTheRequest() {
        AppleStage s;
        QVERIFY(s.start());
        FakeAppleMusic::installRoutes(s.f.player);
        QVERIFY(QCoro::waitFor(s.control().login()));
        s.platform.setRoute("GET", "/v1/me/library/songs", FakeReply::withStatus(401, "{}"));
        const auto r = s.get(kLibraryPath, true);
        QCOMPARE(r.kind(), OutcomeKind::LoginExpired);
        QCOMPARE(r.status(), 401);
        QCOMPARE(s.platform.requestCount("/v1/me/library/songs"), 2);
        QCOMPARE(s.f.player.requestCount(FakeAppleMusic::kLogin), 2);  // the first login and one refresh
    }

    // Every way the host can fail ends in its kind within the 20 s limit of the app's
    // clock, after the one attempt the client makes (two after a refreshed token), and
    // nothing reaches another host.
    void faultsEndInTheirKind_data() {
        // The attempts column counts requests on the song path, and the kind None stands for
        // success.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("attempts");
        const auto row = [](const char* fault, OutcomeKind kind, int attempts = 1) {
            QTest::newRow(fault) << QString::fromLatin1(fault) << int(kind) << attempts;
        };
        row("503", OutcomeKind::ServerError);
        row("404 with a body", OutcomeKind::Refused);
        row("silent", OutcomeKind::Timeout);
        // Sent once: Qt's HTTP layer is not let resend it behind the client's back.
        row("cut before the answer", OutcomeKind::Connection);
        // Differs from the cut before the answer: part of the reply has arrived, so the reply is
        // at fault and not the connection.
        row("cut mid-body", OutcomeKind::BadReply);
        row("endless body", OutcomeKind::TooLarge);
        row("dripping body", OutcomeKind::Timeout);
        row("10,000 deep", OutcomeKind::BadReply);
        row("not an object", OutcomeKind::BadReply);
        row("empty body", OutcomeKind::BadReply);
        row("307 to another host", OutcomeKind::BadReply);
        row("307 to http", OutcomeKind::BadReply);
        row("expired token, refreshed", OutcomeKind::None, 2);
        row("expired token, refused again", OutcomeKind::LoginExpired, 2);
    }
    void faultsEndInTheirKind() {
        QFETCH(QString, fault);
        QFETCH(int, kind);
        QFETCH(int, attempts);
        AppleStage s;
        QVERIFY(s.start());
        // Answers nothing unless a redirect row scripts it; its log must stay empty in every row.
        FakeTlsPlatform other;
        QVERIFY(other.start());
        FakeAppleMusic::installRoutes(s.f.player);
        QVERIFY(QCoro::waitFor(s.control().ensureCatalogToken()));
        // Drops the login made above, so the login count at the end covers refreshes only.
        s.f.player.clearLog();
        const QString path = "/v1/catalog/cn/songs/1";
        bool advanceWhileWaiting = false;
        if (fault == "503") {
            s.platform.setRoute("GET", path, FakeReply::withStatus(503, R"({"errors":[]})"));
        } else if (fault == "404 with a body") {
            s.platform.setRoute("GET", path, FakeReply::withStatus(404, "/v1/catalog not found\nat line 3"));
        } else if (fault == "silent") {
            s.platform.setRoute("GET", path, FakeReply::hang());
            // A silent host gives nothing that would move the clock, so the wait loop below has to
            // advance it.
            advanceWhileWaiting = true;
        } else if (fault == "cut before the answer") {
            s.platform.setRoute("GET", path, FakeReply::drop());
        } else if (fault == "cut mid-body") {
            // Valid JSON when whole, so the cut alone makes it a bad reply.
            FakeReply cut = FakeReply::json(R"({"data":[{"id":"1","type":"songs"},{"id":"2","type":"songs"}]})");
            cut.action = FakeReply::Action::Truncate;
            cut.truncateTo = 20;
            s.platform.setRoute("GET", path, cut);
        } else if (fault == "endless body") {
            // Blanks are legal before a JSON value, so the body never becomes malformed and only
            // its size can end the read.
            s.platform.setEndlessRoute("GET", path, QByteArray(16 * 1024, ' '));
        } else if (fault == "dripping body") {
            // A piece every few milliseconds, each a second of the app's clock: a timer
            // that restarts on every read would never end it.
            FakeReply drip = FakeReply::json({});
            // Opening, 60 numbers and closing make 62 pieces: about 0.3 s of real time but 62 s of
            // the app's clock, well past the 20 s limit. Run to its end the body would be valid
            // JSON, so a missing limit would show as success.
            drip.chunks.append({5, QByteArray(R"({"data":[)")});
            for (int i = 0; i < 60; ++i) drip.chunks.append({5, QByteArray("1,")});
            drip.chunks.append({5, QByteArray("1]}")});
            s.platform.setRoute("GET", path, drip);
            // Counted from the first piece: a piece that comes while the last one's
            // advance is still running its timers adds its own second all the same.
            QObject::connect(&s.platform, &FakeTlsPlatform::chunkSent, &s.platform,
                             [&s, at = s.f.clock.nowMs()]() mutable {
                                 // Moves to an absolute target, not by a fixed step. From 0, the
                                 // first piece aims at 1000; if a second arrives while that
                                 // advance is running, it aims at 2000 and advances by whatever is
                                 // still missing.
                                 at += 1000;
                                 s.f.clock.advance(at - s.f.clock.nowMs());
                             });
        } else if (fault == "10,000 deep") {
            // The brackets balance, so the nesting depth is the only thing wrong with this reply.
            s.platform.setRoute("GET", path,
                                FakeReply::json(R"({"data":)" + QByteArray(10'000, '[') + QByteArray(10'000, ']') + "}"));
        } else if (fault == "not an object") {
            s.platform.setRoute("GET", path, FakeReply::json("[1,2,3]"));
        } else if (fault == "empty body") {
            s.platform.setRoute("GET", path, FakeReply::json({}));
        } else if (fault == "307 to another host" || fault == "307 to http") {
            other.setDefaultReply(FakeReply::json(R"({"data":[]})"));
            // One target is the same host and port over plain http, the other a second host on the
            // same path. That second host would answer with valid data, so following the redirect
            // would show both in the kind and in its log.
            const QByteArray target = fault == "307 to http"
                                          ? "http://" + s.platform.hostAndPort().toLatin1() + "/v1/elsewhere"
                                          : other.baseUrl().toEncoded() + path.toLatin1();
            FakeReply redirect = FakeReply::withStatus(307);
            redirect.headers.append({"Location", target});
            s.platform.setRoute("GET", path, redirect);
        } else if (fault == "expired token, refreshed") {
            s.platform.queueReply("GET", path, FakeReply::withStatus(401, "{}"));
            s.platform.setRoute("GET", path, FakeReply::json(R"({"data":[]})"));
        } else if (fault == "expired token, refused again") {
            s.platform.setRoute("GET", path, FakeReply::withStatus(401, "{}"));
        }
        const qint64 asked = s.f.clock.nowMs();
        qint64 answeredAt = -1;  // the moment of the answer: a fake may go on advancing the clock after it
        // The stage and the time are parameters, not captures: the lambda object is gone at the
        // end of this statement while the coroutine is still running, and captures would go with
        // it. Both referenced locals are declared before the task and so outlive it.
        auto task = [](AppleStage& s, qint64& at) -> QCoro::Task<AppleMusicApiClient::Result<QJsonObject>> {
            auto answer = co_await s.client().get(kSongPath, {});
            at = s.f.clock.nowMs();
            co_return answer;
        }(s, answeredAt);
        QVERIFY(QTest::qWaitFor([&] {
            // Advances only once the host has the request, so the limit runs out on the missing
            // answer and not while the connection is being set up.
            if (advanceWhileWaiting && s.platform.requestCount(path) > 0) s.f.clock.advance(500);
            return task.isReady();
        }, 20'000));
        const auto r = QCoro::waitFor(std::move(task));
        const qint64 spent = answeredAt - asked;
        QCOMPARE(int(r.kind()), kind);
        // Text from the host must not end up in the message; the 404 row sends a body to show it.
        QVERIFY2(r.message().isEmpty(), qPrintable(r.message()));
        // The slack of 1000 ms equals the largest single step the clock takes here, a dripped
        // piece, since a limit can be overshot by up to one step.
        QVERIFY2(spent <= AppleMusicApiClient::kDeadlineMs + 1000, qPrintable(QString::number(spent)));
        if (r.kind() == OutcomeKind::Timeout) QVERIFY(spent >= AppleMusicApiClient::kDeadlineMs);
        QCOMPARE(s.platform.requestCount(path), attempts);
        // Each attempt after the first costs one login: two attempts give 1, one gives 0. A lost
        // connection must not cause a login at all.
        QCOMPARE(s.f.player.requestCount(FakeAppleMusic::kLogin), kind == int(OutcomeKind::Connection) ? 0 : attempts - 1);
        QCOMPARE(other.requests().size(), 0);
        // The client hung up near its cap, long before the fake's own stop.
        if (fault == "endless body")
            QVERIFY2(s.platform.endlessBytesSent() < 8 * AppleMusicApiClient::kMaxReplyBytes,
                     qPrintable(QString::number(s.platform.endlessBytesSent())));
    }

    void dataStaysInsideItsSegment() {
        AppleStage s;
        QVERIFY(s.start());
        FakeAppleMusic::installRoutes(s.f.player);
        QVERIFY(QCoro::waitFor(s.control().ensureCatalogToken()));
        // Every path gets a good answer, so a request that went astray would be recorded below
        // instead of failing with some other error.
        s.platform.setDefaultReply(FakeReply::json(R"({"data":[]})"));
        QVERIFY(s.get({"v1", "catalog", "cn", "songs", "../../me?x=1#y"}).ok());
        const auto seen = s.platform.requests();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].path, QString("/v1/catalog/cn/songs/../../me?x=1#y"));
        QVERIFY(seen[0].query.isEmpty());
        // Only the raw target proves the encoding: the decoded path above reads the same whether
        // the slashes were sent as %2F or as real separators.
        QCOMPARE(seen[0].rawTarget, QByteArray("/v1/catalog/cn/songs/..%2F..%2Fme%3Fx%3D1%23y"));
        // A segment of dots alone would climb the path however it is written: it is refused.
        for (const QString& dots : {QStringLiteral(".."), QStringLiteral("."), QString()})
            QVERIFY(!s.get({"v1", "catalog", "cn", "songs", dots}).ok());
        // Still the one request from before, so the three refused segments were stopped before
        // sending.
        QCOMPARE(s.platform.requests().size(), 1);
    }

    // Two letters are trimmed and put in lower case, so " US " gives us; the other values here
    // fall back to cn. The result goes into a request path, which is why "us/../x" must not pass
    // through.
    void storefronts_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("storefront");
        QTest::newRow("trimmed") << " US " << "us";
        QTest::newRow("empty") << "" << "cn";
        QTest::newRow("three letters") << "usa" << "cn";
        QTest::newRow("path") << "us/../x" << "cn";
    }
    void storefronts() {
        QFETCH(QString, value);
        QTEST(AppleMusicApiClient::normalizeStorefront(value), "storefront");
    }
};

// A core application supplies the event loop that the sockets and waits need, without a display.
// The moc output is included below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestAppleMusicApiClient)
#include "tst_apple_music_api_client.moc"
