/*
 * Builds one application root over the generated plug-in table and shares it among the slots, so
 * what one slot changes the next one sees. Qt Test runs initTestCase first, then the slots in the
 * order they are declared, then cleanupTestCase. Some slots drive a service end to end, against a
 * fake player or the local log. Others compare the addresses of collaborators, which proves that
 * services share one object and not merely one type. The last ones load QML against the root's
 * members and look at what the process has mapped.
 */
#include "data/services/session/device_session.h"
#include "fake_current_device.h"
#include "my_app.h"
#include "presentation/screens/settings/mobile_support_source.h"
#include "core/log/diagnostic_log_service.h"
#include "data/services/device_api/api_service.h"
#include "data/services/commands/device_command_transport.h"
#include "data/services/lyrics/lyric_service.h"
#include "data/services/media_sync/cover_sync_service.h"
#include "data/services/media_sync/singer_photo_cache_service.h"
#include "data/services/media_sync/singer_photo_sync_service.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/services/support/mobile_support_service.h"
#include "data/services/support/version_service.h"
#include "data/services/streaming/streaming_playback_marks.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "features/qq_music/data/qq_music_device_control.h"
#include "features/qq_music/qq_music_service.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "fake_player.h"
#include "generated/l10n/qml_catalogue.h"
#include "generated_plugin_registrant.h"
#include "platform/path_provider_plugin.h"
#include "platform/plugin_registry.h"
#include "platform/web_rtc_plugin.h"
#include "presentation/app/app_root_state.h"
#include "presentation/screens/settings/app_version_source.h"
#include "providers/app_orientation_mode.h"
#include "providers/multi_room_provider.h"
#include "providers/theme_provider.h"
#include "providers/toast_utils.h"
#include "providers/update_download_provider.h"
#include "providers/volume_slider_settings_provider.h"
#include <QCoroTask>
#include <QFile>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

// The real root, built over the real plug-in table: every service it wires
// must reach its real collaborator, and QML must see the root's members.
class TestMyApp : public QObject {
    Q_OBJECT
    PluginRegistry m_registry;
    // Declared after m_registry so that it is destroyed first: the root is built over the registry
    // and must not outlive it.
    std::unique_ptr<MyApp> m_app;

private slots:
    void initTestCase() {
        // The table is filled before the root is built over it; a plug-in looked up during
        // construction would otherwise not be found.
        registerGeneratedPlugins(&m_registry);
        m_app = std::make_unique<MyApp>(m_registry);
        QCOMPARE(MyApp::current(), m_app.get());
    }

    void lyricsAskTheDevice() {
        FakePlayer player;
        QVERIFY(player.start());
        const QByteArray body = R"({"hasData":true,"lyrics":"[00:01.00]Hello","status":"ready"})";
        player.setRoute("GET", "/music/getLyrics/v2/json", FakeReply::json(body));
        // The transport reads the current player from a stand-in session.
        FakeCurrentDevice device;
        // The root's API now points at a local of this slot. It has to be pointed back before the
        // slot returns.
        m_app->api().setCurrentDeviceSource(&device);
        device.setPlayer(QStringLiteral("Fake"), player.host(), FakePlayer::kHttpPort, QStringLiteral("sn-1"));

        LyricService::Query query;
        query.title = QStringLiteral("Song");
        query.musicPath = QStringLiteral("/m/Song.flac");
        // waitFor runs an event loop until the coroutine ends, so network replies can arrive while
        // the slot waits.
        const LyricLoadResult result = QCoro::waitFor(m_app->lyrics().loadLyricForSong(query));
        m_app->api().clearBonsoirDevice();
        m_app->api().setCurrentDeviceSource(&m_app->deviceSession());
        QCOMPARE(result.state, LyricLoadState::ready);
        QVERIFY(result.lyric);
        // value(0) gives a default line when the list is empty, so a missing lyric fails the
        // comparison instead of asserting. The expected text also shows that the [00:01.00] time
        // tag was split off.
        QCOMPARE(result.lyric->lines.value(0).text, QStringLiteral("Hello"));
    }

    void artistPhotosHaveTheDeviceCall() { QVERIFY(m_app->singerPhotoCache().hasFetcher()); }

    void supportFallsBackToTheStoredSerial() {
        // With an empty device passed in below, this stored serial is the one identity left to
        // report. It stays in the shared root's preferences afterwards.
        QVERIFY(m_app->preferences().saveDeviceSn(QStringLiteral("AA:BB:CC:DD:EE:01")));
        const auto loaded = QCoro::waitFor(m_app->support().loadDeviceIdentity({}, false));
        QVERIFY(loaded.ok());
        const MobileDeviceIdentity& identity = *loaded;
        QCOMPARE(identity.deviceIdentifier, QStringLiteral("AA:BB:CC:DD:EE:01"));
    }

    void supportArchivesTheDiagnosticLog() {
        const MobileSupportService::Options& options = m_app->support().options();
        // Both callbacks are checked before use, since calling an unset one would break the run
        // instead of failing this slot.
        QVERIFY(options.buildArchive && options.deleteArchive);
        qInfo().noquote() << "[TestMyApp] a line for the archive";
        // A failed build becomes an empty path, which the existence check below then reports as a
        // failure.
        const QString path = QCoro::waitFor(options.buildArchive(QJsonObject{{"appVersion", "1.0"}})).value_or(QString());
        QVERIFY(QFile::exists(path));
        options.deleteArchive(path);
        QVERIFY(!QFile::exists(path));
    }

