/*
 * Checks how the service registry takes ownership of streaming services and answers for them by
 * package or by source kind. Small local services, each offering one thing, are moved into a
 * registry, and the tests mostly compare addresses to prove which object answers. Beyond plain
 * lookups, the tests follow what add() and replace() do to the parts derived from the services:
 * the page road, the profiles and the playback hook set. Each test builds its own registry, so no
 * registration carries over to the next.
 */
#include "data/services/streaming/streaming_service_registry.h"
#include "data/services/streaming/capabilities/streaming_search.h"
#include "data/services/streaming/capabilities/streaming_entry.h"
#include "data/services/streaming/streaming_page_road.h"
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/streaming_service_profile.h"
#include <QSignalSpy>
#include "domain/streaming/streaming_playback_hooks.h"
#include <QTest>

namespace {
// Overrides search() and no other capability, so asking for its entry leads to the registry's
// default while its search is its own.
class OneCapabilityService final : public StreamingService {
public:
    OneCapabilityService(QString package, QString kind) : m_package(std::move(package)), m_kind(std::move(kind)) {}
    QString packageName() const override { return m_package; }
    QString sourceKind() const override { return m_kind; }
    // Points into this object, so the result is valid only as long as the service itself lives.
    StreamingSearch* search() override { return &m_search; }

    // Public so that a test can compare its address with the reference the registry hands out.
    StreamingSearch m_search;

private:
    QString m_package;
    QString m_kind;
};

// Claims the tracks whose source is its package, and names them by their path.
class PackageHooks final : public StreamingPlaybackHooks {
public:
    explicit PackageHooks(QString package) : m_package(std::move(package)) {}
    QString package() const override { return m_package; }
    // A track of another source yields an empty Text, not its path. For an owned track the path
    // "song-7" ends up as the last part of the remote id "external_com.example.one:song-7".
    Text songId(const ThirdPartyMusicInfo& track) const override { return ownsTrack(track) ? track.songPath : Text(); }

private:
    QString m_package;
};

class HookedService final : public StreamingService {
public:
    // Members are initialised in declaration order, whatever the order written here. m_hooks is
    // declared first, so it copies the package while the parameter is still intact, and only then
    // is the string moved into m_package. Declaring m_hooks after m_package would build the hooks
    // from a moved-from string.
    HookedService(QString package, QString kind) : m_hooks(package), m_package(std::move(package)), m_kind(std::move(kind)) {}
    QString packageName() const override { return m_package; }
    QString sourceKind() const override { return m_kind; }
    StreamingPlaybackHooks* playbackHooks() override { return &m_hooks; }

    // Public so that a test can note its address before the service is moved into the registry.
    PackageHooks m_hooks;

private:
    QString m_package;
    QString m_kind;
};

// Declares one setting, whose built-in value tells the build apart.
class DescribedService final : public StreamingService {
public:
    DescribedService(QString package, QString kind, QString host)
        : m_package(std::move(package)), m_kind(std::move(kind)), m_host(std::move(host)) {}
    QString packageName() const override { return m_package; }
    QString sourceKind() const override { return m_kind; }

protected:
    // Sets the settings keys and nothing else. The profile test still expects the package and
    // source kind to be filled in, so an override need not repeat them.
    void describe(StreamingServiceProfile& profile) override {
        // One entry, key first and built-in value second; the test reads the second back as
        // builtIn.
        profile.settingsKeys = {{QStringLiteral("example_api_host"), m_host}};
    }

private:
    QString m_package;
    QString m_kind;
    QString m_host;
};

// Fills only the two fields these tests depend on: the source decides which hooks claim the track,
// and the path becomes its song id. The rest keep their defaults.
ThirdPartyMusicInfo trackOf(const QString& source, const QString& path) {
    ThirdPartyMusicInfo t;
    t.metadataKeySource = source;
    t.songPath = path;
    return t;
}
}  // namespace

