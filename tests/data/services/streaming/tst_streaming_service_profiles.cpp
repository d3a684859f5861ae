#include "app_streaming_services.h"
#include "data/services/lyrics/lyric_service.h"
#include "data/services/streaming/capabilities/streaming_artwork.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"
#include "data/services/streaming/recent_source_badge.h"
#include "data/services/streaming/streaming_service_profile.h"
#include "platform/preferences_plugin.h"
#include "presentation/navigation/app_route_table.h"
#include <QCoroTask>
#include <QFile>
#include <QTest>

// What the app's four services declare of themselves, handed out the way the root hands it:
// in one loop over the registry's profiles, no service named.
class TestStreamingServiceProfiles : public QObject {
    Q_OBJECT
    AppStreamingServices m_app;

private slots:
    void everyProfileIsItsServicesIdentity() {
        const QList<StreamingService*> services = m_app.registry.services();
        const QList<StreamingServiceProfile> profiles = m_app.registry.profiles();
        QCOMPARE(profiles.size(), services.size());
        for (int i = 0; i < services.size(); ++i) {
            QCOMPARE(profiles[i].packageName, services[i]->packageName());
            QCOMPARE(profiles[i].sourceKind, services[i]->sourceKind());
        }
    }

    // A service has a tab in the favourites hub by naming its sections: the tab lists them in
    // that order, each read from the service's own source, found by package or source kind.
    // A service that names none has no tab.
    void aServiceHasAFavoritesTabByNamingItsSections() {
        for (const StreamingServiceProfile& profile : m_app.registry.profiles()) {
            QVERIFY2(!profile.favorites.sections.isEmpty(), qPrintable(profile.sourceKind));
            for (const QString& key : {profile.sourceKind, profile.packageName}) {
                const std::optional<StreamingFavoriteTab> tab = m_app.registry.favoriteTab(key);
                QVERIFY2(tab, qPrintable(key));
                QCOMPARE(tab->name, profile.displayName);
                QCOMPARE(tab->sections.size(), profile.favorites.sections.size());
                for (int i = 0; i < tab->sections.size(); ++i) {
                    QCOMPARE(tab->sections[i].id, profile.favorites.sections[i].id);
                    QCOMPARE(tab->sections[i].source, FavoriteSource(profile.sourceKind));
                }
            }
        }
        struct Plain final : StreamingService {
            QString packageName() const override { return QStringLiteral("com.example.plain"); }
            QString sourceKind() const override { return QStringLiteral("plain"); }
        };
        StreamingServiceRegistry bare;
        bare.add(std::make_unique<Plain>());
        QVERIFY(!bare.favoriteTab(QStringLiteral("plain")));
        QVERIFY(!bare.favoriteTab(QStringLiteral("com.example.plain")));
        QVERIFY(!m_app.registry.favoriteTab(QStringLiteral("unknown")));
    }

    // Each service's pages are its own; every one of them is a route of the app.
    void everyServicesRoutesAreItsOwnPages() {
        for (const StreamingServiceProfile& profile : m_app.registry.profiles())
            for (const StreamingRoute& route : profile.routes)
                QVERIFY2(AppRouteTable::pageUrl(QString::fromLatin1(route.name)) == QUrl(QString::fromLatin1(route.page)),
                         route.name);
        const auto routesOf = [this](const QString& sourceKind) {
            QStringList names;
            for (const StreamingServiceProfile& profile : m_app.registry.profiles())
                if (profile.sourceKind == sourceKind)
                    for (const StreamingRoute& route : profile.routes) names << QString::fromLatin1(route.name);
            return names;
        };
        QVERIFY(routesOf(QStringLiteral("appleMusic")).contains(QStringLiteral("AppleMusicSearchPage")));
        QVERIFY(routesOf(QStringLiteral("netease")).contains(QStringLiteral("NetEaseSongActionWindowLayer")));
        QVERIFY(routesOf(QStringLiteral("qqMusic")).contains(QStringLiteral("QqMusicPage")));
    }

    // The user's cover host and Referer for NetEase reach its covers once the settings are read,
    // as the root reads them: every profile's keys declared, then every settings hook.
    void aStoredCoverHostReachesTheServicesCovers() {
        PreferencesPlugin store;
        store.setValue(QStringLiteral("netease_music_image_domain"), QStringLiteral("img.example.test"));
        store.setValue(QStringLiteral("netease_music_web_origin"), QStringLiteral("https://web.example.test/"));
        StreamingServiceSettings settings(store);
        const QList<StreamingServiceProfile> profiles = m_app.registry.profiles();
        for (const StreamingServiceProfile& profile : profiles) settings.declare(profile.settingsKeys);
        for (const StreamingServiceProfile& profile : profiles)
            if (profile.readSettings) profile.readSettings(settings);
        const StreamingArtwork& artwork = m_app.registry.artwork(QStringLiteral("netease"));
        const auto headers = artwork.requestHeaders(QStringLiteral("https://p1.img.example.test/cover.jpg"));
        QVERIFY(headers);
        QVERIFY(headers->contains({QByteArray("Referer"), QByteArray("https://web.example.test/")}));
        QVERIFY(!artwork.requestHeaders(QStringLiteral("https://p1.music.126.net/cover.jpg")));
    }

