#include "domain/streaming/discover_app_lists.h"
#include <QTest>

namespace {
StreamingApp app(const QString& name, bool installed = true) { return {name, installed ? "true" : "false"}; }
QStringList names(const QList<StreamingApp>& apps) {
    QStringList out;
    for (const auto& a : apps) out << a.appName;
    return out;
}
}  // namespace

class TestDiscoverAppLists : public QObject {
    Q_OBJECT
private slots:
    void streamTabFollowsTheRegion_data() {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("zoneId");
        QTest::addColumn<QStringList>("expected");
        // The player lists: Tidal, its own "QQ Music" spelled loosely, NetEase, Kugou last.
        QTest::newRow("shanghai id") << "" << "Asia/Shanghai" << QStringList{"酷狗HIFI", "Tidal", "网易云音乐", "QQ音乐"};
        QTest::newRow("hong kong name") << "Hong Kong" << "" << QStringList{"酷狗HIFI", "Tidal", "网易云音乐", "QQ音乐"};
        QTest::newRow("berlin") << "Berlin" << "Europe/Berlin" << QStringList{"Tidal"};
        QTest::newRow("unknown zone") << "" << "" << QStringList{"Tidal"};
    }
    void streamTabFollowsTheRegion() {
        QFETCH(QString, zone);
        QFETCH(QString, zoneId);
        QFETCH(QStringList, expected);
        StreamingAppsResponse library;
        library.vsnMusicApp = {app("Tidal"), app(" qq_Music "), app("网易云音乐"), app("QQ 音乐", false), app("酷狗HIFI")};
        const QList<StreamingApp> shown = DiscoverAppLists::streamTab(library, zone, zoneId);
        QCOMPARE(names(shown), expected);
        // The added QQ row is always installed, whatever the player said of its own.
        for (const auto& a : shown)
            if (a.appName == u"QQ音乐") QVERIFY(a.isInstalled());
    }

    void withoutALibraryOnlyTheRegionRowShows() {
        QCOMPARE(names(DiscoverAppLists::streamTab(std::nullopt, "上海", "")), QStringList{"QQ音乐"});
        QVERIFY(DiscoverAppLists::appsTab(std::nullopt).isEmpty());
        QVERIFY(DiscoverAppLists::cloudTab(std::nullopt).isEmpty());
    }

    void cloudTabCountsBuiltInDrivesInstalled() {
        StreamingAppsResponse library;
        library.netfileApp = {app("WebDAV", false), app("百度网盘", false), app("OneDrive", false)};
        const QList<StreamingApp> cloud = DiscoverAppLists::cloudTab(library);
        QCOMPARE(cloud.size(), 3);
        QVERIFY(cloud[0].isInstalled());
        QVERIFY(cloud[1].isInstalled());
        QVERIFY(!cloud[2].isInstalled());
    }

    void namesThatDecideATap_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("storageLink");
        QTest::addColumn<bool>("mirroringUnsupported");
        QTest::addColumn<QString>("package");
        QTest::newRow("Ve-Link") << "Ve-Link" << true << false << "";
        QTest::newRow("velink") << "velink" << true << false << "";
        QTest::newRow("Ve Link") << "Ve Link" << false << false << "";
        QTest::newRow("spotify padded") << " SPOTIFY " << false << true << "";
        QTest::newRow("amazon music") << "Amazon Music" << false << true << "";
        QTest::newRow("amazon") << "Amazon" << false << false << "";
        QTest::newRow("netease") << "网易云音乐" << false << false << "com.netease.cloudmusic.iot";
        QTest::newRow("tidal") << "Tidal" << false << false << "";
    }
    void namesThatDecideATap() {
        QFETCH(QString, name);
        QFETCH(bool, storageLink);
        QCOMPARE(DiscoverAppLists::isStorageLinkAppName(name), storageLink);
        QFETCH(bool, mirroringUnsupported);
        QCOMPARE(DiscoverAppLists::isMirroringUnsupported(name), mirroringUnsupported);
        QFETCH(QString, package);
        QCOMPARE(DiscoverAppLists::launchPackageName(name), package);
    }
};

QTEST_GUILESS_MAIN(TestDiscoverAppLists)
#include "tst_discover_app_lists.moc"
