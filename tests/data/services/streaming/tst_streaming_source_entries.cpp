/*
 * Checks how a value or a player source is led to a registered service, and from there to its
 * page, source button and icon. Each test builds a stage whose registry holds two services and
 * reads it through a StreamingSourceEntries, which is given the registry by pointer. resolve() and
 * forSource() yield a package name, which routeName(), key() and label() then take, and ofRoute()
 * leads from a route back to the package. A miss is an empty string, except for icons, which fall
 * back to a general picture.
 */
#include "fake_streaming_service.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "data/services/streaming/streaming_source_entries.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include "domain/streaming/app_icons.h"
#include "test_metatypes.h"
#include <QTest>

using Text = std::optional<QString>;
// The data tables store their cells by meta type, so the enum needs this before it can be a
// column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(MusicSourceType)

namespace {
// A service whose app the player hosts: its hooks claim `managedName` and
// the "managed:song:" paths; its page is "ManagedPage".
class ManagedSourceService final : public StreamingService {
public:
    class Hooks final : public StreamingPlaybackHooks {
    public:
        QString name;
        QString package() const override { return QStringLiteral("com.example.managed"); }
        // Compares the whole name exactly, including case; any trimming would have to happen
        // before this call.
        bool isManagedSourceName(const QString& value) const override { return value == name; }
        // A prefix test, so "managed:song:12" is claimed whatever follows the second colon.
        bool isManagedSongPath(const QString& path) const override { return path.startsWith(u"managed:song:"); }
    };
    class Entry final : public StreamingEntry {
    public:
        StreamingEntryPage page() const override { return {QStringLiteral("ManagedPage"), {}}; }
        // Derived from page() so that the route alone and the full page cannot disagree.
        QString pageRoute() const override { return page().route; }
    };
    // Only the managed name varies between tests; the package and the page are fixed.
    explicit ManagedSourceService(const QString& managedName) { hooks.name = managedName; }
    QString packageName() const override { return hooks.package(); }
    QString sourceKind() const override { return QStringLiteral("managed"); }
    StreamingEntry* entry() override { return &pageEntry; }
    StreamingPlaybackHooks* playbackHooks() override { return &hooks; }
    // Held by value, so the pointers returned above last exactly as long as the service.
    Hooks hooks;
    Entry pageEntry;
};

// The fake service first, then the managed one.
struct SourceEntriesStage {
    StreamingServiceRegistry registry;
    // Borrowed: the registry owns the service. It lets a test change the fake service after it has
    // been registered.
    FakeStreamingService* fake = nullptr;
    explicit SourceEntriesStage(const QString& managedName = QStringLiteral("managed_music")) {
        // The argument is the route the tests later expect for this service's page.
        auto service = std::make_unique<FakeStreamingService>(u"KugouLoginPage"_qs);
        fake = service.get();
        registry.add(std::move(service));
        registry.add(std::make_unique<ManagedSourceService>(managedName));
    }
};
}  // namespace

