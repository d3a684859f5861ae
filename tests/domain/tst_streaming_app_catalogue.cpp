/*
 * Checks the lookups and rules around streaming apps: names, pictures, time zone filtering,
 * built-in drives, Spotify links and the managed package behind a source value. Facts about the
 * app's own services are read from their registered entries and passed into the mapper and the
 * region policy as plain rows or name lists. The tests share one registry and one row list, both
 * set up with the test object and only read afterwards. Fallbacks for unknown names matter as much
 * as the hits, so most tests include a value that must not match.
 */
#include "app_streaming_services.h"
#include "data/services/streaming/streaming_quick_app_naming.h"
#include "data/services/streaming/streaming_source_entries.h"
#include "data/services/streaming/spotify_deep_link_utils.h"
#include "domain/streaming/app_icons.h"
#include "domain/streaming/streaming_app_availability.h"
#include "domain/streaming/streaming_app_mapper.h"
#include "domain/streaming/streaming_app_region_policy.h"
#include "test_metatypes.h"
#include <QFile>
#include <QImageReader>
#include <QJsonDocument>
#include <QSet>
#include <QTest>

using Text = std::optional<QString>;

namespace {
// Keeps the list's order, so comparing the result checks the order of the apps as well as which
// ones are left.
QStringList catalogueNames(const QList<StreamingApp>& apps) {
    QStringList out;
    for (const auto& a : apps) out << a.appName;
    return out;
}

// The app's four services' entries, as the Discover tab hands them to the tables.
QList<StreamingEntry*> appEntries(StreamingServiceRegistry& registry) {
    QList<StreamingEntry*> out;
    for (StreamingService* service : registry.services()) out << service->entry();
    return out;
}
}  // namespace

class TestStreamingAppCatalogue : public QObject {
    Q_OBJECT
    AppStreamingServicesWithEntry<KugouMusicService, StreamingProfileEntry> app;
    // Built from app.registry, so it must stay declared after app: members are initialised in
    // declaration order.
    const QList<StreamingAppMapper::Row> rows = StreamingQuickAppNaming::appRowsOf(appEntries(app.registry));

private slots:
    void mapsNamesAndIcons() {
        QCOMPARE(StreamingAppMapper::getStreamAppDisplayName("网易云音乐", "zh", rows), "网易云音乐");
        QCOMPARE(StreamingAppMapper::getStreamAppDisplayName("网易云音乐", "en", rows), "NetEase Cloud Music");
        // The display name can differ from the key in every language tried: here the blank
        // disappears for both "zh_TW" and "de".
        QCOMPARE(StreamingAppMapper::getStreamAppDisplayName("Presto Music", "zh_TW", rows), "PrestoMusic");
        QCOMPARE(StreamingAppMapper::getStreamAppDisplayName("Presto Music", "de", rows), "PrestoMusic");
        // An unknown name comes back unchanged, and its icon is the generic one.
        QCOMPARE(StreamingAppMapper::getStreamAppDisplayName("Nobody", "en", rows), "Nobody");
        QCOMPARE(StreamingAppMapper::getStreamAppIcon("Nobody", rows), AppIcons::asset(AppIcon::genericMusic));
        // The icon lookup is case-sensitive: "amazon music" gets the generic icon, while "Amazon
        // music" gets its own.
        QCOMPARE(StreamingAppMapper::getStreamAppIcon("amazon music", rows), AppIcons::asset(AppIcon::genericMusic));
        QCOMPARE(StreamingAppMapper::getStreamAppIcon("Amazon music", rows), AppIcons::asset(AppIcon::amazonMusic));
        // Drive lookups take no service rows, and French gets the English-style name.
        QCOMPARE(StreamingAppMapper::getNetfileAppDisplayName("115网盘", "fr"), "115 Cloud");
        QCOMPARE(StreamingAppMapper::getNetfileAppIcon("WebDAV"), AppIcons::asset(AppIcon::webDav));
        QVERIFY(StreamingAppMapper::isKnownVideoApp("优酷"));
        QVERIFY(!StreamingAppMapper::isKnownVideoApp("Spotify"));
    }

    // Every picture the table names is in the resources and draws, and no two apps share one.
    void everyAppPictureIsDrawnAndItsOwn() {
        QSet<QString> seen;
        // Walks all(), so an icon added to that list is checked without touching this test.
        for (AppIcon icon : AppIcons::all()) {
            const QString asset = AppIcons::asset(icon);
            QVERIFY2(asset.endsWith(u".svg"), qPrintable(asset));
            QImageReader picture(":/Vessany/" + asset);
            // Must be set before read(), which then renders the SVG at 48 x 48. Reading needs Qt's
            // SVG image plugin, so the test also fails if that plugin is not available.
            picture.setScaledSize(QSize(48, 48));
            QVERIFY2(!picture.read().isNull(), qPrintable(asset + ": " + picture.errorString()));
            // Has to come before the insert, or every asset would count as already seen.
            QVERIFY2(!seen.contains(asset), qPrintable(asset));
            seen.insert(asset);
        }
    }

