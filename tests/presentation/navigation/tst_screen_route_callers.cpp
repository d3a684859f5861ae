/*
 * Drives the connected shell with faked services and compares the route object a navigator emits
 * with a row of expected values. For a row, the fakes are filled first, the calling page is
 * opened, PushLog then attaches to the navigators that exist by that time, and the presses follow.
 * The order matters: a push made before the log exists is not recorded. The first test reads only
 * the recorded pushes and never looks at the page that results, while the second goes on to the
 * settled window and measures the mini player in its pixels.
 */
#include "../layout/layout_popup_sweep.h"
#include "drawn_pixels.h"
#include "kugou_layout_part.h"
#include "netease_layout_part.h"
#include "room_correction/fake_room_profiles_device.h"
#include "fake_sound_processing_device.h"
#include "presentation/navigation/app_route_chrome.h"
#include "presentation/navigation/app_route_motion.h"
#include "presentation/navigation/bottom_bar_behavior.h"
#include "presentation/screens/library/artist_detail_controller.h"
#include "presentation/widgets/library/local_default_artwork.h"
#include "providers/device_settings_provider.h"
#include "providers/home_shortcuts_provider.h"
#include <QSignalSpy>

// Every page opened as its callers open it: each caller is reached on the
// connected shell and pressed as a user presses it, and what reached the
// navigators is read off the route they were handed: the page, what it was
// given, the bottom bar's behaviour, the motion and the navigator (the tab's
// own or the root one over the whole shell).
class TestScreenRouteCallers : public QObject {
    Q_OBJECT

    using Stage = LayoutRouteSweep::PopupStage;
    // An expected parameter: the default picture its album's name picks.
    static constexpr const char* kSuffixOfTheAlbum = "<the suffix of albumName>";

    // One push as a navigator received it.
    struct Pushed {
        // Filled from the route object in the order of these fields; pushes() relies on it, since
        // it builds a Pushed from a bare brace list.
        QString routeName;
        // Tells only whether the push reached the root navigator; any other navigator is "tab",
        // whichever tab it belongs to.
        QString navigator;  // "tab" or "root"
        int bottomBar = -1;
        int motion = -1;
        // What the caller handed over with the route, by parameter name.
        QVariantMap properties;
    };

    // Spies on every navigator of the window: a push that reached any of them is recorded.
    struct PushLog {
        // Each navigator stands beside its own spy, so a recorded call can be traced to its
        // receiver. The spies are held by pointer because a QSignalSpy cannot be copied or moved,
        // while the vector moves its elements as it grows.
        std::vector<std::pair<QQuickItem*, std::unique_ptr<QSignalSpy>>> spies;
        QQuickItem* root = nullptr;

        // Walks the item tree breadth first: the list grows by each item's children while the loop
        // runs, so it goes by index, as appending would invalidate iterators. Navigators are known
        // by their isAppNavigator property. The walk happens once, so a navigator created later is
        // not listened to.
        explicit PushLog(QQuickWindow* window, QQuickItem* rootNavigator) : root(rootNavigator) {
            QList<QQuickItem*> all{window->contentItem()};
            for (int i = 0; i < all.size(); ++i) {
                QQuickItem* item = all.at(i);
                if (item->property("isAppNavigator").toBool())
                    spies.emplace_back(item, std::make_unique<QSignalSpy>(item, SIGNAL(routePushed(QVariant, QVariant))));
                all << item->childItems();
            }
        }
        // Reads the spies afresh on each call, so it can be polled while pushes still arrive. The
        // result is grouped by navigator in tree order, not by time: a push on the root navigator
        // comes before an earlier one on a navigator deeper in the tree.
        QList<Pushed> pushes() const {
            QList<Pushed> out;
            for (const auto& [navigator, spy] : spies)
                for (const QList<QVariant>& call : *spy) {
                    // The signal's first argument is the route itself. A call whose argument holds
                    // no object has nothing to compare and is passed over.
                    QObject* route = qvariant_cast<QObject*>(call.at(0));
                    if (!route) continue;
                    // The properties are read when pushes() runs, not when the signal came, so
                    // this shows the route as it stands now.
                    out.append({route->property("routeName").toString(), navigator == root ? "root" : "tab",
                                route->property("bottomBarBehavior").toInt(), route->property("motion").toInt(),
                                route->property("pageProperties").toMap()});
                }
            return out;
        }
    };

private slots:

    // What the callers' lists give for each page. `opener` is the caller's
    // page, opened from Home ("" is Home itself); `presses` are the user's.
    void eachPageOpensAsItsCallersListSays_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("opener");
        // Steps separated by single spaces and done from left to right, so neither a name nor a
        // typed text may contain a space.
        QTest::addColumn<QString>("presses");
        // Names just the parameters worth checking. An empty map checks none, and further
        // parameters on the route do not fail the row.
        QTest::addColumn<QVariantMap>("parameters");
        QTest::addColumn<int>("bottomBar");
        QTest::addColumn<int>("motion");
        QTest::addColumn<QString>("navigator");
        // Kept as int because the columns are int: Qt Test checks the type of each streamed value
        // against its column, and a bare enum would not match.
        const int hidden = BottomBarBehavior::Hidden;
        const int hideOnScroll = BottomBarBehavior::HideOnScroll;
        const int fixed = BottomBarBehavior::Fixed;
        const int standard = AppRouteMotion::Standard;

        QTest::newRow("sound overview from Home's Sound EQ shortcut")
            << "SoundOptimizationScreen" << "" << "home-feature-roomCalibration" << QVariantMap() << hidden << standard << "tab";
        // The one row that expects the root navigator. The same page from Home or from the
        // player's settings is expected on the tab's own, so the navigator follows from the caller
        // and not from the page.
        QTest::newRow("sound overview from now playing's sound button")
            << "SoundOptimizationScreen" << "MusicScreen" << "player-sound-optimization-icon" << QVariantMap() << hidden
            << standard << "root";
        QTest::newRow("sound overview from the player's settings")
            << "SoundOptimizationScreen" << "DmpDeviceSettingsScreen" << "sectionHeader_soundOptimization" << QVariantMap()
            << hidden << standard << "tab";
        QTest::newRow("about from the player's settings")
            << "AboutScreen" << "DmpDeviceSettingsScreen" << "sectionHeader_about" << QVariantMap() << hideOnScroll << standard
            << "tab";
        QTest::newRow("player settings from the Devices tab's card")
            << "DmpDeviceSettingsScreen" << "DeviceScreen" << "deviceCard0/deviceSettingsButton" << QVariantMap() << hideOnScroll
            << standard << "tab";
        QTest::newRow("room correction from the sound overview")
            << "RoomCorrectionScreen" << "SoundOptimizationScreen" << "sound-room-card" << QVariantMap() << hidden << standard
            << "tab";
        QTest::newRow("tone EQ from the sound overview")
            << "ToneEqualizerScreen" << "SoundOptimizationScreen" << "sound-tone-card" << QVariantMap() << hidden << standard
            << "tab";
        QTest::newRow("measurement wizard from room correction")
            << "RoomMeasurementWizard" << "RoomCorrectionScreen" << "room-calibration-primary-action" << QVariantMap() << hidden
            << standard << "tab";
        // The one row with a motion other than Standard. The chart it presses, official-0, is
        // there because the test adds a toplist to the NetEase catalogue before opening the page.
        QTest::newRow("a NetEase chart from the ranking tab")
            << "NetEaseToplistDetailPage" << "NetEaseMusicPage" << "netease-tab-2 netease-chart-official-0" << QVariantMap()
            << hideOnScroll << int(AppRouteMotion::Fade) << "tab";
        // The suffix depends on which album the row shows, so a marker stands in the table and the
        // test works out the real value from the albumName that was pushed.
        QTest::newRow("an album from the library's albums tab")
            << "AlbumSongsScreen" << "MusicManagementPage" << "music-library-tab-2 albums-row-0"
            << QVariantMap{{"dataSource", "albumApi"}, {"deviceSn", "SN-N"}, {"defaultArtworkSuffix", kSuffixOfTheAlbum}}
            << hideOnScroll << standard << "tab";
        // The same page as in the row before, but with the bar fixed instead of hiding on scroll:
        // the expected behaviour belongs to the pair of caller and page.
        QTest::newRow("a favourite album from the favourites hub")
            << "AlbumSongsScreen" << "UnifiedFavoritesScreen" << "favorites-tab-local favorites-card-local_albums-0"
            << QVariantMap{{"albumName", FakeFavoritesRoutes::albumName(0)}, {"albumLookupName", FakeFavoritesRoutes::albumName(0)},
                           {"dataSource", "collectApi"}}
            << fixed << standard << "tab";
        // A service's pages keep the bar, and so the mini player, wherever they open from.
        QTest::newRow("a Kugou album from Kugou's search")
            << "KugouAlbumDetailPage" << "KugouSearchPage" << "type:kugou-search-field=Pop kugou-search-submit kugou-search-row-0"
            << QVariantMap{{"albumId", "ka1"}} << fixed << standard << "tab";
        QTest::newRow("a Kugou album from a Kugou category")
            << "KugouAlbumDetailPage" << "KugouCategoryDetailPage" << "kugou-category-album-0" << QVariantMap{{"albumId", "ka1"}}
            << fixed << standard << "tab";
        QTest::newRow("a NetEase playlist from NetEase's page")
            << "NetEasePlaylistDetailPage" << "NetEaseMusicPage" << "netease-card-playlists-0" << QVariantMap() << fixed
            << standard << "tab";
        QTest::newRow("a Kugou category's hot songs")
            << "KugouCategorySongsPage" << "KugouCategoryDetailPage" << "kugou-category-songs-header" << QVariantMap()
            << fixed << standard << "tab";
        // The first step opens the song's sheet and the second presses its album row. That row
        // leads to ka1 because the test gives the category's song that album_id.
        QTest::newRow("a Kugou album from a Kugou song's sheet")
            << "KugouAlbumDetailPage" << "KugouCategoryDetailPage"
            << "kugou-category-hot-0/kugou-category-hot-more kugou-song-sheet-row-album" << QVariantMap{{"albumId", "ka1"}}
            << fixed << standard << "tab";
        QTest::newRow("Kugou's search from the favourites hub")
            << "KugouSearchPage" << "UnifiedFavoritesScreen" << "favorites-tab-kugou favorites-search" << QVariantMap()
            << fixed << standard << "tab";
        QTest::newRow("a favourite Kugou album from the favourites hub")
            << "KugouAlbumDetailPage" << "UnifiedFavoritesScreen" << "favorites-tab-kugou favorites-card-kugou_albums-0"
            << QVariantMap{{"albumId", "ka1"}} << fixed << standard << "tab";
        // The sheet's album goes through the services' shared page road.
        QTest::newRow("a Kugou album from a favourite song's sheet in the hub")
            << "KugouAlbumDetailPage" << "UnifiedFavoritesScreen"
            << "favorites-tab-kugou favorites-song-kugou_songs-0/favorites-song-more kugou-song-sheet-row-album"
            << QVariantMap{{"albumId", "ka1"}} << fixed << standard << "tab";
        QTest::newRow("the privacy policy from Settings")
            << "PrivacyPolicyScreen" << "SettingsScreen" << "settings-privacy" << QVariantMap{{"showWithdrawConsent", true}}
            << fixed << standard << "tab";
        QTest::newRow("problem feedback from Settings")
            << "MobileFeedbackScreen" << "SettingsScreen" << "settings-feedback" << QVariantMap() << hidden << standard << "tab";
        // The enum and the bool are compared as text in the end, so false must arrive as a value
        // that reads "false"; a parameter left out fails even though false might seem its natural
        // default.
        QTest::newRow("a favourite artist from the favourites hub")
            << "ArtistDetailScreen" << "UnifiedFavoritesScreen" << "favorites-tab-local favorites-card-local_artists-0"
            << QVariantMap{{"artistName", FakeFavoritesRoutes::artistName(0)},
                           {"dataSource", int(ArtistDetailController::DataSource::CollectApi)}, {"isFavoriteArtist", false}}
            << fixed << standard << "tab";
    }
    // Sets up the same fakes for every row, whichever of them the row needs, then opens the
    // caller, attaches the log, presses, and compares the first push of the expected page.
    void eachPageOpensAsItsCallersListSays() {
        QFETCH(QString, page);
        QFETCH(QString, opener);
        QFETCH(QString, presses);
        QFETCH(QVariantMap, parameters);
        QFETCH(int, bottomBar);
        QFETCH(int, motion);
        QFETCH(QString, navigator);
        // The presses themselves tell which rows need the Kugou tab, so a new row that uses it
        // needs no extra column.
        Stage s;
        // The hub has a tab for Kugou on a player in Greater China with its app installed.
        const bool inChina = presses.contains(QLatin1String("favorites-tab-kugou"));
        // The shell is started before the fakes below are filled, so an answer that is wanted at
        // start-up cannot be set further down without asking for it again, as the time zone does.
        QVERIFY2(s.start(QStringLiteral("en"), QSize(1440, 900)), qPrintable(s.screen.errorString()));
        if (inChina) {
            s.favorites.apps.append(QJsonObject{{"app_name", "酷狗音乐"}, {"install", "true"}});
            s.settings.info.data.common.timeZone = QStringLiteral("Asia/Shanghai");
            s.settings.info.data.common.timeZoneId = QStringLiteral("Asia/Shanghai");
            DeviceSettingsProvider& settings = s.screen.app().deviceSettingsProvider();
            // The shell is already running when the zone changes, so the provider is told to read
            // the settings again. The wait that follows keeps the hub from being opened while the
            // provider still reports another zone or none.
            settings.refreshSettings();
            QTRY_COMPARE_WITH_TIMEOUT(settings.deviceTimeZoneId().value_or(QString()), QStringLiteral("Asia/Shanghai"), 10'000);
        }
        // A player with sound processing and room profiles; NetEase with one official chart.
        FakeSoundProcessingDevice sound;
        sound.install(s.player);
        FakeRoomProfilesDevice room{sound};
        room.install(s.player);
        auto* netease = s.part<LayoutRouteSweep::NetEaseLayoutPart>();
        QVERIFY(netease);
        netease->catalogue.toplists.append(QJsonObject{{"id", "chart1"}, {"name", "Chart 1"}, {"updateFrequency", "Weekly"}});
        // Kugou's search finds its albums.
        auto* kugou = s.part<LayoutRouteSweep::KugouLayoutPart>();
        QVERIFY(kugou);
        kugou->platform.answerData("/search/composite",
                                   QJsonObject{{"albums", QJsonArray{FakeKugouPlatform::albumRecord("ka1", "Pop Album")}}});
        // A category's songs know their album, so a song's sheet leads to it.
        QJsonObject song = FakeKugouPlatform::songRecord("k1", "Pop Song", "Singer");
        // songRecord is called with just an id, a title and a singer, so the album is added by
        // hand. It is the id that the albumId of the sheet rows is compared with.
        song.insert("album_id", "ka1");
        kugou->platform.answerData("/category/songs", QJsonObject{{"songs", QJsonArray{song}}, {"total", 1}});
        kugou->platform.answerData("/search/album", QJsonObject{{"albums", QJsonArray{FakeKugouPlatform::albumRecord("ka1", "Pop Album")}},
                                                                {"total", 1}});
        MyApp& app = s.screen.app();
        // The Sound EQ row presses this shortcut on Home, so it has to be switched on before Home
        // is used.
        QVERIFY(app.homeShortcutsProvider().setVisible(QStringLiteral("roomCalibration"), true));
        QVERIFY(s.waitFor(QStringLiteral("home-screen")));
        QQuickItem* home = s.item(QStringLiteral("home-screen"));
        Stage::OpenPage caller;
        if (!opener.isEmpty()) {
            // openPage answers with the reason it failed, and an empty text means the caller is
            // open. With an empty opener this is skipped and the presses start on Home.
            const QString refused = s.openPage(opener, home, caller);
            QVERIFY2(refused.isEmpty(), qPrintable(opener + ": " + refused));
        }

        // Made after the caller is open and before the first press: earlier, it would miss the
        // navigators that came with the caller's page and would record the push of the caller
        // itself.
        PushLog log(s.window, app.appNavigator().rootNavigator());
        for (const QString& press : presses.split(u' ', Qt::SkipEmptyParts))
            QVERIFY2(s.press(press), qPrintable("cannot press " + press));
        // Looks for the expected page by name and ignores other pushes on the way. It returns a
        // copy, empty until the page has been pushed.
        const auto opened = [&] {
            for (const Pushed& p : log.pushes())
                if (p.routeName == page) return std::optional(p);
            return std::optional<Pushed>();
        };
        // A push may come some time after the press, so it is polled for up to 15 seconds. On
        // failure the message lists what was pushed instead, which tells a wrong page from a press
        // that led nowhere.
        QVERIFY2(QTest::qWaitFor([&] { return opened().has_value(); }, 15'000),
                 qPrintable(page + " never reached a navigator; pushed: " + [&] {
                     QStringList names;
                     for (const Pushed& p : log.pushes()) names << p.routeName;
                     return names.join(u' ');
                 }()));
        const Pushed pushed = *opened();
        QCOMPARE(pushed.navigator, navigator);
        QCOMPARE(pushed.bottomBar, bottomBar);
        QCOMPARE(pushed.motion, motion);
        for (auto it = parameters.begin(); it != parameters.end(); ++it) {
            // For the marker the expected text comes from the pushed albumName: if the route says
            // "X", the suffix must be what LocalDefaultArtwork gives for "X". Other values are
            // taken from the row as text.
            const QString expected = it.value().toString() == QLatin1String(kSuffixOfTheAlbum)
                                         ? LocalDefaultArtwork::suffixTextFor(pushed.properties.value("albumName").toString())
                                         : it.value().toString();
            // Asked first, because value() on a missing key gives an invalid QVariant that reads
            // as empty text and could pass for an expected empty value.
            QVERIFY2(pushed.properties.contains(it.key()), qPrintable(it.key() + " not given"));
            // Compared as text, so true matches "true" and the number 1 matches "1"; a difference
            // in type alone goes unnoticed.
            QCOMPARE(pushed.properties.value(it.key()).toString(), expected);
        }
    }

    // What the user meets on a Kugou album opened from Kugou's own search: the
    // shell's mini player drawn under it, in either reading direction and width.
    void aServicePageOpenedFromAnotherKeepsTheMiniPlayer_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        QTest::newRow("English, wide") << "en" << QSize(1440, 900);
        QTest::newRow("Arabic, narrow") << "ar" << QSize(900, 760);
    }
    void aServicePageOpenedFromAnotherKeepsTheMiniPlayer() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        Stage s;
        QVERIFY2(s.start(language, size), qPrintable(s.screen.errorString()));
        auto* kugou = s.part<LayoutRouteSweep::KugouLayoutPart>();
        QVERIFY(kugou);
        kugou->platform.answerData("/search/composite",
                                   QJsonObject{{"albums", QJsonArray{FakeKugouPlatform::albumRecord("ka1", "Pop Album")}}});
        QVERIFY(s.waitFor(QStringLiteral("home-screen")));
        Stage::OpenPage search;
        const QString refused = s.openPage(QStringLiteral("KugouSearchPage"), s.item(QStringLiteral("home-screen")), search);
        QVERIFY2(refused.isEmpty(), qPrintable(refused));
        // The same three steps as the Kugou search row above: type, submit, press the first
        // result.
        for (const QString& press : {u"type:kugou-search-field=Pop"_qs, u"kugou-search-submit"_qs, u"kugou-search-row-0"_qs})
            QVERIFY2(s.press(press), qPrintable("cannot press " + press));
        QVERIFY(s.waitFor(QStringLiteral("kugou-album-detail-page")));
        // The page is waited for by name, then until it rests, then until the whole window rests.
        // Measured sooner, the bar or the page could still be moving and the grabbed pixels would
        // show a passing state.
        QVERIFY(s.waitAtRest(QStringLiteral("kugou-album-detail-page")));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QQuickItem* bar = s.item(QStringLiteral("shellMiniPlayer"));
        QVERIFY(bar);
        QTRY_VERIFY(bar->isVisible());
        // Whole inside the window, not slid away below it, and its picture and words lit.
        const QRectF area = DrawnPixels::areaOf(s.window, bar);
        QCOMPARE(area.height(), bar->height());
        // A bar collapsed to no height would pass the comparison above, as 0 equals 0; the lower
        // bound rules that out.
        QVERIFY(area.height() >= 50);
        const QString unlit = DrawnPixels::notLit(DrawnPixels::grab(s.window), area, 0.03);
        QVERIFY2(unlit.isEmpty(), qPrintable(unlit));
        // The picture is for looking at only: its result is not checked, so a failed save does not
        // fail the test.
        ScreenCapture::save(s.window, u"route_callers_kugou_album_from_search_"_qs + language, 0);
    }
};

QTEST_MAIN(TestScreenRouteCallers)
#include "tst_screen_route_callers.moc"