// Where the player's source leads: the registered service that answers to a
// value, and its page.
class TestStreamingSourceEntries : public QObject {
    Q_OBJECT
private slots:
    void valueLeadsToItsServicePage_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("route");
        // Spaces around the value and its case are ignored: " Fake Radio " leads to the same
        // package as the plain alias "fake radio" does in the last test.
        QTest::newRow("an alias, padded, any case") << " Fake Radio " << "com.example.fakemusic" << "KugouLoginPage";
        QTest::newRow("the service's package") << "COM.EXAMPLE.FAKEMUSIC" << "com.example.fakemusic" << "KugouLoginPage";
        QTest::newRow("a managed name") << "managed_music" << "com.example.managed" << "ManagedPage";
        QTest::newRow("a managed song path") << "managed:song:12" << "com.example.managed" << "ManagedPage";
        // A miss is expected as an empty package, and the route of an empty package must be empty
        // too.
        QTest::newRow("unregistered") << "org.example.radio" << "" << "";
        QTest::newRow("empty") << "  " << "" << "";
    }
    void valueLeadsToItsServicePage() {
        QFETCH(QString, value);
        QFETCH(QString, entry);
        QFETCH(QString, route);
        const SourceEntriesStage stage;
        const StreamingSourceEntries entries(&stage.registry);
        QCOMPARE(entries.resolve(value), entry);
        QCOMPARE(entries.routeName(entry), route);
        // The way back is checked only where there is a route, so the rows that miss say nothing
        // about ofRoute() with an empty string.
        if (!route.isEmpty()) QCOMPARE(entries.ofRoute(route), entry);
    }

    // A service's managed name is its own word and outweighs another's alias, whatever the order.
    void managedNameOutweighsAnAlias() {
        // The managed service takes the fake service's alias as its managed name. It is registered
        // second, so taking the first match in registration order would give the fake service and
        // fail here.
        const SourceEntriesStage stage(QStringLiteral("fake radio"));
        QCOMPARE(StreamingSourceEntries(&stage.registry).resolve(QStringLiteral("fake radio")), QString("com.example.managed"));
    }

    // The top bar's source button and icon, for the source the player reports.
    void sourceButtonAndIcon_data() {
        QTest::addColumn<MusicSourceType>("kind");
        QTest::addColumn<Text>("package");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        using T = MusicSourceType;
        // The app's package is spelt "com.example.FakeMusic", with capitals, while the service is
        // registered as "com.example.fakemusic". The player's app is matched against the first
        // spelling.
        QTest::newRow("the service's app") << T::thirdParty << Text("com.example.FakeMusic")
                                           << "assets/images/svg/fake_music_source.svg" << "player-source-entry-fakeMusic"
                                           << "Fake Music";
        // Unlike resolve(), this match respects case: the lower-case spelling gets the local icon
        // and no button, though it is the service's registered package.
        QTest::newRow("its package in another case: not its app") << T::thirdParty << Text("com.example.fakemusic")
                                                                  << "assets/images/icon_player_source_local.png" << "" << "";
        // An app with no registered service can still have an icon of its own, but it gets no key
        // or label.
        QTest::newRow("another maker's app") << T::thirdParty << Text("com.spotify.music")
                                             << AppIcons::asset(AppIcon::spotify) << "" << "";
        // Here the kind alone picks the icon; no package is given.
        QTest::newRow("not an app source") << T::dlna << Text() << "assets/images/svg/icon_player_source_dlna.svg" << ""
                                           << "";
    }
    void sourceButtonAndIcon() {
        QFETCH(MusicSourceType, kind);
        QFETCH(Text, package);
        QFETCH(QString, icon);
        QFETCH(QString, key);
        QFETCH(QString, label);
        const SourceEntriesStage stage;
        const StreamingSourceEntries entries(&stage.registry);
        QCOMPARE(entries.sourceIconAsset(kind, package), icon);
        // Empty for the rows without a button, so key() and label() must answer an empty entry
        // with empty strings.
        const QString entry = entries.forSource(kind, package);
        QCOMPARE(entries.key(entry), key);
        QCOMPARE(entries.label(entry), label);
    }

    void withoutAPageOrRegistryNothingLeads() {
        SourceEntriesStage stage;
        // Takes away the fake service's page after registration. The service itself stays
        // registered, which separates having no page from being unknown.
        stage.fake->fakeEntry.opens = {};
        const StreamingSourceEntries entries(&stage.registry);
        // The alias still belongs to the service, yet without a page it leads nowhere.
        QCOMPARE(entries.resolve(QStringLiteral("fake radio")), QString());
        QCOMPARE(entries.forSource(MusicSourceType::thirdParty, QStringLiteral("com.example.FakeMusic")), QString());
        QCOMPARE(entries.key(QStringLiteral("com.example.fakemusic")), QString());
        QCOMPARE(entries.ofRoute(QStringLiteral("KugouLoginPage")), QString());
        // Its icon stays: the icon pictures the app, not the page.
        QCOMPARE(entries.sourceIconAsset(MusicSourceType::thirdParty, QStringLiteral("com.example.FakeMusic")),
                 QString("assets/images/svg/fake_music_source.svg"));

        // A null registry is allowed and acts like one that knows no service. The icon turns into
        // the local one, because the app's own picture comes from the registered service.
        const StreamingSourceEntries none(nullptr);
        QCOMPARE(none.resolve(QStringLiteral("com.example.fakemusic")), QString());
        QCOMPARE(none.ofRoute(QStringLiteral("KugouLoginPage")), QString());
        QCOMPARE(none.sourceIconAsset(MusicSourceType::thirdParty, QStringLiteral("com.example.FakeMusic")),
                 QString("assets/images/icon_player_source_local.png"));
    }
};

QTEST_GUILESS_MAIN(TestStreamingSourceEntries)
#include "tst_streaming_source_entries.moc"
