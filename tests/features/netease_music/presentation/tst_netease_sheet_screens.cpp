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
        QTest::newRow("protocol-relative CDN") << " //p1.music.126.net/a.jpg|x "
                                               << ArtworkImageProvider::imageSource(u"https://p1.music.126.net/a.jpg"_qs);
        QTest::newRow("an asset") << "assets/images/netease/icon_album.svg"
                                  << "qrc:/Vessany/assets/images/netease/icon_album.svg";
        QTest::newRow("a file shows the placeholder") << "file:///tmp/a.jpg" << "";
        QTest::newRow("blank") << "  " << "";
    }
    void imageSources() {
        QFETCH(QString, address);
        QFETCH(QString, source);
        NetEaseSongSheet sheet;
        NeteaseMusicQuality quality;
        NetEaseSheetScreens screens(sheet, quality);
        QCOMPARE(screens.imageSource(address), source);
        QCOMPARE(screens.decodeSize(300, 300, 2), QSize(480, 480));
    }

    void vectorAssetsInAnyCase() {
        QVERIFY(NetEaseSheetScreens::isVectorAsset(u"assets/images/svg/icon_more.SVG"_qs));
        QVERIFY(!NetEaseSheetScreens::isVectorAsset(u"assets/images/icon_more.png"_qs));
    }
};

QTEST_MAIN(TestNetEaseSheetScreens)
#include "tst_netease_sheet_screens.moc"