// Qt Test runs each private slot as a separate test. A failing QVERIFY or QCOMPARE returns from
// the slot, so later lines may rely on what was checked before them, as with a pointer verified
// before it is dereferenced.
class TestStreamingServiceRegistry : public QObject {
    Q_OBJECT
private slots:
    void findsAServiceByPackageAndBySourceKind() {
        StreamingServiceRegistry registry;
        auto owned = std::make_unique<OneCapabilityService>(QStringLiteral("com.example.one"), QStringLiteral("one"));
        // Taken before the move, because the unique_ptr is null afterwards. The pointer stays
        // usable since the registry keeps the service alive.
        OneCapabilityService* one = owned.get();
        QVERIFY(registry.add(std::move(owned)));
        QCOMPARE(registry.byPackage(QStringLiteral("com.example.one")), one);
        QCOMPARE(registry.bySourceKind(QStringLiteral("one")), one);
        // search() takes either key and returns a reference. Comparing addresses shows it is the
        // service's own object and not the shared default, which would also be a valid reference.
        QCOMPARE(&registry.search(QStringLiteral("one")), &one->m_search);
        QCOMPARE(&registry.search(QStringLiteral("com.example.one")), &one->m_search);
        // An empty key matches no service, for either kind of lookup.
        QVERIFY(!registry.byPackage(QString()));
        QVERIFY(!registry.bySourceKind(QString()));
    }

    // Nobody tests for a service by name: a lookup always answers, with the
    // one shared default when the service or its capability is missing.
    void aMissingServiceOrCapabilityAnswersTheSharedDefault() {
        StreamingServiceRegistry registry;
        registry.add(std::make_unique<OneCapabilityService>(QStringLiteral("com.example.one"), QStringLiteral("one")));
        // Two different misses: the first name is not registered at all, while the second finds a
        // service that overrides no entry(). Both must end at the same object.
        StreamingEntry& missingService = registry.entry(QStringLiteral("com.example.none"));
        StreamingEntry& missingCapability = registry.entry(QStringLiteral("one"));
        QCOMPARE(&missingService, &missingCapability);
        // The registered service has a search of its own, so reaching the default takes an unknown
        // name and an empty one.
        QCOMPARE(&registry.search(QStringLiteral("none")), &registry.search(QString()));
        QVERIFY(!registry.isRegistered(QStringLiteral("none")));
    }

    // Package and source kind must each be unique on their own. The second add() repeats just the
    // package and the third just the kind, and either clash is enough for a refusal.
    void aSecondServiceForATakenKeyIsRefused() {
        StreamingServiceRegistry registry;
        QVERIFY(registry.add(std::make_unique<OneCapabilityService>(QStringLiteral("com.example.one"), QStringLiteral("one"))));
        QVERIFY(!registry.add(std::make_unique<OneCapabilityService>(QStringLiteral("com.example.one"), QStringLiteral("two"))));
        QVERIFY(!registry.add(std::make_unique<OneCapabilityService>(QStringLiteral("com.example.two"), QStringLiteral("one"))));
        // Null is refused through the same false result, so the count below stays at 1.
        QVERIFY(!registry.add(nullptr));
        QCOMPARE(registry.services().size(), 1);
    }

    // replace() returns the service it displaced, or null when it refuses. Both keys have to match
    // the registered service; a matching package alone does not do.
    void aServiceIsReplacedOnlyUnderItsOwnPackageAndKind() {
        StreamingServiceRegistry registry;
        auto first = std::make_unique<OneCapabilityService>(QStringLiteral("com.example.one"), QStringLiteral("one"));
        OneCapabilityService* original = first.get();
        registry.add(std::move(first));
        QVERIFY(!registry.replace(std::make_unique<OneCapabilityService>(QStringLiteral("com.example.one"), QStringLiteral("two"))));
        // The refused call must leave the first service in place and reachable.
        QCOMPARE(registry.byPackage(QStringLiteral("com.example.one")), original);

        auto second = std::make_unique<OneCapabilityService>(QStringLiteral("com.example.one"), QStringLiteral("one"));
        OneCapabilityService* fuller = second.get();
        // The old service now belongs to the test. Holding it here keeps `original` pointing at a
        // live object for the comparison below.
        const std::unique_ptr<StreamingService> replaced = registry.replace(std::move(second));
        QCOMPARE(replaced.get(), original);
        QCOMPARE(&registry.search(QStringLiteral("one")), &fuller->m_search);
        QCOMPARE(registry.services().size(), 1);
    }

