/*
 * Checks how the app lists of the discover page are built from the player's library: streaming
 * services by region, cloud drives with their installed state, and the names that decide what a
 * tap does. The stream list depends on the rules passed in as well as on the library, so most
 * cases use serviceRules() and one leaves it out to show the plain list. The library itself may be
 * missing, which must still give usable lists.
 */
#include "domain/streaming/discover_app_lists.h"
#include <QRegularExpression>
#include <QTest>

namespace {
// The installed state is stored as text, "true" or "false", not as a boolean.
StreamingApp app(const QString& name, bool installed = true) { return {name, installed ? "true" : "false"}; }
QStringList names(const QList<StreamingApp>& apps) {
    QStringList out;
    for (const auto& a : apps) out << a.appName;
    return out;
}

// What the services ask today: QQ Music's own row, Kugou first, their apps
// only in Greater China.
DiscoverAppLists::StreamRules serviceRules() {
    // Being static, the pattern can be used in the lambda below without a capture and stays valid
    // after this function returns.
    static const QRegularExpression separators(QStringLiteral("[\\s_-]+"));
    DiscoverAppLists::StreamRules rules;
    rules.ownRows.append({QStringLiteral("QQ音乐"), [](const QString& name) {
                              // Loose spellings are reduced to one key: " qq_Music " is trimmed,
                              // lowered to "qq_music" and stripped to "qqmusic"; "QQ 音乐" becomes
                              // "qq音乐".
                              const QString key = name.trimmed().toLower().remove(separators);
                              return key == u"qq音乐" || key == u"qqmusic";
                          }});
    rules.leads = [](const QString& name) { return name == u"酷狗HIFI"; };
    rules.greaterChinaOnly = {QStringLiteral("QQ音乐"), QStringLiteral("网易云音乐"), QStringLiteral("酷狗HIFI")};
    return rules;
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
        // An unknown zone is treated as outside Greater China, so the three regional services stay
        // hidden.
        QTest::newRow("unknown zone") << "" << "" << QStringList{"Tidal"};
    }
    void streamTabFollowsTheRegion() {
        QFETCH(QString, zone);
        QFETCH(QString, zoneId);
        QFETCH(QStringList, expected);
        StreamingAppsResponse library;
        // Two rows match QQ Music, " qq_Music " and "QQ 音乐". Both give way to the single added row
        // at the end, while Kugou moves from last to first.
        library.vsnMusicApp = {app("Tidal"), app(" qq_Music "), app("网易云音乐"), app("QQ 音乐", false), app("酷狗HIFI")};
        const QList<StreamingApp> shown = DiscoverAppLists::streamTab(library, zone, zoneId, serviceRules());
        QCOMPARE(names(shown), expected);
        // The added QQ row is always installed, whatever the player said of its own.
        for (const auto& a : shown)
            if (a.appName == u"QQ音乐") QVERIFY(a.isInstalled());
    }

    // Without services' rules the player's rows show as listed, for the region.
    void withoutServicesThePlayersRowsStay() {
        StreamingAppsResponse library;
        library.vsnMusicApp = {app("Tidal"), app(" qq_Music "), app("酷狗HIFI")};
        // With default rules nothing is renamed, moved or added; even the spaces in " qq_Music "
        // stay.
        QCOMPARE(names(DiscoverAppLists::streamTab(library, "", "Asia/Shanghai")), (QStringList{"Tidal", " qq_Music ", "酷狗HIFI"}));
    }

    void withoutALibraryOnlyTheRegionRowShows() {
        // The zone name "上海" alone decides here. The added row comes from the rules, so it shows
        // without a library, whereas Kugou and NetEase would have to be listed by the player.
        QCOMPARE(names(DiscoverAppLists::streamTab(std::nullopt, "上海", "", serviceRules())), QStringList{"QQ音乐"});
        QVERIFY(DiscoverAppLists::appsTab(std::nullopt).isEmpty());
        QVERIFY(DiscoverAppLists::cloudTab(std::nullopt).isEmpty());
    }

    void cloudTabCountsBuiltInDrivesInstalled() {
        StreamingAppsResponse library;
        // The player reports all three as not installed. WebDAV and 百度网盘 are counted as installed
        // anyway, while OneDrive keeps what was reported.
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
        QTest::newRow("Ve-Link") << "Ve-Link" << true << false;
        QTest::newRow("velink") << "velink" << true << false;
        // The hyphen may be left out, but a space in its place is not accepted.
        QTest::newRow("Ve Link") << "Ve Link" << false << false;
        QTest::newRow("spotify padded") << " SPOTIFY " << false << true;
        QTest::newRow("amazon music") << "Amazon Music" << false << true;
        // The full name is needed: "Amazon Music" is matched, "Amazon" alone is not.
        QTest::newRow("amazon") << "Amazon" << false << false;
        QTest::newRow("netease") << "网易云音乐" << false << false;
        QTest::newRow("tidal") << "Tidal" << false << false;
    }
    void namesThatDecideATap() {
        QFETCH(QString, name);
        QFETCH(bool, storageLink);
        QCOMPARE(DiscoverAppLists::isStorageLinkAppName(name), storageLink);
        QFETCH(bool, mirroringUnsupported);
        QCOMPARE(DiscoverAppLists::isMirroringUnsupported(name), mirroringUnsupported);
    }
};

QTEST_GUILESS_MAIN(TestDiscoverAppLists)
#include "tst_discover_app_lists.moc"
