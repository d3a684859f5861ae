/*
 * Runs the image fetcher against a local fake TLS host and checks what it accepts, what it refuses
 * and what it sends. A test starts the stage, gives a path its reply, waits for the fetch to end,
 * and then reads the recorded request back from the host. Refused addresses are tried on a fetcher
 * without any host, where the count of sent requests must stay at zero. Deadlines pass by
 * advancing the fake clock, once the fetcher has set its timer on it.
 */
#include "fake_clock.h"
#include "fake_tls_platform.h"
#include "features/netease_music/data/netease_image_fetcher.h"
#include <QtTest>

namespace {
// A fake image host and the fetcher trusting it.
struct ImageHostStage {
    FakeTlsPlatform host;
    // Stands before the fetcher because the fetcher is built from it.
    FakeClock clock;
    NetEaseImageFetcher fetcher{clock};
    // The host stands in for the CDN unless told otherwise.
    bool start(bool cdn = true) {
        fetcher.useLoopbackTls(FakeTlsPlatform::clientConfiguration());
        if (!host.start()) return false;
        // Naming the fake host as the artwork host brings on the browser-like headers; the second
        // value is the Referer that answers() expects. With cdn false the host is still reached
        // but gets neither.
        if (cdn) fetcher.useArtworkSettings({host.address().toString(), u"https://music.163.com/"_qs});
        return true;
    }
    QString url(const QString& path = u"/cover.jpg"_qs) const { return host.baseUrl().toString() + path; }
};

FakeReply imageReply(int status, const QByteArray& type, const QByteArray& body) {
    FakeReply r = FakeReply::withStatus(status, body);
    r.contentType = type;
    return r;
}

// The body in pieces of 1 MiB, sent chunked without a declared length.
FakeReply chunkedImage(qsizetype size) {
    FakeReply r = imageReply(200, "image/jpeg", {});
    const qsizetype piece = 1 << 20;
    // The last piece holds only what is left: 1 MiB and one byte becomes a full piece and a piece
    // of one byte. A size of 0 adds no piece.
    for (qsizetype at = 0; at < size; at += piece) r.chunks.append({0, QByteArray(qMin(piece, size - at), 'x')});
    return r;
}
}  // namespace

