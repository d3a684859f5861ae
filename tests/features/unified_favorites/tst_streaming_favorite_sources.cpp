#include "favorite_streaming_stage.h"
#include "features/unified_favorites/application/favorite_source_set.h"
#include "features/unified_favorites/presentation/unified_favorites_controller.h"
#include <QTest>

// The hub's streaming sources: the player is asked first, then the service the
// registry holds for the source's kind, at call time.
namespace {
using Status = FavoriteAvailabilityStatus;

const FavoriteSource kNetease(u"netease"_qs);
const FavoriteSource kApple(u"appleMusic"_qs);
const FavoriteSource kKugou(u"kugou"_qs);
const FavoriteSource kQq(u"qqMusic"_qs);

// A service whose user is signed in, counting the checks that reached it.
struct SignedInFavorites final : StreamingFavorites {
    int checks = 0;
    QCoro::Task<Outcome<FavoriteAvailability>> checkSignIn() override {
        ++checks;
        co_return FavoriteAvailability::available();
    }
};

QMap<FavoriteSource, FavoriteAvailability> streamingChecks(const FavoriteSourceSet& set) {
    QMap<FavoriteSource, FavoriteAvailability> seen;
    for (FavoriteSourceGateway* g : set.gateways())
        if (g->source() != FavoriteSource::local && g->source() != FavoriteSource::recent)
            seen.insert(g->source(), QCoro::waitFor(g->checkAvailability()));
    return seen;
}
}  // namespace

class TestStreamingFavoriteSources : public QObject {
    Q_OBJECT
private slots:
    // Services whose lists are not in this build answer "not available" under their own name;
    // an app missing on the player says so first.
    void setWithoutServices() {
        FavoriteStreamingStage::Stage s;
        const StreamingAppMatch kugouApps = s.services.bySourceKind(kKugou.name())->profile().apps;
        s.link.library.vsnMusicApp.removeIf(
            [&](const StreamingApp& a) { return kugouApps.matches(a.appName, StreamingAppMatch::Reading::installed); });
        FavoriteSourceSet set(s.link, s.services, s.clock, true);
        const QMap<FavoriteSource, FavoriteAvailability> seen = streamingChecks(set);
        QCOMPARE(seen.size(), 4);
        QCOMPARE(seen[kNetease], (FavoriteAvailability{Status::unsupported, u"当前版本暂不支持网易云音乐"_qs}));
        QCOMPARE(seen[kApple], (FavoriteAvailability{Status::unsupported, u"当前版本暂不支持Apple Music"_qs}));
        QCOMPARE(seen[kQq], (FavoriteAvailability{Status::unsupported, u"当前版本暂不支持QQ音乐"_qs}));
        QCOMPARE(seen[kKugou].status, Status::uninstalled);

        // A section of a service this build lacks says so too.
        for (FavoriteSourceGateway* g : set.gateways()) {
            if (g->source() != kNetease) continue;
            const FavoritePageResult r = QCoro::waitFor(g->loadSection(g->sections().first(), 10, std::nullopt));
            QVERIFY(!r.page);
            QCOMPARE(r.failure.message, u"当前版本暂不支持网易云音乐"_qs);
        }
    }

    // A service registered after the set was built is the one asked.
    void aServiceRegisteredLaterIsAsked() {
        FavoriteStreamingStage::Stage s;
        FavoriteSourceSet set(s.link, s.services, s.clock, true);
        SignedInFavorites kugou;
        s.registerFavorites(kKugou, kugou);
        QCOMPARE(streamingChecks(set)[kKugou], FavoriteAvailability::available());
        QCOMPARE(kugou.checks, 1);
    }

    // Outside Greater China only the library, the recent plays and Apple Music.
    void tabsPerRegion() {
        using S = FavoriteSource;
        FavoriteStreamingStage::Stage s;
        QCOMPARE(FavoriteSourceSet::sourcesFor(s.services, true), (QList<S>{S::local, S::recent, kQq, kNetease, kApple, kKugou}));
        QCOMPARE(FavoriteSourceSet::sourcesFor(s.services, false), (QList<S>{S::local, S::recent, kApple}));
    }