    // Kugou's app resumes its own session when a play names no song; no other app does.
    void onlyKugouResumesItsOwnSession() {
        QStringList resuming;
        for (const StreamingServiceProfile& profile : m_app.registry.profiles())
            if (profile.resumesOwnSession) resuming << profile.packageName;
        QCOMPARE(resuming, QStringList{QStringLiteral("com.vessany.kugouhifi")});
    }

    // A Kugou track the player found no lyrics for is asked once more by its external path;
    // a track the rules do not recognise is asked once.
    void aMissedKugouLyricIsAskedAgainByItsExternalPath_data() {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("songId");
        QTest::addColumn<QString>("retriedPath");  // empty: asked once
        QTest::newRow("kugou") << "com.vessany.kugouhifi" << "kg12345" << "external_com.vessany.kugouhifi:kg12345";
        QTest::newRow("local file") << "com.vessany.vsnplayer" << "" << "";
    }
    void aMissedKugouLyricIsAskedAgainByItsExternalPath() {
        QFETCH(QString, platform);
        QFETCH(QString, songId);
        QFETCH(QString, retriedPath);
        QList<LyricService::Query> sent;
        LyricService lyrics([&sent](LyricService::Query q) -> QCoro::Task<std::optional<LyricsReply>> {
            sent << q;
            co_return LyricsReply::fromJson(QJsonObject{{"status", "NOT_FOUND"}});
        });
        for (const StreamingServiceProfile& profile : m_app.registry.profiles())
            if (profile.lyricRetry) lyrics.addRetryRule(profile.lyricRetry);
        LyricService::Query track;
        track.title = QStringLiteral("Song");
        track.musicPath = QStringLiteral("/music/song.flac");
        track.sourcePlatform = platform;
        track.songId = songId;
        QCoro::waitFor(lyrics.loadLyricForSong(track));
        QCOMPARE(sent.size(), retriedPath.isEmpty() ? 1 : 2);
        if (!retriedPath.isEmpty()) QCOMPARE(sent[1].musicPath, retriedPath);
    }
    // A recent play wears the library's picture or its service's own app picture, the logo its
    // profile declares; a service registered with nothing but a profile wears its logo too. The
    // recent plays themselves and an unknown source wear none.
    void aRecentPlayWearsItsServicesLogo_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("asset");
        QTest::newRow("library") << "local" << "assets/images/icon_player_source_local.svg";
        QTest::newRow("netease") << "netease" << "assets/images/third_party/app_icon_wangyicloud.svg";
        QTest::newRow("apple music") << "appleMusic" << "assets/images/third_party/app_icon_applemusic.svg";
        QTest::newRow("kugou") << "kugou" << "assets/images/svg/icon_player_source_kugou_hifi.svg";
        QTest::newRow("qq music") << "qqMusic" << "assets/images/apps/app_icon_qq_music.svg";
        QTest::newRow("profile only") << "plain" << "assets/images/apps/app_icon_qq_music.svg";
        QTest::newRow("recent plays") << "recent" << "";
        QTest::newRow("unknown") << "spotify" << "";
        QTest::newRow("none") << "" << "";
    }
    void aRecentPlayWearsItsServicesLogo() {
        QFETCH(QString, source);
        QFETCH(QString, asset);
        struct Plain final : StreamingService {
            QString packageName() const override { return QStringLiteral("com.example.plain"); }
            QString sourceKind() const override { return QStringLiteral("plain"); }
            void describe(StreamingServiceProfile& profile) override {
                profile.logo = QStringLiteral("assets/images/apps/app_icon_qq_music.svg");
            }
        };
        AppStreamingServices app;
        QVERIFY(app.registry.add(std::make_unique<Plain>()));
        QCOMPARE(RecentSourceBadge::assetFor(source, &app.registry), asset);
        if (!asset.isEmpty()) QVERIFY2(QFile::exists(":/Vessany/" + asset), qPrintable(asset));
        QCOMPARE(RecentSourceBadge::assetFor(source, nullptr), source == u"local" ? asset : QString());
    }
};

QTEST_GUILESS_MAIN(TestStreamingServiceProfiles)
#include "tst_streaming_service_profiles.moc"