    // The services' own rows and the shared tables hand out pictures that are there.
    void theServicesAndAppsNamePicturesThatAreThere() {
        QStringList assets;
        for (const StreamingAppMapper::Row& row : rows) assets << row.icon;
        // "Nobody" is in the list to bring in the fallback picture as well.
        for (const char* name : {"Spotify", "Tidal", "Nobody"}) assets << StreamingAppMapper::getStreamAppIcon(name, rows);
        for (const char* name : {"百度网盘", "Ve-link", "Nobody"}) assets << StreamingAppMapper::getNetfileAppIcon(name);
        for (StreamingEntry* entry : appEntries(app.registry)) {
            // An entry may have no row icon, and an empty name is not a picture to look for.
            if (!entry->rowIcon().isEmpty()) assets << entry->rowIcon();
            for (const QString& icon : entry->sourceIcons()) assets << icon;
        }
        for (const QString& asset : assets) QVERIFY2(QFile::exists(":/Vessany/" + asset), qPrintable(asset));
        // Would fail if both services fell back to the generic picture, which the existence check
        // alone would let through.
        QVERIFY(StreamingAppMapper::getStreamAppIcon("QQ音乐", rows) != StreamingAppMapper::getStreamAppIcon("网易云音乐", rows));
    }

    void filtersAppsByDeviceZone_data() {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("zoneId");
        QTest::addColumn<bool>("china");
        QTest::addColumn<bool>("resolved");
        // Columns are the zone's name, its id, whether it counts as Greater China and whether it
        // is known at all. Either field is enough on its own and blanks around it are ignored: "
        // 上海 " without an id and " Asia/Taipei " without a name both give true.
        QTest::newRow("Tokyo") << "东京" << "Asia/Tokyo" << false << true;
        QTest::newRow("name only") << " 上海 " << "" << true << true;
        QTest::newRow("id only") << "" << " Asia/Taipei " << true << true;
        // A blank name and the id "未知" count as not resolved, and the list is then filtered as it
        // is outside Greater China.
        QTest::newRow("unresolved") << " " << "未知" << false << false;
    }
    void filtersAppsByDeviceZone() {
        QFETCH(QString, zone);
        QFETCH(QString, zoneId);
        QFETCH(bool, china);
        QFETCH(bool, resolved);
        QCOMPARE(StreamingAppRegionPolicy::isGreaterChinaTimeZone(zone, zoneId), china);
        QCOMPARE(StreamingAppRegionPolicy::hasResolvedDeviceTimeZone(zone, zoneId), resolved);
        // Each group has one app with "true" and one with "false", so the install value cannot be
        // what decides. The blanks around " 网易云音乐 " must not hide it from the filter, and where
        // the app is kept its name still carries them.
        const QList<StreamingApp> apps{{"Tidal", "true"}, {" 网易云音乐 ", "true"}, {"RODAZ OvAv", "false"}, {"Qobuz", "false"}};
        const QStringList expected = china ? catalogueNames(apps) : QStringList{"Tidal", "Qobuz"};
        // The names to hide come from the services' entries, so the policy is told which apps are
        // regional.
        const QStringList services = StreamingQuickAppNaming::greaterChinaOnlyAppsOf(appEntries(app.registry));
        QCOMPARE(catalogueNames(StreamingAppRegionPolicy::filterForDeviceTimeZone(apps, zone, zoneId, services)), expected);
    }

    void readsZoneFromSettingsReply() {
        using Z = StreamingAppRegionPolicy::DeviceTimeZone;
        const auto read = [](const char* json) {
            return StreamingAppRegionPolicy::readDeviceTimeZoneFromSettingsResponse(QJsonDocument::fromJson(json).object());
        };
        // Values are trimmed, and an empty string is read as no value, so only the name is set.
        QCOMPARE(read(R"({"data":{"common":{"time_zone":" 上海 ","time_zone_id":""}}})"), (Z{Text("上海"), Text()}));
        QCOMPARE(read(R"({"data":{"common":{"time_zone_id":"Asia/Tokyo"}}})"), (Z{Text(), Text("Asia/Tokyo")}));
        // A JSON array or string where an object is expected gives two empty fields, not an error.
        QCOMPARE(read(R"({"data":{"common":[]}})"), Z{});
        QCOMPARE(read(R"({"data":"x"})"), Z{});
    }

