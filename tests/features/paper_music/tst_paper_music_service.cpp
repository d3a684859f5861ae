#include "app_streaming_services.h"
#include "data/services/streaming/recent_source_badge.h"
#include "data/services/streaming/capabilities/streaming_entry.h"
#include "fake_clock.h"
#include "my_app.h"
#include "paper_music/paper_music_service.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QFile>
#include <QtTest>

// The tests' fifth service, declared through its profile and its table line alone: a registry that
// loops over the table has it after the app's four, its recent plays wear its logo, and its list
// page is the kit's.
class TestPaperMusicService : public QObject {
    Q_OBJECT

    static QStringList kindsOf(const StreamingServiceRegistry& registry) {
        QStringList kinds;
        for (const StreamingService* service : registry.services()) kinds << service->sourceKind();
        return kinds;
    }

private slots:
    // The registry holds every service of the table, in its order, the paper one last.
    void theTablesRegistryHasItAfterTheAppsServices() {
        StreamingServicesOf<PaperStreamingServiceTable> services;
        AppStreamingServices app;
        QVERIFY(!app.registry.services().isEmpty());
        QCOMPARE(kindsOf(services.registry), kindsOf(app.registry) << u"paperMusic"_qs);
        QVERIFY(!app.registry.bySourceKind(u"paperMusic"_qs));
        PaperMusicService* paper = services.registry.service<PaperMusicService>();
        QVERIFY(paper);
        QCOMPARE(services.registry.byPackage(u"com.vessany.papermusic"_qs), paper);
        // What it declares is what the root's loops read.
        const StreamingServiceProfile profile = services.registry.profiles().last();
        QCOMPARE(profile.sourceKind, u"paperMusic"_qs);
        QCOMPARE(profile.nameIn(u"en"_qs), u"Paper Music"_qs);
        // Its playback hooks joined the set the playback rules ask.
        QCOMPARE(services.hooks().forValue(u"com.vessany.papermusic"_qs), paper->playbackHooks());
    }

    // The root handed the tests' table builds it by its own loop over its links, after the app's
    // services, declares its setting and has it read (a stored host replaces the built-in one), and its
    // entry leads to its page and knows its app as the player lists it.
    void theRootBuildsItFromTheTableItIsHanded_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("host");
        QTest::newRow("nothing stored") << QString() << u"paper.example"_qs;
        QTest::newRow("a host of the user's") << u" paper.test "_qs << u"paper.test"_qs;
    }
    void theRootBuildsItFromTheTableItIsHanded() {
        QFETCH(QString, stored);
        QFETCH(QString, host);
        PluginRegistry plugins;
        auto store = std::make_unique<PreferencesPlugin>();
        if (!stored.isEmpty()) store->setValue(PaperMusicService::kHostKey, stored);
        plugins.registrarFor(u"preferences"_qs)->addPlugin(std::move(store));
        FakeClock clock;
        MyApp root(plugins, clock, {"en", "US"}, {}, &PaperStreamingServiceTable::addTo);
        StreamingServiceRegistry& registry = root.streamingServices();
        AppStreamingServices app;
        QCOMPARE(kindsOf(registry), kindsOf(app.registry) << u"paperMusic"_qs);
        PaperMusicService* paper = registry.service<PaperMusicService>();
        QVERIFY(paper);
        QCOMPARE(paper->platform().host, host);
        StreamingEntry* entry = registry.bySourceKind(u"paperMusic"_qs)->entry();
        QVERIFY(entry);
        QCOMPARE(entry->page().route, u"PaperMusicSongsPage"_qs);
        QCOMPARE(entry->playerPackage(), u"com.vessany.papermusic"_qs);
        QVERIFY(entry->listsApp(u"PaperMusic"_qs));
        QVERIFY(!entry->listsApp(u"Paper"_qs));
    }

    // A recent play of it wears its profile's logo, a picture the app has.
    void aRecentPlayWearsItsLogo() {
        StreamingServicesOf<PaperStreamingServiceTable> services;
        const QString badge = RecentSourceBadge::assetFor(u"paperMusic"_qs, &services.registry);
        QCOMPARE(badge, u"assets/images/icon_music_cover.svg"_qs);
        QVERIFY2(QFile::exists(":/Vessany/" + badge), qPrintable(badge));
        AppStreamingServices app;
        QCOMPARE(RecentSourceBadge::assetFor(u"paperMusic"_qs, &app.registry), QString());
    }

    // Its songs list through the kit's page: the first page, the next once asked, a row's play
    // and Play All reach its platform.
    void itsSongsListThroughTheKit() {
        StreamingServicesOf<PaperStreamingServiceTable> services;
        PaperMusicService* paper = services.registry.service<PaperMusicService>();
        QVERIFY(paper);
        FakeClock clock;
        std::unique_ptr<StreamingListPage> page = paper->songListPage(clock);
        page->setTab(0);
        QTRY_VERIFY(page->state()->loaded());
        QCOMPARE(page->rows()->rowCount(), 3);
        QCOMPARE(page->rows()->rowAt(0)->title, u"Paper Song 0"_qs);
        QVERIFY(page->rows()->hasMore());
        page->loadMore();
        QTRY_COMPARE(page->rows()->rowCount(), 6);
        QVERIFY(!page->rows()->hasMore());
        page->play(4);
        QTRY_COMPARE(paper->platform().played, QStringList{u"paper-1-1"_qs});
        QTRY_VERIFY(page->canPlayAll());
        page->playAll();
        QTRY_COMPARE(paper->platform().played, (QStringList{u"paper-1-1"_qs, u"all"_qs}));
    }
};

QTEST_MAIN(TestPaperMusicService)
#include "tst_paper_music_service.moc"
