#include "../layout/layout_popup_sweep.h"
#include "netease_layout_part.h"
#include "room_correction/fake_room_profiles_device.h"
#include "fake_sound_processing_device.h"
#include "presentation/navigation/app_route_chrome.h"
#include "presentation/navigation/app_route_motion.h"
#include "presentation/navigation/bottom_bar_behavior.h"
#include "presentation/screens/library/artist_detail_controller.h"
#include "presentation/widgets/library/local_default_artwork.h"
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
        QString routeName;
        QString navigator;  // "tab" or "root"
        int bottomBar = -1;
        int motion = -1;
        QVariantMap properties;
    };

    // Spies on every navigator of the window: a push that reached any of them is recorded.
    struct PushLog {
        std::vector<std::pair<QQuickItem*, std::unique_ptr<QSignalSpy>>> spies;
        QQuickItem* root = nullptr;

        explicit PushLog(QQuickWindow* window, QQuickItem* rootNavigator) : root(rootNavigator) {
            QList<QQuickItem*> all{window->contentItem()};
            for (int i = 0; i < all.size(); ++i) {
                QQuickItem* item = all.at(i);
                if (item->property("isAppNavigator").toBool())
                    spies.emplace_back(item, std::make_unique<QSignalSpy>(item, SIGNAL(routePushed(QVariant, QVariant))));
                all << item->childItems();
            }
        }
        QList<Pushed> pushes() const {
            QList<Pushed> out;
            for (const auto& [navigator, spy] : spies)
                for (const QList<QVariant>& call : *spy) {
                    QObject* route = qvariant_cast<QObject*>(call.at(0));
                    if (!route) continue;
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
        QTest::addColumn<QString>("presses");
        QTest::addColumn<QVariantMap>("parameters");
        QTest::addColumn<int>("bottomBar");
        QTest::addColumn<int>("motion");
        QTest::addColumn<QString>("navigator");
        const int hidden = BottomBarBehavior::Hidden;
        const int hideOnScroll = BottomBarBehavior::HideOnScroll;
        const int fixed = BottomBarBehavior::Fixed;
        const int standard = AppRouteMotion::Standard;

        QTest::newRow("sound overview from Home's Sound EQ shortcut")
            << "SoundOptimizationScreen" << "" << "home-feature-roomCalibration" << QVariantMap() << hidden << standard << "tab";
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
        QTest::newRow("a NetEase chart from the ranking tab")
            << "NetEaseToplistDetailPage" << "NetEaseMusicPage" << "netease-tab-2 netease-chart-official-0" << QVariantMap()
            << hideOnScroll << int(AppRouteMotion::Fade) << "tab";
        QTest::newRow("an album from the library's albums tab")
            << "AlbumSongsScreen" << "MusicManagementPage" << "music-library-tab-2 albums-row-0"
            << QVariantMap{{"dataSource", "albumApi"}, {"deviceSn", "SN-N"}, {"defaultArtworkSuffix", kSuffixOfTheAlbum}}
            << hideOnScroll << standard << "tab";
        QTest::newRow("a favourite album from the favourites hub")
            << "AlbumSongsScreen" << "UnifiedFavoritesScreen" << "favorites-tab-local favorites-card-local_albums-0"
            << QVariantMap{{"albumName", FakeFavoritesRoutes::albumName(0)}, {"albumLookupName", FakeFavoritesRoutes::albumName(0)},
                           {"dataSource", "collectApi"}}
            << fixed << standard << "tab";
        QTest::newRow("a favourite artist from the favourites hub")
            << "ArtistDetailScreen" << "UnifiedFavoritesScreen" << "favorites-tab-local favorites-card-local_artists-0"
            << QVariantMap{{"artistName", FakeFavoritesRoutes::artistName(0)},
                           {"dataSource", int(ArtistDetailController::DataSource::CollectApi)}, {"isFavoriteArtist", false}}
            << fixed << standard << "tab";
    }
    void eachPageOpensAsItsCallersListSays() {
        QFETCH(QString, page);
        QFETCH(QString, opener);
        QFETCH(QString, presses);
        QFETCH(QVariantMap, parameters);
        QFETCH(int, bottomBar);
        QFETCH(int, motion);
        QFETCH(QString, navigator);
        Stage s;
        QVERIFY2(s.start(QStringLiteral("en"), QSize(1440, 900)), qPrintable(s.screen.errorString()));
        // A player with sound processing and room profiles; NetEase with one official chart.
        FakeSoundProcessingDevice sound;
        sound.install(s.player);
        FakeRoomProfilesDevice room{sound};
        room.install(s.player);
        auto* netease = s.part<LayoutRouteSweep::NetEaseLayoutPart>();
        QVERIFY(netease);
        netease->catalogue.toplists.append(QJsonObject{{"id", "chart1"}, {"name", "Chart 1"}, {"updateFrequency", "Weekly"}});
        MyApp& app = s.screen.app();
        QVERIFY(app.homeShortcutsProvider().setVisible(QStringLiteral("roomCalibration"), true));
        QVERIFY(s.waitFor(QStringLiteral("home-screen")));
        QQuickItem* home = s.item(QStringLiteral("home-screen"));
        Stage::OpenPage caller;
        if (!opener.isEmpty()) {
            const QString refused = s.openPage(opener, home, caller);
            QVERIFY2(refused.isEmpty(), qPrintable(opener + ": " + refused));
        }

        PushLog log(s.window, app.appNavigator().rootNavigator());
        for (const QString& press : presses.split(u' ', Qt::SkipEmptyParts))
            QVERIFY2(s.press(press), qPrintable("cannot press " + press));
        const auto opened = [&] {
            for (const Pushed& p : log.pushes())
                if (p.routeName == page) return std::optional(p);
            return std::optional<Pushed>();
        };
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
            const QString expected = it.value().toString() == QLatin1String(kSuffixOfTheAlbum)
                                         ? LocalDefaultArtwork::suffixTextFor(pushed.properties.value("albumName").toString())
                                         : it.value().toString();
            QVERIFY2(pushed.properties.contains(it.key()), qPrintable(it.key() + " not given"));
            QCOMPARE(pushed.properties.value(it.key()).toString(), expected);
        }
    }
};

QTEST_MAIN(TestScreenRouteCallers)
#include "tst_screen_route_callers.moc"