// Cover bytes from an image host under the size cap and the platform deadline.
class TestNetEaseImageFetcher : public QObject {
    Q_OBJECT
private slots:
    void answers_data() {
        QTest::addColumn<FakeReply>("reply");
        // In the rows that expect a failure this column is not read; their 0 is a filler.
        QTest::addColumn<qsizetype>("bytes");  // -1: none
        QTest::addColumn<OutcomeKind>("failure");
        const auto none = OutcomeKind::None;
        // Without a declared length the size is known only by counting what arrives. This row and
        // the next place the limit exactly: the cap itself passes, one byte above it fails.
        QTest::newRow("exactly the cap, chunked") << chunkedImage(NetEaseImageFetcher::kMaxBytes)
                                                  << qsizetype(NetEaseImageFetcher::kMaxBytes) << none;
        QTest::newRow("one byte more") << chunkedImage(NetEaseImageFetcher::kMaxBytes + 1) << qsizetype(0)
                                       << OutcomeKind::TooLarge;
        QTest::newRow("declared too large")
            << imageReply(200, "image/png", QByteArray(NetEaseImageFetcher::kMaxBytes + 1, 'x')) << qsizetype(0)
            << OutcomeKind::TooLarge;
        QTest::newRow("an image type with a parameter") << imageReply(200, "image/webp; charset=binary", "abc")
                                                        << qsizetype(3) << none;
        // A missing type is accepted, while a type that is present and not an image, as in the
        // next row, is a bad reply.
        QTest::newRow("no content type") << imageReply(200, "", "abcd") << qsizetype(4) << none;
        QTest::newRow("html") << imageReply(200, "text/html; charset=utf-8", "<html>") << qsizetype(0)
                              << OutcomeKind::BadReply;
        QTest::newRow("not found") << imageReply(404, "image/png", "gone") << qsizetype(0) << OutcomeKind::Refused;
        // An empty body is a success that holds no picture, not a failure, hence -1 and None.
        QTest::newRow("empty body") << imageReply(200, "image/png", {}) << qsizetype(-1) << none;
        // A redirect could lead to this machine or the LAN: it is not followed.
        FakeReply moved = imageReply(302, "image/png", {});
        moved.headers = {{"Location", "http://127.0.0.158:9999/cover.jpg"}};
        QTest::newRow("redirect") << moved << qsizetype(0) << OutcomeKind::BadReply;
    }
    void answers() {
        QFETCH(FakeReply, reply);
        QFETCH(qsizetype, bytes);
        QFETCH(OutcomeKind, failure);
        ImageHostStage s;
        QVERIFY(s.start());
        s.host.setRoute("GET", u"/cover.jpg"_qs, reply);
        const auto result = QCoro::waitFor(s.fetcher.fetch(s.url()));
        if (failure != OutcomeKind::None) {
            QVERIFY(!result.ok());
            QCOMPARE(result.kind(), failure);
            QCOMPARE(result.message(), QString());
            // A single request shows that a failure is not retried and that the redirect is not
            // followed on this host.
            QCOMPARE(s.host.requests().size(), 1);
        } else {
            // The condition inside the message keeps kind() from being read on a successful
            // result.
            QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : QString::number(int(result.kind()))));
            QCOMPARE(result->has_value() ? result->value().size() : -1, bytes);
        }
        // The browser-like headers go with every request to the CDN.
        const RecordedRequest sent = s.host.requests(u"/cover.jpg"_qs).first();
        QCOMPARE(sent.header("Referer"), QByteArray("https://music.163.com/"));
        QCOMPARE(sent.header("Cache-Control"), QByteArray("no-cache"));
        QVERIFY(sent.header("User-Agent").contains("Mobile"));
    }

    void anotherHostGetsNoBrowserHeaders() {
        ImageHostStage s;
        QVERIFY(s.start(false));
        s.host.setRoute("GET", u"/cover.jpg"_qs, imageReply(200, "image/jpeg", "jpg"));
        QVERIFY(QCoro::waitFor(s.fetcher.fetch(s.url())).ok());
        const RecordedRequest sent = s.host.requests(u"/cover.jpg"_qs).first();
        QVERIFY(sent.header("Referer").isEmpty());
        QVERIFY(!sent.header("User-Agent").contains("Mobile"));
    }

    void onlyPublicWebAddressesAreFetched_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("a bare path") << u"/images/cover.jpg"_qs;
        QTest::newRow("a file") << u"file:///etc/passwd"_qs;
        QTest::newRow("another scheme") << u"ftp://127.0.0.1/cover.jpg"_qs;
        QTest::newRow("blank") << u"  "_qs;
        QTest::newRow("this machine") << u"http://127.0.0.158:9999/cover.jpg"_qs;
        QTest::newRow("the LAN") << u"http://192.168.1.20/cover.jpg"_qs;
        QTest::newRow("the LAN over https") << u"https://10.0.0.7/cover.jpg"_qs;
        QTest::newRow("a loopback name") << u"https://localhost:9999/cover.jpg"_qs;
        // The host here is the CDN's own, so it is the user and password part that gets the
        // address refused.
        QTest::newRow("a login in the address") << u"https://user:pw@p1.music.126.net/cover.jpg"_qs;
    }
    void onlyPublicWebAddressesAreFetched() {
        QFETCH(QString, address);
        FakeClock clock;
        NetEaseImageFetcher fetcher(clock);
        const auto result = QCoro::waitFor(fetcher.fetch(address));
        QVERIFY(!result.ok());
        QCOMPARE(result.kind(), OutcomeKind::NotConfigured);
        // The refusal comes before anything is sent, not from a failed connection.
        QCOMPARE(fetcher.requestsSent(), 0);
    }

    // A silent CDN and one that stops in the body both end at the client's one deadline.
    void aStalledAnswerEndsAtThePlatformDeadline_data() {
        QTest::addColumn<FakeReply>("reply");
        QTest::newRow("no head") << FakeReply::hang();
        FakeReply slow = imageReply(200, "image/jpeg", {});
        // The first chunk has no delay, so the answer begins at once; its arrival must not push
        // the deadline back.
        slow.chunks = {{0, "first"}, {600'000, "never in time"}};
        QTest::newRow("a gap in the body") << slow;
    }
    void aStalledAnswerEndsAtThePlatformDeadline() {
        QFETCH(FakeReply, reply);
        ImageHostStage s;
        QVERIFY(s.start());
        s.host.setRoute("GET", u"/cover.jpg"_qs, reply);
        const qint64 startedAt = s.clock.nowMs();
        // A QCoro task starts running when it is called, so the request leaves before anything
        // waits for the result.
        auto task = s.fetcher.fetch(s.url());
        QVERIFY(s.host.waitForRequest(u"/cover.jpg"_qs));
        // The timer must be set before the clock moves, or the advance would pass it by. The
        // comparison also fixes that the deadline counts from the start of the fetch, not from the
        // last byte received.
        QTRY_COMPARE(s.clock.nextDueMs(), startedAt + PlatformRequestLimits::kDeadlineMs);
        s.clock.advance(PlatformRequestLimits::kDeadlineMs);
        const auto result = QCoro::waitFor(std::move(task));
        QVERIFY(!result.ok());
        QCOMPARE(result.kind(), OutcomeKind::Timeout);
        // The fetcher stays usable.
        s.host.setRoute("GET", u"/next.jpg"_qs, imageReply(200, "image/png", "ok"));
        // Another path with a normal reply shows that the timed-out request leaves nothing behind
        // that blocks the next one.
        QVERIFY(QCoro::waitFor(s.fetcher.fetch(s.url(u"/next.jpg"_qs))).ok());
    }
};

QTEST_GUILESS_MAIN(TestNetEaseImageFetcher)
#include "tst_netease_image_fetcher.moc"
