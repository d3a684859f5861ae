/*
 * Checks the entry's plain answers on a fresh NeteaseMusicEntry, with no window and no player
 * behind it. Table rows send app names through makersAppPackage, and a second test ties the listed
 * name to its page route, with no sign-in page or player package.
 */
#include "features/netease_music/application/netease_music_entry.h"
#include <QTest>

// NetEase's entry: its Discover row and quick app open its page here; among
// other makers' apps the player starts it by its package.
class TestNeteaseMusicEntry : public QObject {
    Q_OBJECT
private slots:
    void makersAppStartsByItsPackage_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("package");
        QTest::newRow("netease") << "网易云音乐" << "com.netease.cloudmusic.iot";
        // Blanks around the name are ignored, but the Latin spelling is no alias: it gives an
        // empty package, just as another maker's app does.
        QTest::newRow("padded") << " 网易云音乐 " << "com.netease.cloudmusic.iot";
        QTest::newRow("latin letters") << "NetEase Cloud Music" << "";
        QTest::newRow("tidal") << "Tidal" << "";
    }
    void makersAppStartsByItsPackage() {
        QFETCH(QString, name);
        QFETCH(QString, package);
        QCOMPARE(NeteaseMusicEntry().makersAppPackage(name), package);
    }

    void rowAndQuickAppOpenItsPage() {
        NeteaseMusicEntry entry;
        QVERIFY(entry.listsApp("网易云音乐"));
        QVERIFY(!entry.listsApp("NetEase Cloud Music"));
        QVERIFY(entry.isQuickApp("网易云音乐"));
        QCOMPARE(entry.page().route, QString("NetEaseMusicPage"));
        QVERIFY(entry.signInPage().isEmpty());
        QVERIFY(entry.playerPackage().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestNeteaseMusicEntry)
#include "tst_netease_music_entry.moc"