    // A service opens its pages through the registry's one road, added or
    // replaced; the road hands the shell the route, its properties and the asker.
    void everyServiceOpensItsPagesThroughTheOneRoad() {
        StreamingServiceRegistry registry;
        auto first = std::make_unique<OneCapabilityService>(QStringLiteral("com.example.one"), QStringLiteral("one"));
        StreamingService* added = first.get();
        // A service has no road until a registry takes it in, so pages() is null at this point and
        // must not be dereferenced.
        QCOMPARE(added->pages(), nullptr);
        registry.add(std::move(first));
        QCOMPARE(added->pages(), &registry.pages());
        auto second = std::make_unique<OneCapabilityService>(QStringLiteral("com.example.one"), QStringLiteral("one"));
        StreamingService* replacing = second.get();
        // The returned old service is dropped at once, which destroys it; `added` must not be used
        // after this line.
        registry.replace(std::move(second));
        QCOMPARE(replacing->pages(), &registry.pages());

        // A spy records only what is emitted after it is created, so it has to exist before open()
        // is called.
        QSignalSpy opened(&registry.pages(), &StreamingPageRoad::pageRequested);
        QObject asker;
        QVERIFY(replacing->pages()->open({QStringLiteral("AlbumPage"), {{"albumId", 7}}, &asker}).ok());
        QCOMPARE(opened.size(), 1);
        // The signal's arguments are ordered asker, route, properties, whereas open() takes route,
        // properties, asker.
        QCOMPARE(opened.at(0).at(0).value<QObject*>(), &asker);
        QCOMPARE(opened.at(0).at(1).toString(), QStringLiteral("AlbumPage"));
        QCOMPARE(opened.at(0).at(2).toMap().value("albumId").toInt(), 7);
        // A route of nothing but spaces, here also without an asker, is refused and emits no
        // signal: the count stays at 1.
        QVERIFY(!registry.pages().open({QStringLiteral("  "), {}, nullptr}).ok());
        QCOMPARE(opened.size(), 1);
    }

    // The playback rules find a track's service through the registry's hook
    // set, which follows add() and replace() and keeps registration order.
    // The root reads what it hands out from here: a replaced service's profile is its replacement's.
    void theProfilesFollowTheRegisteredServices() {
        StreamingServiceRegistry registry;
        QVERIFY(registry.profiles().isEmpty());
        registry.add(std::make_unique<DescribedService>(QStringLiteral("com.example.one"), QStringLiteral("one"),
                                                        QStringLiteral("first.example.test")));
        registry.add(std::make_unique<OneCapabilityService>(QStringLiteral("com.example.bare"), QStringLiteral("bare")));
        // Replaces the first service after a second one was added. The profile has to stay at
        // index 0 with the new host, so three calls leave two profiles, not three.
        registry.replace(std::make_unique<DescribedService>(QStringLiteral("com.example.one"), QStringLiteral("one"),
                                                            QStringLiteral("fuller.example.test")));
        const QList<StreamingServiceProfile> profiles = registry.profiles();
        QCOMPARE(profiles.size(), 2);
        QCOMPARE(profiles[0].packageName, QStringLiteral("com.example.one"));
        QCOMPARE(profiles[0].sourceKind, QStringLiteral("one"));
        QCOMPARE(profiles[0].settingsKeys.size(), 1);
        QCOMPARE(profiles[0].settingsKeys[0].builtIn, QStringLiteral("fuller.example.test"));
        // A service that declares nothing is its identity alone, with every hook empty.
        QCOMPARE(profiles[1].packageName, QStringLiteral("com.example.bare"));
        QVERIFY(profiles[1].settingsKeys.isEmpty());
        // The flags and hooks are checked one by one because a profile must leave them unset
        // unless describe() fills them.
        QVERIFY(!profiles[1].resumesOwnSession);
        QVERIFY(!profiles[1].lyricRetry && !profiles[1].otherMusicSent && !profiles[1].nowPlaying &&
                !profiles[1].toasts && !profiles[1].playFeedback && !profiles[1].readSettings);
    }

