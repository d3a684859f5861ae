#include "fake_clock.h"
#include "fake_tls_platform.h"
#include "features/netease_music/data/netease_image_fetcher.h"
#include <QtTest>

namespace {
// A fake image host and the fetcher trusting it.
struct ImageHostStage {
    FakeTlsPlatform host;
    FakeClock clock;
    NetEaseImageFetcher fetcher{clock};
    // The host stands in for the CDN unless told otherwise.
    bool start(bool cdn = true) {
        fetcher.useTlsConfigurationForLoopback(FakeTlsPlatform::clientConfiguration());
        if (!host.start()) return false;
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
    for (qsizetype at = 0; at < size; at += piece) r.chunks.append({0, QByteArray(qMin(piece, size - at), 'x')});
    return r;
}
}  // namespace

// Cover bytes from an image host under the size cap and the phase time-outs.
class TestNetEaseImageFetcher : public QObject {
    Q_OBJECT
private slots:
    void answers_data() {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<qsizetype>("bytes");  // -1: none
        QTest::addColumn<QString>("error");
        QTest::newRow("exactly the cap, chunked") << chunkedImage(NetEaseImageFetcher::kMaxBytes)
                                                  << qsizetype(NetEaseImageFetcher::kMaxBytes) << QString();
        QTest::newRow("one byte more") << chunkedImage(NetEaseImageFetcher::kMaxBytes + 1) << qsizetype(0)
                                       << u"Exception: NetEase image response exceeded 5242880 bytes"_qs;
        QTest::newRow("declared too large")
            << imageReply(200, "image/png", QByteArray(NetEaseImageFetcher::kMaxBytes + 1, 'x')) << qsizetype(0)
            << u"Exception: NetEase image response is too large: 5242881 bytes"_qs;
        QTest::newRow("an image type with a parameter") << imageReply(200, "image/webp; charset=binary", "abc")
                                                        << qsizetype(3) << QString();
        QTest::newRow("no content type") << imageReply(200, "", "abcd") << qsizetype(4) << QString();
        QTest::newRow("html") << imageReply(200, "text/html; charset=utf-8", "<html>") << qsizetype(0)
                              << u"Exception: NetEase image response has invalid content type: text/html"_qs;
        QTest::newRow("not found") << imageReply(404, "image/png", "gone") << qsizetype(0)
                                   << u"Exception: NetEase image request failed with HTTP 404"_qs;
        QTest::newRow("empty body") << imageReply(200, "image/png", {}) << qsizetype(-1) << QString();
    }
    void answers() {
        QFETCH(FakeReply, reply);
        QFETCH(qsizetype, bytes);
        QFETCH(QString, error);
        ImageHostStage s;
        QVERIFY(s.start());
        s.host.setRoute("GET", u"/cover.jpg"_qs, reply);
        const auto result = QCoro::waitFor(s.fetcher.fetch(s.url()));
        if (!error.isEmpty()) {
            QVERIFY(!result.ok());
            QCOMPARE(result.error(), error);
        } else {
            QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.error()));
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

    void onlyWebAddressesAreFetched_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("a bare path") << u"/images/cover.jpg"_qs;
        QTest::newRow("a file") << u"file:///etc/passwd"_qs;
        QTest::newRow("another scheme") << u"ftp://127.0.0.1/cover.jpg"_qs;
        QTest::newRow("blank") << u"  "_qs;
    }
    void onlyWebAddressesAreFetched() {
        QFETCH(QString, address);
        FakeClock clock;
        NetEaseImageFetcher fetcher(clock);
        const auto result = QCoro::waitFor(fetcher.fetch(address));
        QVERIFY(!result.ok());
        QVERIFY(result.error().startsWith(NetEaseImageFetcher::kInvalidUrl));
    }

    void aGapInTheBodyAbortsTheRequest() {
        ImageHostStage s;
        QVERIFY(s.start());
        FakeReply slow = imageReply(200, "image/jpeg", {});
        slow.chunks = {{0, "first"}, {600'000, "never in time"}};
        s.host.setRoute("GET", u"/cover.jpg"_qs, slow);
        auto task = s.fetcher.fetch(s.url());
        s.clock.advance(3'000);
        // The first piece restarts the 4 s allowance; a 5 s gap then ends the fetch.
        QTRY_COMPARE(s.clock.nextDueMs(), s.clock.nowMs() + NetEaseImageFetcher::kPhaseTimeoutMs);
        s.clock.advance(5'000);
        const auto result = QCoro::waitFor(std::move(task));
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), u"Exception: NetEase image request timed out"_qs);
    }

    void noHeadInTimeAbortsTheRequest() {
        ImageHostStage s;
        QVERIFY(s.start());
        s.host.setRoute("GET", u"/cover.jpg"_qs, FakeReply::hang());
        auto task = s.fetcher.fetch(s.url());
        QVERIFY(s.host.waitForRequest(u"/cover.jpg"_qs));
        s.clock.advance(NetEaseImageFetcher::kPhaseTimeoutMs);
        const auto result = QCoro::waitFor(std::move(task));
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), u"Exception: NetEase image request timed out"_qs);
        // The fetcher stays usable.
        s.host.setRoute("GET", u"/next.jpg"_qs, imageReply(200, "image/png", "ok"));
        QVERIFY(QCoro::waitFor(s.fetcher.fetch(s.url(u"/next.jpg"_qs))).ok());
    }
};

QTEST_GUILESS_MAIN(TestNetEaseImageFetcher)
#include "tst_netease_image_fetcher.moc"
