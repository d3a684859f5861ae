#include "favorite_streaming_stage.h"
#include "features/unified_favorites/application/favorite_source_set.h"
#include <QTest>

// The hub's streaming sources: the player is asked first, then the service the
// registry holds for the source's kind, at call time.
namespace {
using Status = FavoriteAvailabilityStatus;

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
    // Services not in this build answer "not available" under their own name;
    // an app missing on the player says so first.
    void setWithoutServices() {
        FavoriteStreamingStage::Stage s;
        s.link.library.vsnMusicApp.removeIf([](const StreamingApp& a) { return a.appName == u"Kugou"; });
        FavoriteSourceSet set(s.link, s.services, s.clock, true);
        const QMap<FavoriteSource, FavoriteAvailability> seen = streamingChecks(set);
        QCOMPARE(seen.size(), 4);
        QCOMPARE(seen[FavoriteSource::netease], (FavoriteAvailability{Status::unsupported, u"当前版本暂不支持网易云音乐"_qs}));
        QCOMPARE(seen[FavoriteSource::appleMusic], (FavoriteAvailability{Status::unsupported, u"当前版本暂不支持Apple Music"_qs}));
        QCOMPARE(seen[FavoriteSource::qqMusic], (FavoriteAvailability{Status::unsupported, u"当前版本暂不支持QQ音乐"_qs}));
        QCOMPARE(seen[FavoriteSource::kugou].status, Status::uninstalled);

        // A section of a service this build lacks says so too.
        for (FavoriteSourceGateway* g : set.gateways()) {
            if (g->source() != FavoriteSource::netease) continue;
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
        s.registerFavorites(FavoriteSource::kugou, kugou);
        QCOMPARE(streamingChecks(set)[FavoriteSource::kugou], FavoriteAvailability::available());
        QCOMPARE(kugou.checks, 1);
    }

    // Outside Greater China only the library, the recent plays and Apple Music.
    void tabsPerRegion() {
        using S = FavoriteSource;
        QCOMPARE(FavoriteSourceSet::sourcesFor(true), (QList<S>{S::local, S::recent, S::qqMusic, S::netease, S::appleMusic, S::kugou}));
        QCOMPARE(FavoriteSourceSet::sourcesFor(false), (QList<S>{S::local, S::recent, S::appleMusic}));
    }

    // Switching region drops the whole set while its checks wait for the
    // player's app library; when the read ends they must not touch the dropped
    // gateways (the sanitizer catches it), nor ask any service anything.
    void aDroppedSetIsLeftAloneWhenItsChecksResume() {
        FavoriteStreamingStage::Stage s;
        s.link.gate = AsyncLatch::create();
        SignedInFavorites netease;
        s.registerFavorites(FavoriteSource::netease, netease);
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