    void theHookSetFollowsTheRegisteredServices() {
        StreamingServiceRegistry registry;
        // Bound while the registry is still empty and used through the whole test, so the same set
        // object has to reflect each later add() and replace().
        const StreamingPlaybackHookSet& set = registry.playbackHookSet();
        // Padding and capitals are deliberate: the source " COM.example.one " still has to match
        // the package "com.example.one".
        const ThirdPartyMusicInfo track = trackOf(QStringLiteral(" COM.example.one "), QStringLiteral("song-7"));
        QVERIFY(!set.forTrack(track));
        // forTrack() answers null on a miss, while forTrackOrDefault() gives hooks that can be
        // called straight away, with an empty package and no remote id.
        QVERIFY(set.forTrackOrDefault(track).package().isEmpty());
        QVERIFY(!set.forTrackOrDefault(track).remoteSourceId(track));

        registry.add(std::make_unique<HookedService>(QStringLiteral("com.example.one"), QStringLiteral("one")));
        registry.add(std::make_unique<OneCapabilityService>(QStringLiteral("com.example.bare"), QStringLiteral("bare")));
        registry.add(std::make_unique<HookedService>(QStringLiteral("com.example.two"), QStringLiteral("two")));
        // Three services are registered but the bare one offers no hooks, so the set holds two.
        QCOMPARE(set.all().size(), 2);
        const StreamingPlaybackHooks* one = set.forTrack(track);
        QVERIFY(one);
        QCOMPARE(one->package(), QStringLiteral("com.example.one"));
        // Built from the hooks' package and the song id. The track's own spelling of the source,
        // with its spaces and capitals, does not get into the id.
        QCOMPARE(one->remoteSourceId(track), QStringLiteral("external_com.example.one:song-7"));
        QCOMPARE(one->sourcePlatform(track), QStringLiteral("com.example.one"));
        QCOMPARE(set.forValue(QStringLiteral("com.example.two"))->package(), QStringLiteral("com.example.two"));
        // Being registered is not enough: a service without hooks is as absent from this set as an
        // unknown or empty value.
        QVERIFY(!set.forValue(QStringLiteral("com.example.bare")));
        QVERIFY(!set.forValue(QString()));

        auto fuller = std::make_unique<HookedService>(QStringLiteral("com.example.one"), QStringLiteral("one"));
        const StreamingPlaybackHooks* fullerHooks = &fuller->m_hooks;
        // Keeps the displaced service alive to the end of the test, since `one` still points at
        // the hooks inside it.
        const auto replaced = registry.replace(std::move(fuller));
        QVERIFY(replaced);
        QCOMPARE(set.all().size(), 2);
        // The replacement takes over the position of the service it displaced, ahead of
        // "com.example.two", instead of going to the end.
        QCOMPARE(set.all().first(), fullerHooks);
        QCOMPARE(set.forTrack(track), fullerHooks);
    }
};

// Runs under a QCoreApplication, so no display is needed. The moc output has to be included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestStreamingServiceRegistry)
#include "tst_streaming_service_registry.moc"
