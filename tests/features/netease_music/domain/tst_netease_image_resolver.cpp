/*
 * Checks the pure address and size rules for covers, with no network involved. A raw address is
 * first cleaned, then turned into an ordered list of addresses to try or into a cache key;
 * decodeSize() separately turns a box and a pixel ratio into the pixels to decode. The address
 * tests share one default Settings, which names the CDN host.
 */
#include "features/netease_music/domain/netease_image_resolver.h"
#include <QTest>
#include <cmath>

// NetEase's cover addresses: cleaned, asked of the CDN at 640 × 640, https
// first and http only on the CDN; and the pixels a box decodes at.
class TestNetEaseImageResolver : public QObject {
    Q_OBJECT
    using R = NetEaseImageResolver;
    const R::Settings settings{};  // music.126.net

private slots:
    void rawAddressesAreCleaned_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("clean");
        // The blanks go, the text from the bar on is cut, and an address starting with two slashes
        // gets https.
        QTest::newRow("slashes, blanks and a bar") << "  //p1.music.126.net/a.jpg|x=1 " << "https://p1.music.126.net/a.jpg";
        QTest::newRow("escaped bar") << "https://h/a.jpg%7Cb" << "https://h/a.jpg";
        // Only the upper-case escape is taken for a bar.
        QTest::newRow("lower-case escape stays") << "https://h/a.jpg%7cb" << "https://h/a.jpg%7cb";
        QTest::newRow("a bar at the start cuts nothing") << "|https://h/a.jpg" << "|https://h/a.jpg";
        QTest::newRow("empty") << "   " << "";
    }
    void rawAddressesAreCleaned() {
        QFETCH(QString, raw);
        QFETCH(QString, clean);
        QCOMPARE(R::normalizeRawUrl(raw), clean);
    }

    void candidatesInOrder_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QStringList>("candidates");
        // The size is joined with "&" because a query is already there; the next row, without one,
        // gets "?".
        QTest::newRow("CDN keeps its query")
            << "https://p1.music.126.net/c.jpg?a=1"
            << QStringList{"https://p1.music.126.net/c.jpg?a=1&imageView&thumbnail=640y640",
                           "http://p1.music.126.net/c.jpg?a=1&imageView&thumbnail=640y640"};
        // The bare CDN host counts as well as its subdomains, and the scheme given does not change
        // the order.
        QTest::newRow("CDN over http goes https first")
            << "http://music.126.net/c.jpg"
            << QStringList{"https://music.126.net/c.jpg?imageView&thumbnail=640y640",
                           "http://music.126.net/c.jpg?imageView&thumbnail=640y640"};
        // thumbnail=200y200 is taken out and the new size added at the end; a second imageView
        // must not appear.
        QTest::newRow("an older size is replaced, imageView kept")
            << "https://p2.music.126.net/c.jpg?imageView=1&thumbnail=200y200"
            << QStringList{"https://p2.music.126.net/c.jpg?imageView=1&thumbnail=640y640",
                           "http://p2.music.126.net/c.jpg?imageView=1&thumbnail=640y640"};
        // Other hosts are never asked again in the clear.
        QTest::newRow("other https host") << "https://img.example.org/c.jpg" << QStringList{"https://img.example.org/c.jpg"};
        QTest::newRow("other http host") << "http://img.example.org/c.jpg" << QStringList{"http://img.example.org/c.jpg"};
        // This host contains the CDN's name but does not end with it, so a plain text search would
        // wrongly add the size and the http address.
        QTest::newRow("a look-alike host is not the CDN")
            << "https://evilmusic.126.net.example/c.jpg" << QStringList{"https://evilmusic.126.net.example/c.jpg"};
        QTest::newRow("no host") << "https:///c.jpg" << QStringList{};
        QTest::newRow("a file") << "file:///tmp/c.jpg" << QStringList{};
    }
    void candidatesInOrder() {
        QFETCH(QString, raw);
        QFETCH(QStringList, candidates);
        QCOMPARE(R::networkCandidates(raw, settings), candidates);
    }

    void cacheKeys() {
        // Asset and file addresses are their own key, though a file address gives no network
        // candidate.
        QCOMPARE(R::cacheKey(u"assets/images/a.png"_qs, settings), std::optional<QString>(u"assets/images/a.png"_qs));
        QCOMPARE(R::cacheKey(u"file:///a.png"_qs, settings), std::optional<QString>(u"file:///a.png"_qs));
        // The key is the cleaned and sized address, so it includes the 640 size.
        QCOMPARE(R::cacheKey(u"//music.126.net/a.png"_qs, settings),
                 std::optional<QString>(u"https://music.126.net/a.png?imageView&thumbnail=640y640"_qs));
        QVERIFY(!R::cacheKey(u" "_qs, settings));
    }

    void decodeSizes_data() {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("pixels");
        // The box is limited before the ratio applies: 300 becomes 240, times 2 is 480. Limiting
        // afterwards would give 600.
        QTest::newRow("300 @2 is clamped to 240 first") << 300.0 << 300.0 << 2.0 << QSize(480, 480);
        // The lower limit is on pixels, not on the box: in the last row a height of 50 at ratio 2
        // gives 100 and is left alone.
        QTest::newRow("40 @1 is at least 96") << 40.0 << 40.0 << 1.0 << QSize(96, 96);
        QTest::newRow("a height alone is the width too") << qQNaN() << 100.0 << 3.0 << QSize(300, 300);
        // Zero and negative sides count as not given.
        QTest::newRow("no size") << 0.0 << -1.0 << 2.0 << QSize(320, 320);
        // 240 × 4 = 960 and 200 × 4 = 800 are both cut to 640, so the box's proportions are not
        // kept here.
        QTest::newRow("at most 640") << 240.0 << 200.0 << 4.0 << QSize(640, 640);
        QTest::newRow("no ratio counts as 2") << 100.0 << 50.0 << 0.0 << QSize(200, 100);
    }
    void decodeSizes() {
        QFETCH(qreal, width);
        QFETCH(qreal, height);
        QFETCH(qreal, ratio);
        QFETCH(QSize, pixels);
        // The table's columns are plain numbers, so NaN stands for a side that is not given.
        const auto side = [](qreal v) -> std::optional<qreal> { return std::isnan(v) ? std::nullopt : std::optional(v); };
        QCOMPARE(R::decodeSize(side(width), side(height), ratio), pixels);
    }
};

QTEST_GUILESS_MAIN(TestNetEaseImageResolver)
#include "tst_netease_image_resolver.moc"
