/*
 * Runs a scripted HTTPS server and asks it for pages through Qt's network stack, with or without
 * the client configuration that makes its certificate acceptable. Replies come from a queue, from
 * a fixed route, or from a request held open until the test releases it. The shared helper waits
 * for each reply to end, so its requests go out strictly one after another.
 */
#include "fake_tls_platform.h"
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

class TestFakeTlsPlatform : public QObject {
    Q_OBJECT

    struct Answer {
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        int status = 0;
        QByteArray body;
    };

    Answer get(QNetworkAccessManager& network, const QUrl& url, bool trusting = true) {
        QNetworkRequest request(url);
        if (trusting) request.setSslConfiguration(FakeTlsPlatform::clientConfiguration());
        std::unique_ptr<QNetworkReply> reply(network.get(request));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        // No answer within 10 s reads as a timeout with status 0, which none of the expected
        // statuses equals.
        if (!finished.wait(10000)) return {QNetworkReply::TimeoutError, 0, {}};
        // The reply is destroyed on return, so the error, status and body are copied out of it
        // here.
        return {reply->error(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    }

private slots:
    void servesTrustedClientsOnlyAndLogsTheRequest() {
        FakeTlsPlatform platform;
        QVERIFY(platform.start());
        platform.setRoute("GET", "/v1/ping", FakeReply::json(R"({"ok":true})"));
        QNetworkAccessManager network;

        const Answer trusted = get(network, platform.baseUrl().resolved(QUrl("/v1/ping?q=a%20b")));
        QCOMPARE(trusted.error, QNetworkReply::NoError);
        QCOMPARE(trusted.status, 200);
        QCOMPARE(trusted.body, QByteArray(R"({"ok":true})"));
        QCOMPARE(platform.requestCount("/v1/ping"), 1);
        // Full decoding turns %20 into a space, so the comparison is with the text as the client
        // meant it.
        QCOMPARE(platform.requests("/v1/ping").first().query.queryItemValue("q", QUrl::FullyDecoded), "a b");

        // Without the run's authority the certificate is refused before anything is sent
        // (a manager of its own: the first one's connection is already trusted).
        QNetworkAccessManager stranger;
        const Answer untrusted = get(stranger, platform.baseUrl().resolved(QUrl("/v1/ping")), false);
        QCOMPARE(untrusted.error, QNetworkReply::SslHandshakeFailedError);
        // Still 1 from the trusted request: the refused handshake left no request in the log.
        QCOMPARE(platform.requestCount("/v1/ping"), 1);
    }

    void queuedRepliesComeFirstThenTheRoute() {
        FakeTlsPlatform platform;
        QVERIFY(platform.start());
        platform.setRoute("GET", "/r", FakeReply::json("route"));
        // Set after the route yet served before it, and once only: the first request gets 503, the
        // second falls through to the route.
        platform.queueReply("GET", "/r", FakeReply::withStatus(503, "busy"));
        QNetworkAccessManager network;
        QCOMPARE(get(network, platform.baseUrl().resolved(QUrl("/r"))).status, 503);
        QCOMPARE(get(network, platform.baseUrl().resolved(QUrl("/r"))).body, QByteArray("route"));
        QCOMPARE(get(network, platform.baseUrl().resolved(QUrl("/other"))).status, 404);
    }

    void heldAndChunkedReplies() {
        FakeTlsPlatform platform;
        QVERIFY(platform.start());
        platform.setRoute("GET", "/held", FakeReply::hang());
        FakeReply chunked = FakeReply::json({});
        // The body leaves in two pieces, and the client must read them back joined, in order, as
        // "abcd".
        chunked.chunks = {{10, "ab"}, {10, "cd"}};
        platform.setRoute("GET", "/chunked", chunked);
        QNetworkAccessManager network;

        QNetworkRequest request(platform.baseUrl().resolved(QUrl("/held")));
        request.setSslConfiguration(FakeTlsPlatform::clientConfiguration());
        // Sent by hand because the helper would block until the reply finished, and this one
        // cannot finish before the release below.
        std::unique_ptr<QNetworkReply> reply(network.get(request));
        // Waits until the server holds the request; a release before that would find nothing to
        // answer.
        QTRY_COMPARE(platform.heldCount(), 1);
        QVERIFY(!reply->isFinished());
        platform.releaseHeld(FakeReply::json("late"));
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->readAll(), QByteArray("late"));

        QCOMPARE(get(network, platform.baseUrl().resolved(QUrl("/chunked"))).body, QByteArray("abcd"));
    }
};

QTEST_GUILESS_MAIN(TestFakeTlsPlatform)
#include "tst_fake_tls_platform.moc"
