/*
 * Exercises the plugin registry and some of the plugins behind it. The generated registration
 * fills the registry, where plugins are found by name or type and channels by name. The preference
 * tests write a file and open it again with a second object, as a restart would. The last two
 * tests call static functions and need no registry.
 */
#include "generated_plugin_registrant.h"
#include "platform/bluetooth_le_plugin.h"
#include "platform/method_channel.h"
#include "platform/network_info_plugin.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "platform/url_launcher_plugin.h"
#include "platform/web_rtc_plugin.h"
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestPluginRegistry : public QObject {
    Q_OBJECT
private slots:
    void registersSeventeenPluginsInTableOrder() {
        PluginRegistry registry;
        registerGeneratedPlugins(&registry);
        // Order counts in the comparison, so a plugin added, removed or moved in the registration
        // needs the same change here.
        const QStringList expected{
            "AppSettingsPlugin", "ServiceDiscoveryPlugin", "ConnectivityPlugin", "FileSelectorPlugin",
            "BluetoothLePlugin", "WebRtcPlugin", "CameraScannerPlugin", "NetworkInfoPlugin", "OpenFilePlugin",
            "PackageInfoPlugin", "PathProviderPlugin", "PhotoLibraryPlugin", "PreferencesPlugin", "SqlitePlugin",
            "UrlLauncherPlugin", "VideoPlayerPlugin", "WebViewPlugin"};
        QCOMPARE(registry.registrationOrder(), expected);
        for (const auto& name : expected) QVERIFY2(registry.find(name), qPrintable(name));
        QVERIFY(registry.find<NetworkInfoPlugin>());
        // The remote screen's library is found beside the App library, not yet loaded.
        QVERIFY2(registry.find<WebRtcPlugin>()->isAvailable(), qPrintable(registry.find<WebRtcPlugin>()->libraryPath()));
        // So is the Bluetooth library: its file is there before anything asks for Bluetooth.
        const QString bluetooth = registry.find<BluetoothLePlugin>()->libraryPath();
        QVERIFY2(QFileInfo::exists(bluetooth), qPrintable(bluetooth));
    }

    void channelsWithoutNativeSideAnswerNotImplemented() {
        PluginRegistry registry;
        // Nothing handles this channel, yet it can be asked for and invoked; the missing side
        // shows in the status.
        const auto result = registry.channel("room_measurement_recorder")->invoke("listInputs");
        QCOMPARE(result.status, MethodResult::Status::NotImplemented);
        // Registered on behalf of X but reached by channel name alone. The handler returns the
        // method name, so invoking hi gives hi.
        registry.registrarFor("X")->addMethodCallHandler("echo", [](const QString& m, const QVariant&) {
            return MethodResult::success(m);
        });
        QCOMPARE(registry.channel("echo")->invoke("hi").value.toString(), QStringLiteral("hi"));
    }

    void preferencesKeepValueKindsAcrossRestart() {
        QTemporaryDir dir;
        const QString path = dir.filePath("prefs.json");
        {
            // This object is gone before the file is opened again, so the values checked below
            // come from disk.
            PreferencesPlugin prefs(path);
            QVERIFY(prefs.setValue("i", 1));
            QVERIFY(prefs.setValue("b", true));
            QVERIFY(prefs.setValue("d", 2.5));
            // Text that looks like a number must come back as text, not as 1.
            QVERIFY(prefs.setValue("s", QStringLiteral("1")));
            QVERIFY(prefs.setValue("l", QStringList{"a", "b"}));
            // A raw character pointer is not a kind the store keeps, so it is refused.
            QVERIFY(!prefs.setValue("bad", QVariant::fromValue(QObject::staticMetaObject.className())));
        }
        PreferencesPlugin reopened(path);
        // Stored as an int but read back as a 64-bit integer, so a reader must not test for the
        // original integer type.
        QCOMPARE(reopened.value("i").typeId(), QMetaType::LongLong);
        QCOMPARE(reopened.value("i").toLongLong(), 1);
        QCOMPARE(reopened.value("b").typeId(), QMetaType::Bool);
        QCOMPARE(reopened.value("b").toBool(), true);
        QCOMPARE(reopened.value("d").toDouble(), 2.5);
        QCOMPARE(reopened.value("s").typeId(), QMetaType::QString);
        QCOMPARE(reopened.value("l").toStringList(), (QStringList{"a", "b"}));
        QVERIFY(!reopened.value("missing").isValid());
    }

    void corruptPreferenceFileIsSetAsideNotFatal() {
        QTemporaryDir dir;
        const QString path = dir.filePath("prefs.json");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Cut off inside the object, so it does not parse, and even the finished entry is not
        // kept.
        f.write("{\"a\": 1, ");
        f.close();
        PreferencesPlugin prefs(path);
        QVERIFY(prefs.keys().isEmpty());
        // The bad content stays available under another name, while the store starts empty and can
        // save to the usual path at once.
        QVERIFY(QFile::exists(path + ".corrupt"));
        QVERIFY(prefs.setValue("a", 2));
        QCOMPARE(PreferencesPlugin(path).value("a").toLongLong(), 2);
    }

    void urlLauncherOpensOnlyAllowedSchemes_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://example.com/update" << true;
        QTest::newRow("http") << "http://example.com/" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        // The scheme is allowed, but this parses as a path without a host, so the scheme alone is
        // not enough.
        QTest::newRow("no host") << "https:foo" << false;
        QTest::newRow("garbage") << "::::" << false;
    }
    void urlLauncherOpensOnlyAllowedSchemes() {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(UrlLauncherPlugin::isAllowed(QUrl(url), {"https"}), allowed);
    }

    void virtualInterfacesAreNotLan() {
        QVERIFY(NetworkInfoPlugin::isVirtualInterfaceName("docker0"));
        // What follows veth differs between interfaces, so matching whole names would miss it.
        QVERIFY(NetworkInfoPlugin::isVirtualInterfaceName("veth12ab"));
        QVERIFY(!NetworkInfoPlugin::isVirtualInterfaceName("wlp2s0"));
        QVERIFY(!NetworkInfoPlugin::isVirtualInterfaceName("eth0"));
    }
};

QTEST_GUILESS_MAIN(TestPluginRegistry)
#include "tst_plugin_registry.moc"