    // A registered service gets a tab by describing one: its region and its
    // place in Greater China decide where it stands, and its sections are the
    // tab's. A service without a description has none.
    void aFakeServiceDescriptionMakesItsTab_data() {
        QTest::addColumn<bool>("described");
        QTest::addColumn<bool>("chinaOnly");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("china");
        QTest::addColumn<QStringList>("elsewhere");
        const QString apps = u"local recent qqMusic netease appleMusic kugou"_qs;
        QTest::newRow("no description") << false << false << 0 << apps.split(u' ') << QStringList{"local", "recent", "appleMusic"};
        QTest::newRow("everywhere, first") << true << false << 0
                                           << QStringList{"local", "recent", "fake", "qqMusic", "netease", "appleMusic", "kugou"}
                                           << QStringList{"local", "recent", "appleMusic", "fake"};
        QTest::newRow("China only, between") << true << true << 2
                                             << QStringList{"local", "recent", "qqMusic", "netease", "fake", "appleMusic", "kugou"}
                                             << QStringList{"local", "recent", "appleMusic"};
        QTest::newRow("China only, last") << true << true << 99
                                          << QStringList{"local", "recent", "qqMusic", "netease", "appleMusic", "kugou", "fake"}
                                          << QStringList{"local", "recent", "appleMusic"};
    }
    void aFakeServiceDescriptionMakesItsTab() {
        QFETCH(bool, described);
        QFETCH(bool, chinaOnly);
        QFETCH(int, order);
        QFETCH(QStringList, china);
        QFETCH(QStringList, elsewhere);
        FavoriteStreamingStage::Stage s;
        SignedInFavorites fake;
        FavoriteStreamingStage::Describe describe;
        if (described)
            describe = [&](StreamingServiceProfile& profile) {
                profile.displayName = u"试听"_qs;
                profile.favorites.needsApp = false;
                profile.favorites.greaterChinaOnly = chinaOnly;
                profile.favorites.greaterChinaOrder = order;
                profile.favorites.sections = {{u"fake_songs"_qs, u"歌曲"_qs, FavoriteResourceType::song, FavoriteMembershipRole::saved}};
            };
        s.registerFavorites(FavoriteSource(u"fake"_qs), fake, describe);
        for (const bool region : {true, false}) {
            FavoriteSourceSet set(s.link, s.services, s.clock, region);
            QStringList names;
            for (FavoriteSourceGateway* g : set.gateways()) names << g->source().name();
            QCOMPARE(names, region ? china : elsewhere);
            for (FavoriteSourceGateway* g : set.gateways()) {
                if (g->source() != FavoriteSource(u"fake"_qs)) continue;
                QCOMPARE(g->sections().size(), 1);
                QCOMPARE(g->sections().first().id, u"fake_songs"_qs);
                QCOMPARE(QCoro::waitFor(g->checkAvailability()), FavoriteAvailability::available());
            }
        }
        QCOMPARE(fake.checks, described && !chinaOnly ? 2 : described ? 1 : 0);
    }

    // A recent play is marked in the colour of the service it came from, by
    // the service's tab; the library's and an unknown service's keep the page's.
    void aRecentPlayTakesItsServiceAccent_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("accent");
        QTest::newRow("netease") << u"netease"_qs << u"#E5484D"_qs;
        QTest::newRow("apple music") << u"appleMusic"_qs << u"#FB213E"_qs;
        QTest::newRow("kugou") << u"kugou"_qs << u"#FFD2A6"_qs;
        QTest::newRow("qq music") << u"qqMusic"_qs << u"#00F285"_qs;
        QTest::newRow("library") << u"local"_qs << QString();
        QTest::newRow("unknown service") << u"other"_qs << QString();
        QTest::newRow("no origin") << QString() << QString();
    }
    void aRecentPlayTakesItsServiceAccent() {
        QFETCH(QString, from);
        QFETCH(QString, accent);
        FavoriteStreamingStage::Stage s;
        FavoriteItem item;
        item.source = kNetease;  // where it is listed does not decide
        if (!from.isEmpty()) item.playbackSource = FavoriteSource(from);
        QCOMPARE(UnifiedFavoritesController::accentOf(item, &s.services), accent);
        QCOMPARE(UnifiedFavoritesController::itemView(item, {}, u"en"_qs, nullptr, &s.services).value("accent").toString(), accent);
    }

    // Switching region drops the whole set while its checks wait for the
    // player's app library; when the read ends they must not touch the dropped
    // gateways (the sanitizer catches it), nor ask any service anything.
    void aDroppedSetIsLeftAloneWhenItsChecksResume() {
        FavoriteStreamingStage::Stage s;
        s.link.gate = AsyncLatch::create();
        SignedInFavorites netease;
        s.registerFavorites(kNetease, netease, NeteaseMusicService::describeIdentity);
        auto set = std::make_unique<FavoriteSourceSet>(s.link, s.services, s.clock, true);
        std::vector<QCoro::Task<FavoriteAvailability>> checks;
        for (FavoriteSourceGateway* g : set->gateways())
            if (g->source() != FavoriteSource::local && g->source() != FavoriteSource::recent) checks.push_back(g->checkAvailability());
        QCOMPARE(checks.size(), size_t(4));
        set.reset();
        s.link.gate->open();
        for (auto& check : checks) QCoro::waitFor(std::move(check));
        QCOMPARE(netease.checks, 0);
    }
};

QTEST_GUILESS_MAIN(TestStreamingFavoriteSources)
#include "tst_streaming_favorite_sources.moc"
