/*
 * Drives a scripted player over real loopback connections, with Qt's own HTTP and WebSocket
 * clients at the other end. The tests check both sides of an exchange: what the client received
 * and what the player logged. A player is started before its address or URL is read, and the waits
 * run the event loop that the clients need to make progress.
 */
#include "fake_player.h"
#include "stalled_handshake_server.h"
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QWebSocket>
#include <QSignalSpy>
#include <memory>

class TestFakePlayer : public QObject {
    Q_OBJECT

    static std::unique_ptr<QNetworkReply> get(QNetworkAccessManager& nam, const QUrl& url) {
        std::unique_ptr<QNetworkReply> reply(nam.get(QNetworkRequest(url)));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        // A reply that has already finished emits no second signal, so waiting for one would use
        // up the full 5 s. After a timeout the unfinished reply is returned as it stands.
        if (!reply->isFinished()) finished.wait(5000);
        return reply;
    }

private slots:
    void answersScriptedRouteAndLogsRequest() {
        FakePlayer player;
        QVERIFY(player.start());
        player.setRoute("GET", "/music/now_playing/v2", FakeReply::json(R"({"code":1,"data":{"title":"A"}})"));
        QNetworkAccessManager nam;
        QUrl url = player.baseUrl();
        url.setPath(QStringLiteral("/music/now_playing/v2"));
        // Sends a plus both ways: %2B must come back as "+", a bare one as a space. The encoded
        // ampersand must stay inside the name instead of starting a new pair.
        url.setQuery(QStringLiteral("name=C%2B%2B%20%26%20more&x=a+b"));
        auto reply = get(nam, url);
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->readAll(), QByteArray(R"({"code":1,"data":{"title":"A"}})"));
        QCOMPARE(player.requestCount("/music/now_playing/v2"), 1);
        const RecordedRequest r = player.requests().first();
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.queryValue("name"), QStringLiteral("C++ & more"));
        QCOMPARE(r.queryValue("x"), QStringLiteral("a b"));  // an unencoded "+" is a space to the device
    }

    void unknownRouteIs404AndFaultsAreScripted() {
        FakePlayer player;
        QVERIFY(player.start());
        QNetworkAccessManager nam;
        QUrl url = player.baseUrl();
        url.setPath(QStringLiteral("/missing"));
        auto missing = get(nam, url);
        QCOMPARE(missing->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);

        FakeReply truncated = FakeReply::json(QByteArray(1000, 'x'));
        truncated.action = FakeReply::Action::Truncate;
        // The body breaks off after 800 of its 1000 bytes; the client must report an error, not
        // take the short body for a whole one.
        truncated.truncateTo = 800;
        player.setRoute("GET", "/cut", truncated);
        url.setPath(QStringLiteral("/cut"));
        auto cut = get(nam, url);
        QVERIFY(cut->error() != QNetworkReply::NoError);

        player.setRoute("GET", "/drop", FakeReply::drop());
        url.setPath(QStringLiteral("/drop"));
        auto dropped = get(nam, url);
        QVERIFY(dropped->error() != QNetworkReply::NoError);
    }

    void twoPlayersRunSideBySide() {
        FakePlayer a, b;
        QVERIFY(a.start());
        QVERIFY(b.start());
        QVERIFY(a.address() != b.address());
    }

    // Test processes share one loopback: a fake that closed its ports for a
    // test keeps its address, or another process's server answers in its place.
    void anAddressStaysTheFakesWhileItLivesWithItsPortsClosed() {
        auto player = std::make_unique<FakePlayer>();
        QVERIFY(player->start());
        // The fourth part of the dotted address, so that the second server asks for the very
        // address the player holds.
        const int octet = player->address().toString().section(u'.', 3).toInt();
        player->stopWebSocket();
        player->stopHttp();
        StalledHandshakeServer other;
        QVERIFY(!other.start(octet));
        // Destroying the player, not closing its ports, is what gives the address up; the same
        // start must now succeed.
        player.reset();
        QVERIFY(other.start(octet));
    }

    void webSocketLogsFramesAnswersPingsAndPushes() {
        FakePlayer player;
        QVERIFY(player.start());
        QWebSocket socket;
        QSignalSpy connected(&socket, &QWebSocket::connected);
        QStringList received;
        connect(&socket, &QWebSocket::textMessageReceived, this, [&](const QString& m) { received.append(m); });
        socket.open(player.webSocketUrl());
        QVERIFY(connected.wait(5000));
        QVERIFY(player.waitForWebSocketClient());

        socket.sendTextMessage(QStringLiteral(R"({"type":"ping"})"));
        socket.sendTextMessage(QStringLiteral(R"({"type":"play"})"));
        // The closing quote is part of the match, so only a type ending in "play" fits and the
        // earlier ping does not end the wait.
        QVERIFY(player.waitForFrame([](const QString& f) { return f.contains(u"play\""); }));
        // Comparing the whole list also shows that the play frame got no answer of its own.
        QTRY_COMPARE(received, QStringList{QStringLiteral(R"({"type":"pong"})")});

        player.pushFrame(QStringLiteral(R"({"type":"play_progress","current":3})"));
        QTRY_COMPARE(received.size(), 2);
        // Counts the ping and the play only: neither the pong nor the pushed frame, which the
        // player sent itself, is in this log.
        QCOMPARE(player.framesReceived().size(), 2);

        QSignalSpy disconnected(&socket, &QWebSocket::disconnected);
        player.abortWebSocketClients();
        QVERIFY(disconnected.wait(5000));
    }
};

QTEST_GUILESS_MAIN(TestFakePlayer)
#include "tst_fake_player.moc"
