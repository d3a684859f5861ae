#include "app_streaming_services.h"
#include "data/services/streaming/capabilities/streaming_entry.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"
#include "data/services/streaming/streaming_quick_app_naming.h"
#include <QCoroTask>
#include <QTest>

// The four services' entries as their profiles describe them and the kit builds them: the names
// the player lists each under, its quick app on Home, the page it opens and the way there.
class TestStreamingEntryProfiles : public QObject {
    Q_OBJECT
    AppStreamingServices m_app;

    // The source kind of the service whose entry lists `appName`; empty: none does.
    QString listing(const QString& appName) const {
        for (StreamingService* service : m_app.registry.services())
            if (StreamingEntry* entry = service->entry(); entry && entry->listsApp(appName)) return service->sourceKind();
        return {};
    }
    // The source kinds whose favourites tab counts an installed app of that name as its app.
    QStringList installedAs(const QString& appName) const {
        QStringList kinds;
        for (StreamingService* service : m_app.registry.services())
            if (const auto tab = m_app.registry.favoriteTab(service->sourceKind()); tab && tab->listsApp(appName))
                kinds << service->sourceKind();
        return kinds;
    }

private slots:
    void eachServiceListsItsAppsByItsNames_data() {
        QTest::addColumn<QString>("appName");
        QTest::addColumn<QString>("service");
        QTest::newRow("Apple Music") << "Apple Music" << "appleMusic";
        QTest::newRow("Apple Music, other case") << "apple music" << "";
        QTest::newRow("NetEase") << "网易云音乐" << "netease";
        QTest::newRow("NetEase in latin letters") << "NetEase Cloud Music" << "";
        QTest::newRow("QQ, any case, blanks, _ and -") << " QQ_Music " << "qqMusic";
        QTest::newRow("QQ in Chinese") << "qq-音乐" << "qqMusic";
        QTest::newRow("QQ's HD app") << "QQ音乐HD" << "";
        // The old Kugou entry's cases: its brand name, padded names, any case; not its other apps.
        QTest::newRow("Kugou's brand name") << "RoDaz OvAv" << "kugou";
        QTest::newRow("Kugou, padded") << " 酷狗 音乐 " << "kugou";
        QTest::newRow("Kugou HiFi") << "KugouHiFi" << "kugou";
        QTest::newRow("Kugou's HIFI app") << "酷狗HIFI" << "kugou";
        QTest::newRow("Kugou's concept app") << "酷狗概念版" << "";
        QTest::newRow("Kugou, underscored") << "kugou_hifi" << "";
        QTest::newRow("Tidal") << "Tidal" << "";
    }
    void eachServiceListsItsAppsByItsNames() {
        QFETCH(QString, appName);
        QFETCH(QString, service);
        QCOMPARE(listing(appName), service);
    }