    void updateCheckAndSupportUseTheWebClient() {
        QCOMPARE(&m_app->versionService().network(), &m_app->webNetwork());
        QCOMPARE(m_app->support().options().network, &m_app->webNetwork());
        QCOMPARE(m_app->support().options().packageInfo, &m_app->packageInfo());
    }

    void mediaSyncStoresUnderThePlatformFolders() {
        const PathProviderPlugin* paths = m_registry.find<PathProviderPlugin>();
        QVERIFY(paths);
        QCOMPARE(m_app->coverSync().dependencies().paths, paths);
        QCOMPARE(m_app->singerPhotoSync().dependencies().paths, paths);
    }

    void commandsTravelOverTheRootsSession() {
        DeviceCommandTransport& transport = m_app->commandTransport();
        QCOMPARE(&transport.session(), &m_app->deviceSession());
        QCOMPARE(&transport.webSocket(), &m_app->webSocket());
        QCOMPARE(&transport.clients(), &m_app->apiClients());
        QVERIFY(!transport.isPrimaryControlAvailable());  // no device yet
    }

    // QQ Music's preparing mark, begun or ended on its own, reaches the registry's
    // marks, which lists of its songs outside its pages follow.
    void qqMusicMarksReachTheRegistry() {
        // The cast yields null both for an unknown package and for a service of another type, and
        // the next check catches either.
        auto* qq = dynamic_cast<QqMusicService*>(m_app->streamingServices().byPackage(QStringLiteral("com.vessany.qqmusic")));
        QVERIFY(qq && qq->deviceControl());
        // The spy counts only what is emitted after it is made, so it comes before begin(). Its
        // count adds up: 1 after begin(), 2 after drop().
        QSignalSpy announced(&m_app->streamingServices().playbackMarks(), &StreamingPlaybackMarks::changed);
        QVERIFY(qq->playFeedback());
        const quint64 token = qq->playFeedback()->begin(QStringLiteral("qqmusic:song:mid:001xyz"));
        QCOMPARE(announced.size(), 1);
        qq->playFeedback()->drop(token);
        QCOMPARE(announced.size(), 2);
    }

    // Runs before the test of the same name and supplies its rows. Each pointer is cast to
    // QObject* because the column's type must match exactly.
    void qmlSingletonsAreTheRootsMembers_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QObject*>("member");
        QTest::newRow("LocaleProvider") << "LocaleProvider" << static_cast<QObject*>(&m_app->localeProvider());
        QTest::newRow("S") << "S" << static_cast<QObject*>(&m_app->catalogue());
        QTest::newRow("ThemeProvider") << "ThemeProvider" << static_cast<QObject*>(&m_app->themeProvider());
        QTest::newRow("ToastUtils") << "ToastUtils" << static_cast<QObject*>(&m_app->toasts());
        QTest::newRow("VolumeSliderSettingsProvider")
            << "VolumeSliderSettingsProvider" << static_cast<QObject*>(&m_app->volumeSliderSettings());
        QTest::newRow("AppOrientationMode") << "AppOrientationMode" << static_cast<QObject*>(&m_app->orientationMode());
        QTest::newRow("UpdateDownloadProvider")
            << "UpdateDownloadProvider" << static_cast<QObject*>(&m_app->updateDownload());
        QTest::newRow("MultiRoomProvider") << "MultiRoomProvider" << static_cast<QObject*>(&m_app->multiRoomProvider());
        QTest::newRow("AppVersionSource") << "AppVersionSource" << static_cast<QObject*>(&m_app->appVersionSource());
        QTest::newRow("MobileSupportSource")
            << "MobileSupportSource" << static_cast<QObject*>(&m_app->mobileSupportSource());
    }
    void qmlSingletonsAreTheRootsMembers() {
        QFETCH(QString, name);
        QFETCH(QObject*, member);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        // The row's name is pasted in as an expression: row "S" gives "property QtObject target:
        // S". A name that QML cannot resolve to an object therefore shows up as a load error or a
        // wrong target.
        component.setData(("import QtQml\nimport Vessany\nQtObject { property QtObject target: " + name +
                           " }\n").toUtf8(),
                          QUrl());
        std::unique_ptr<QObject> item(component.create());
        QVERIFY2(item, qPrintable(component.errorString()));
        QCOMPARE(item->property("target").value<QObject*>(), member);
        // The engine ends with this row; the next rows need the same members alive.
    }

    // The remote screen's media framework (GStreamer, Qt Multimedia) waits
    // for mirroring: with the first screen up its library is still unloaded.
    void theFirstScreenLeavesTheMediaFrameworkUnloaded() {
        auto* webRtc = m_registry.find<WebRtcPlugin>();
        QVERIFY(webRtc && webRtc->isAvailable());
        // Emitted by hand to stand for the first screen being up; the pass through the event loop
        // then lets queued reactions run before the mappings are read.
        emit m_app->rootState().uiReady();
        QCoreApplication::processEvents();
        // Linux lists every file mapped into the process here, so a loaded shared library appears
        // by its path. Searching for the bare file name finds it whichever directory it was loaded
        // from.
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY(!maps.readAll().contains(QFileInfo(webRtc->libraryPath()).fileName().toUtf8()));
    }

    void cleanupTestCase() {
        // Destroyed here, while the application object still lives, so that the check below can
        // see the root withdraw itself from current().
        m_app.reset();
        QCOMPARE(MyApp::current(), nullptr);
    }
};

QTEST_MAIN(TestMyApp)
#include "tst_my_app.moc"
