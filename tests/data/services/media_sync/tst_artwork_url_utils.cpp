#include "core/media/artwork_url_utils.h"
#include <QtTest>

class TestArtworkUrlUtils : public QObject {
    Q_OBJECT
private slots:
    void classifiesUrls_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("netease");
        QTest::addColumn<bool>("metadata");
        QTest::newRow("cdn subdomain") << " https://p1.music.126.net/a/b.jpg " << true << false;
        QTest::newRow("cdn apex, upper case") << "HTTP://MUSIC.126.NET/x.jpg" << true << false;
        QTest::newRow("look-alike host") << "https://evilmusic.126.net/x.jpg" << false << false;
        QTest::newRow("domain in path only") << "https://example.com/music.126.net/x.jpg" << false << false;
        QTest::newRow("device thumbnail") << "http://192.168.1.5:5000/media/metadata/art_cover/12.jpg" << false << true;
        QTest::newRow("thumbnail on another scheme") << "ftp://h/media/metadata/art_cover/1" << false << false;
        QTest::newRow("blank") << "   " << false << false;
        QTest::newRow("unparsable") << "http://[::1" << false << false;
    }
    void classifiesUrls() {
        QFETCH(QString, url);
        QFETCH(bool, netease);
        QFETCH(bool, metadata);
        QCOMPARE(ArtworkUrlUtils::isNeteaseDirectArtwork(url), netease);
        QCOMPARE(ArtworkUrlUtils::isDeviceMetadataArtwork(url), metadata);
        QCOMPARE(ArtworkUrlUtils::imageHeadersFor(url).has_value(), netease);
    }

    void prefersTheDeviceThumbnailOnlyForNeteaseCovers_data() {
        QTest::addColumn<QString>("artwork");
        QTest::addColumn<QString>("thumbnail");
        QTest::addColumn<bool>("prefer");
        const QString cdn = "https://p2.music.126.net/c.jpg";
        const QString thumb = "http://10.0.0.2:5000/media/metadata/art_cover/9.jpg";
        QTest::newRow("netease + device thumbnail") << cdn << thumb << true;
        QTest::newRow("other artwork") << "https://img.example.com/c.jpg" << thumb << false;
        QTest::newRow("thumbnail not device metadata") << cdn << "https://p2.music.126.net/t.jpg" << false;
        QTest::newRow("blank thumbnail") << cdn << "  " << false;
    }
    void prefersTheDeviceThumbnailOnlyForNeteaseCovers() {
        QFETCH(QString, artwork);
        QFETCH(QString, thumbnail);
        QFETCH(bool, prefer);
        QCOMPARE(ArtworkUrlUtils::shouldPreferDeviceThumbnailForNetease(artwork, thumbnail), prefer);
    }

    void absentInputsAnswerFalseOrAbsent() {
        QVERIFY(!ArtworkUrlUtils::isNeteaseDirectArtwork(std::nullopt));
        QVERIFY(!ArtworkUrlUtils::isDeviceMetadataArtwork(std::nullopt));
        QVERIFY(!ArtworkUrlUtils::shouldPreferDeviceThumbnailForNetease(std::nullopt, std::nullopt));
        QVERIFY(!ArtworkUrlUtils::imageHeadersFor(std::nullopt));
    }

    void neteaseHeadersCarryTheWebOrigin() {
        const auto headers = ArtworkUrlUtils::imageHeadersFor(QString("https://p1.music.126.net/x.jpg"));
        QVERIFY(headers);
        QCOMPARE(headers->size(), 4);
        QCOMPARE(headers->at(0), (QPair<QByteArray, QByteArray>("Referer", "https://music.163.com/")));
        QCOMPARE(headers->at(3), (QPair<QByteArray, QByteArray>("Accept-Language", "zh-CN,zh;q=0.9,en;q=0.8")));
    }
};

QTEST_GUILESS_MAIN(TestArtworkUrlUtils)
#include "tst_artwork_url_utils.moc"