    // Discover's row and the favourites tab's installed check read one value: each name a service's
    // profile gives its app is that service's, and no other's, to both. Kugou's brand name was the
    // favourites tab's blind spot when it kept a list of its own.
    void bothSchemesReadTheProfilesAppNames_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("appName");
        for (const StreamingServiceProfile& profile : m_app.registry.profiles())
            for (const QString& name : profile.apps.names)
                QTest::newRow(qPrintable(QString(profile.sourceKind + QStringLiteral(": ") + name))) << profile.sourceKind << name;
        QTest::newRow("kugou: the brand name, as the player lists it") << "kugou" << "RODAZ OvAv";
        QTest::newRow("none: another app") << "" << "Tidal";
    }
    void bothSchemesReadTheProfilesAppNames() {
        QFETCH(QString, service);
        QFETCH(QString, appName);
        QCOMPARE(listing(appName), service);
        QCOMPARE(installedAs(appName), service.isEmpty() ? QStringList() : QStringList{service});
    }

    // The page each entry opens, the app on the player backing it, the sign-in it waits for, and the
    // source button into it. Kugou: its page waits for its app and a sign-in, its row leads the list.
    void eachEntryOpensItsPage_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("signIn");
        QTest::addColumn<QString>("playerPackage");
        QTest::addColumn<bool>("leads");
        QTest::addColumn<QString>("rowName");
        QTest::addColumn<QString>("sourceKey");
        QTest::addColumn<QString>("sourceLabel");
        QTest::newRow("Apple Music") << "appleMusic" << "AppleMusicPage" << "" << "" << false << "" << "appleMusic"
                                     << "Apple Music";
        QTest::newRow("NetEase") << "netease" << "NetEaseMusicPage" << "" << "" << false << "" << "netease" << "网易云音乐";
        QTest::newRow("QQ Music") << "qqMusic" << "QqMusicPage" << "" << "" << false << "" << "qqMusic" << "QQ音乐";
        QTest::newRow("Kugou") << "kugou" << "KugouMusicPage" << "KugouLoginPage" << "com.vessany.kugouhifi" << true
                               << "RODAZ OvAv" << "kugouHifi" << "RODAZ OvAv";
    }
    void eachEntryOpensItsPage() {
        QFETCH(QString, service);
        QFETCH(QString, page);
        QFETCH(QString, signIn);
        QFETCH(QString, playerPackage);
        QFETCH(bool, leads);
        QFETCH(QString, rowName);
        QFETCH(QString, sourceKey);
        QFETCH(QString, sourceLabel);
        StreamingEntry& entry = m_app.registry.entry(service);
        // One entry, whether asked by source kind or by package.
        QCOMPARE(&entry, m_app.registry.bySourceKind(service)->entry());
        QCOMPARE(&entry, &m_app.registry.entry(m_app.registry.bySourceKind(service)->packageName()));
        QCOMPARE(entry.page(), (StreamingEntryPage{page, {}}));
        QCOMPARE(entry.pageRoute(), page);
        QCOMPARE(entry.signInPage().route, signIn);
        QCOMPARE(entry.playerPackage(), playerPackage);
        QCOMPARE(entry.leadsList(), leads);
        QCOMPARE(entry.rowName(), rowName);
        QCOMPARE(entry.sourceEntryName(), sourceKey);
        QCOMPARE(entry.sourceEntryLabel(), sourceLabel);
        // Built without their clients, the sign-in check and the badge are "not available".
        QCOMPARE(QCoro::waitFor(entry.isSignedIn()).kind(), OutcomeKind::Unsupported);
        QCOMPARE(QCoro::waitFor(entry.badgeText()).kind(), OutcomeKind::Unsupported);
    }

    // The old NetEase entry's cases: among other makers' apps the player starts NetEase by its package.
    void makersAppStartsByItsPackage_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("package");
        QTest::newRow("netease") << "网易云音乐" << "com.netease.cloudmusic.iot";
        QTest::newRow("padded") << " 网易云音乐 " << "com.netease.cloudmusic.iot";
        QTest::newRow("latin letters") << "NetEase Cloud Music" << "";
        QTest::newRow("tidal") << "Tidal" << "";
        QTest::newRow("kugou") << "酷狗HIFI" << "";
    }
    void makersAppStartsByItsPackage() {
        QFETCH(QString, name);
        QFETCH(QString, package);
        QStringList packages;
        for (StreamingService* service : m_app.registry.services())
            if (QString p = service->entry()->makersAppPackage(name); !p.isEmpty()) packages << p;
        QCOMPARE(packages, package.isEmpty() ? QStringList() : QStringList{package});
    }

    // Home's quick apps: a spelling (lower case, no blanks, "_" or "-") names a service's quick app by
    // its canonical name, which Home shows and the shared tables know by their names. Kugou's every
    // listed name is its one quick app "kugou_hifi", shown by the service's one name in any language.
    void quickAppsGoByTheirCanonicalNames_data() {
        QTest::addColumn<QString>("spelling");
        QTest::addColumn<QString>("canonical");
        QTest::addColumn<bool>("service");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("tableName");
        QTest::newRow("Apple Music") << "applemusic" << "applemusic" << true << "" << "" << "Apple Music";
        QTest::newRow("NetEase") << "网易云音乐" << "网易云音乐" << true << "" << "" << "";
        QTest::newRow("QQ Music") << "qq音乐" << "qq音乐" << true << "QQ Music" << "QQ音乐" << "QQ音乐";
        // Another spelling of QQ Music's quick app, not its canonical name.
        QTest::newRow("QQ Music in latin letters") << "qqmusic" << "qqmusic" << false << "" << "" << "";
        QTest::newRow("QQ's HD app") << "qq音乐hd" << "qq音乐hd" << false << "QQ Music" << "QQ音乐" << "QQ音乐HD";
        QTest::newRow("Kugou HiFi") << "kugouhifi" << "kugou_hifi" << true << "RODAZ OvAv" << "RODAZ OvAv" << "酷狗HIFI";
        QTest::newRow("Kugou's Chinese name") << "酷狗音乐" << "kugou_hifi" << true << "RODAZ OvAv" << "RODAZ OvAv" << "酷狗HIFI";
        QTest::newRow("Kugou HIFI in Chinese") << "酷狗hifi" << "kugou_hifi" << true << "RODAZ OvAv" << "RODAZ OvAv" << "酷狗HIFI";
        QTest::newRow("Kugou's brand name") << "rodazovav" << "kugou_hifi" << true << "RODAZ OvAv" << "RODAZ OvAv" << "酷狗HIFI";
        QTest::newRow("a Kugou HiFi spelling") << "kugoumusichifi" << "kugou_hifi" << true << "RODAZ OvAv" << "RODAZ OvAv"
                                                << "酷狗HIFI";
        QTest::newRow("Kugou's concept app") << "酷狗概念版" << "酷狗概念版" << false << "" << "" << "";
        QTest::newRow("Tidal") << "tidal" << "tidal" << false << "" << "" << "";
    }
    void quickAppsGoByTheirCanonicalNames() {
        QFETCH(QString, spelling);
        QFETCH(QString, canonical);
        QFETCH(bool, service);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        QFETCH(QString, tableName);
        const StreamingQuickAppNaming naming(&m_app.registry);
        QCOMPARE(naming.canonicalName(spelling), canonical);
        QCOMPARE(naming.isService(canonical), service);
        QCOMPARE(naming.displayName(canonical, QStringLiteral("en")), english);
        QCOMPARE(naming.displayName(canonical, QStringLiteral("de")), english);
        QCOMPARE(naming.displayName(canonical, QStringLiteral("zh_CN")), chinese);
        QCOMPARE(naming.tableName(canonical), tableName);
    }

    // The old Kugou entry's case: Home knows the quick app only by its canonical name, not by a listed name.
    void kugouQuickAppIsTheCanonicalHifiOnly() {
        StreamingEntry& kugou = m_app.registry.entry(QStringLiteral("kugou"));
        QVERIFY(kugou.isQuickApp(QStringLiteral("kugou_hifi")));
        QVERIFY(!kugou.isQuickApp(QStringLiteral("酷狗音乐")));
        QVERIFY(kugou.darkTile());
        QVERIFY(!kugou.badgeView().isEmpty());
    }

    // A service's entry is its profile's: a fifth service that describes one is listed, opens its page,
    // answers its sign-in by its hook, and leads the player's source to it; one that describes none has none.
    void aServiceThatDescribesAnEntryHasOne() {
        struct Fifth final : StreamingService {
            QString packageName() const override { return QStringLiteral("com.example.fifth"); }
            QString sourceKind() const override { return QStringLiteral("fifth"); }
            void describe(StreamingServiceProfile& profile) override {
                profile.displayName = QStringLiteral("第五");
                profile.otherName = QStringLiteral("Fifth");
                profile.apps = {{QStringLiteral("Fifth Music")}, StreamingAppMatch::Fold::ignoringCaseAndSpace, {}};
                profile.entry.pageRoute = QStringLiteral("FifthPage");
                profile.entry.appRows = {{QStringLiteral("Fifth Music"), QStringLiteral("fifth.svg"), {}, {}}};
                profile.entry.sourceEntryName = QStringLiteral("fifth");
                profile.entry.isSignedIn = []() -> QCoro::Task<Outcome<bool>> { co_return Outcome<bool>::success(true); };
            }
        };
        struct Plain final : StreamingService {
            QString packageName() const override { return QStringLiteral("com.example.plain"); }
            QString sourceKind() const override { return QStringLiteral("plain"); }
        };
        StreamingServiceRegistry registry;
        registry.add(std::make_unique<Fifth>());
        registry.add(std::make_unique<Plain>());
        StreamingEntry* entry = registry.byPackage(QStringLiteral("com.example.fifth"))->entry();
        QVERIFY(entry);
        QVERIFY(entry->listsApp(QStringLiteral("fifthmusic")));
        QCOMPARE(entry->page().route, QStringLiteral("FifthPage"));
        QCOMPARE(*QCoro::waitFor(entry->isSignedIn()), true);
        // A row without a display name shows the service's name; so does the source button.
        QCOMPARE(entry->appRows().value(0).displayName, entry->sourceEntryLabel());
        QVERIFY(QStringList({"第五", "Fifth"}).contains(entry->sourceEntryLabel()));
        QVERIFY(!registry.byPackage(QStringLiteral("com.example.plain"))->entry());
        QCOMPARE(QCoro::waitFor(registry.entry(QStringLiteral("plain")).isSignedIn()).kind(), OutcomeKind::Unsupported);
    }
};

QTEST_GUILESS_MAIN(TestStreamingEntryProfiles)
#include "tst_streaming_entry_profiles.moc"