    void marksBuiltInDrives() {
        QCOMPARE(StreamingAppAvailability::normalizeNetfileApp({"Baidu_Netdisk", "false"}).install, "false");
        // Blanks around and inside the name are ignored for matching, so the drive is marked
        // "true", yet the name itself is returned as it came.
        QCOMPARE(StreamingAppAvailability::normalizeNetfileApp({" 百度 网盘 ", "false"}),
                 (StreamingApp{" 百度 网盘 ", "true"}));
        QCOMPARE(StreamingAppAvailability::normalizeNetfileApp({"Web-DAV", ""}).install, "true");
        // For a name that is not matched, the install value passes through untouched, even an
        // unusual one such as "no".
        QCOMPARE(StreamingAppAvailability::normalizeNetfileApp({"OneDrive", "no"}).install, "no");
    }

    void acceptsOnlySpotifyTrackLinks_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<Text>("id");
        QTest::newRow("app link") << " spotify:track:4uLU6hMCjMI75M1A2tKUQC " << Text("4uLU6hMCjMI75M1A2tKUQC");
        QTest::newRow("app album") << "spotify:album:4uLU6" << Text();
        QTest::newRow("web track") << "https://open.spotify.com/track/abc123?si=x" << Text("abc123");
        // The host is compared without regard to case, and a language segment such as "intl-de"
        // may precede "track". The next row shows that other leading segments may not.
        QTest::newRow("regional web track") << "https://OPEN.spotify.com/intl-de/track/abc123" << Text("abc123");
        QTest::newRow("album before track") << "https://open.spotify.com/album/x/track/abc123" << Text();
        QTest::newRow("track last") << "https://open.spotify.com/track" << Text();
        // An id with a character outside letters and digits rejects the whole link; it is not
        // shortened to "ab".
        QTest::newRow("bad id") << "https://open.spotify.com/track/ab-c" << Text();
        QTest::newRow("plain http") << "http://open.spotify.com/track/abc123" << Text();
        QTest::newRow("other host") << "https://evil.example/track/abc123" << Text();
        QTest::newRow("javascript") << "javascript:track:1" << Text();
        QTest::newRow("empty") << "  " << Text();
    }
    void acceptsOnlySpotifyTrackLinks() {
        QFETCH(QString, link);
        QFETCH(Text, id);
        QCOMPARE(SpotifyDeepLinkUtils::trackId(link), id);
        // Both functions must accept the same links. The rows hold only the id, so for the URL
        // only its presence is compared.
        QCOMPARE(SpotifyDeepLinkUtils::supportedTrackUrl(link).has_value(), id.has_value());
    }

    void picksFirstSupportedLink() {
        // The missing value and the album link are passed over, the third candidate wins over the
        // fourth by position, and it is returned trimmed.
        QCOMPARE(SpotifyDeepLinkUtils::firstSupportedTrackUrl({Text(), Text("spotify:album:1"), Text(" spotify:track:9 "),
                                                               Text("spotify:track:8")}),
                 Text("spotify:track:9"));
        QCOMPARE(SpotifyDeepLinkUtils::firstSupportedTrackUrl({Text("x")}), Text());
    }

    void resolvesStreamingEntries_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("entry");
        QTest::newRow("managed apple") << "com.vessany.vsnapplemusic" << "com.vessany.vsnapplemusic";
        // A value may be a package, a link or a spoken name: here the "qqmusic" scheme alone leads
        // to the managed package.
        QTest::newRow("managed qq path") << "qqmusic://song/1" << "com.vessany.qqmusic";
        QTest::newRow("QQ Music words") << " QQ Music " << "com.vessany.qqmusic";
        // The public app's package is mapped to the managed package of the same service.
        QTest::newRow("netease app") << "com.netease.cloudmusic" << "com.vessany.vsncloudmusic";
        QTest::newRow("rodaz") << "RODAZ OvAv" << "com.vessany.kugouhifi";
        // Spotify has no managed entry, so the answer is an empty string, the same as for empty
        // input.
        QTest::newRow("spotify") << "com.spotify.music" << "";
        QTest::newRow("empty") << "" << "";
    }
    void resolvesStreamingEntries() {
        QFETCH(QString, value);
        QFETCH(QString, entry);
        // A separate set of services, not the shared app member. It must outlive the resolver,
        // which is given a pointer to its registry.
        const AppStreamingServices services;
        QCOMPARE(StreamingSourceEntries(&services.registry).resolve(value), entry);
    }
};

// QImageReader and QImage need no QGuiApplication, so the picture tests can run without a GUI.
QTEST_GUILESS_MAIN(TestStreamingAppCatalogue)
#include "tst_streaming_app_catalogue.moc"
