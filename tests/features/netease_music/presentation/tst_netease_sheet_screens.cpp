/*
 * Feeds addresses through a NetEaseSheetScreens wired to a NeteaseMusicArtwork and compares the
 * image source it returns. Each data row pairs an address with its expected source, where an empty
 * source means that nothing is loaded. A second test checks how vector assets are recognised by
 * their extension.
 */
#include "features/netease_music/application/netease_music_artwork.h"
#include "features/netease_music/data/netease_music_quality.h"
#include "features/netease_music/presentation/netease_sheet_screens.h"
#include "presentation/widgets/artwork_image_provider.h"
#include <QTest>

// What a NetEase cover view loads for a record's address.
class TestNetEaseSheetScreens : public QObject {
    Q_OBJECT
private slots:
    void imageSources_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("source");
        // Padding is trimmed, the missing scheme becomes https and everything from the bar on is
        // dropped before the address goes to the image provider.
        QTest::newRow("protocol-relative CDN") << " //p1.music.126.net/a.jpg|x "
                                               << ArtworkImageProvider::imageSource(u"https://p1.music.126.net/a.jpg"_qs);
        QTest::newRow("an asset") << "assets/images/netease/icon_album.svg"
                                  << "qrc:/Vessany/assets/images/netease/icon_album.svg";
        QTest::newRow("a file shows the placeholder") << "file:///tmp/a.jpg" << "";
        QTest::newRow("blank") << "  " << "";
        // A reply may not send the app to this machine or the LAN; the configured CDN may be anywhere.
        QTest::newRow("this machine") << "http://127.0.0.158:9999/cover.jpg" << "";
        QTest::newRow("the LAN") << "http://192.168.1.20/cover.jpg" << "";
        QTest::newRow("the configured CDN") << "https://127.0.0.201:4443/cover.jpg"
                                            << ArtworkImageProvider::imageSource(u"https://127.0.0.201:4443/cover.jpg"_qs);
    }
    void imageSources() {
        QFETCH(QString, address);
        QFETCH(QString, source);
        NetEaseSongSheet sheet;
        NeteaseMusicQuality quality;
        NetEaseSheetScreens screens(sheet, quality);
        NeteaseMusicArtwork artwork;
        artwork.setSettings({u"127.0.0.201"_qs, u"https://music.163.com/"_qs});
        screens.useArtwork(&artwork);
        QCOMPARE(screens.imageSource(address), source);
        // A bundled asset has a source but doesn't count as a cover, so the two answers differ for
        // it.
        QCOMPARE(screens.showsCover(address), !source.isEmpty() && !address.startsWith(u"assets/"));
        // 300 logical pixels at a ratio of 2 would be 600, yet the decode size stops at 480 a
        // side.
        QCOMPARE(screens.decodeSize(300, 300, 2), QSize(480, 480));
    }

    void vectorAssetsInAnyCase() {
        QVERIFY(NetEaseSheetScreens::isVectorAsset(u"assets/images/svg/icon_more.SVG"_qs));
        QVERIFY(!NetEaseSheetScreens::isVectorAsset(u"assets/images/icon_more.png"_qs));
    }
};

QTEST_MAIN(TestNetEaseSheetScreens)
#include "tst_netease_sheet_screens.moc"
