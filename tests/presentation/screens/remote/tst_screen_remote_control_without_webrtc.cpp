#include "connected_shell_stage.h"
#include "fake_settings_device.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/navigation/app_route_chrome.h"
#include "quick_items.h"
#include "data/services/session/device_session.h"
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QTemporaryFile>
#include <QTest>
#include <cstdio>
#include <unistd.h>

namespace {
// The system's GStreamer plug-ins but the one of gstreamer1.0-plugins-bad
// that holds webrtcbin, as on a system installed without the Recommends.
// The system's folder of GStreamer plug-ins, the one that holds webrtcbin's.
QDir systemPlugins() {
    const QStringList arches = QDir(QStringLiteral("/usr/lib")).entryList({QStringLiteral("*-linux-gnu*")}, QDir::Dirs);
    for (const QString& arch : arches) {
        const QDir system(QStringLiteral("/usr/lib/%1/gstreamer-1.0").arg(arch));
        if (system.exists(QStringLiteral("libgstwebrtc.so"))) return system;
    }
    return QDir(QStringLiteral("/nonexistent"));
}

QString pluginsWithoutWebRtc() {
    static const QString folder = [] {
        const QString own = QDir::temp().filePath(QStringLiteral("vsn-gst-without-webrtc-%1").arg(getpid()));
        QDir().mkpath(own);
        const QDir system = systemPlugins();
        for (const QString& plugin : system.entryList({QStringLiteral("libgst*.so")}, QDir::Files))
            if (plugin != u"libgstwebrtc.so") QFile::link(system.filePath(plugin), own + u'/' + plugin);
        return own;
    }();
    return folder;
}

// What the process writes to its standard error while it lives (GLib's
// criticals go there, past Qt's message handler); written on at its end.
class StandardErrorCapture {
public:
    StandardErrorCapture() {
        m_file.open();
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StandardErrorCapture() { finish(); }
    QString finish() {
        if (m_saved >= 0) {
            std::fflush(stderr);
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
            m_saved = -1;
            m_file.seek(0);
            m_text = QString::fromUtf8(m_file.readAll());
            std::fputs(m_text.toUtf8().constData(), stderr);
        }
        return m_text;
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
    QString m_text;
};
}  // namespace

// The remote control screen on a system without webrtcbin (the Recommends
// gstreamer1.0-plugins-bad left out): the page the user opened names the
// package to install, offers no troubleshooting about the player, and
// closes without a GLib critical; once the package is there, its Retry connects.
class TestScreenRemoteControlWithoutWebRtc : public QObject {
    Q_OBJECT

public:
    // Before anything starts GStreamer: its plug-ins from the folder above,
    // read into a registry of this run's own.
    static void initMain() {
        const QString plugins = pluginsWithoutWebRtc();
        qputenv("GST_PLUGIN_SYSTEM_PATH_1_0", plugins.toUtf8());
        qputenv("GST_PLUGIN_PATH_1_0", "");
        qputenv("GST_REGISTRY_1_0", QDir(plugins).filePath(QStringLiteral("registry.bin")).toUtf8());
    }

private slots:
    // The system's plug-ins are there, webrtcbin's among them, and left out here.
    void initTestCase() {
        const QDir plugins(pluginsWithoutWebRtc());
        QVERIFY2(plugins.exists(QStringLiteral("libgstcoreelements.so")), "no GStreamer plug-ins found on the system");
        QVERIFY(!plugins.exists(QStringLiteral("libgstwebrtc.so")));
    }
    void cleanupTestCase() { QDir(pluginsWithoutWebRtc()).removeRecursively(); }

    void theScreenNamesTheMissingPackage_data() { QmlScreenStage::addLanguageWindowSizes(); }
    void theScreenNamesTheMissingPackage() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        StandardErrorCapture standardError;
        {
            ConnectedShellStage s;
            FakeSettingsDevice settings;  // the player's product information, asked before a start
            s.useLanguage(language);
            QVERIFY(s.serveHandshake("SN-RC"));
            settings.install(s.player);
            QVERIFY(s.showAndConnect());
            QVERIFY(QCoro::waitFor(s.screen.app().deviceSession().ensureRealtimeSession(QStringLiteral("remote_control_start"))));
            QVERIFY(s.resizeTo(size));
            QVERIFY(s.waitFor("home-screen"));
            s.screen.app().appNavigator().push(s.item("home-screen"), QStringLiteral("RemoteControlScreen"),
                                               {{"chrome", int(AppRouteChrome::Immersive)}});
            QVERIFY(s.waitFor("remote-control-screen"));
            QVERIFY(s.waitFor("remote-error-text", 15000));
            QVERIFY(s.waitAtRest("remote-error-text"));
            const QString shown = s.item("remote-error-text")->property("text").toString();
            QVERIFY2(shown.contains(u"gstreamer1.0-plugins-bad"), qPrintable(shown));
            QCOMPARE(shown, s.screen.app().catalogue().message("appNotInstalled", {QStringLiteral("gstreamer1.0-plugins-bad")}));
            // No troubleshooting over it: its steps are all about the player.
            QVERIFY(QuickItems::waitAtRest(s.window));
            QVERIFY(!s.item("appConfirmationConfirm"));
            QVERIFY(!s.shot("remote_control_missing_package_" + suffix).isEmpty());
            // Its way back leaves the page.
            QVERIFY(s.click("remote-error-back"));
            QTRY_VERIFY_WITH_TIMEOUT(!s.item("remote-control-screen"), 10000);
        }
        const QString written = standardError.finish();
        QVERIFY2(!written.contains(u"CRITICAL"), qPrintable(written));
    }

    // The user installs the package the page named and presses its Retry: the
    // very first try asks the player for its screen, with no troubleshooting
    // about the player. Last: once loaded, webrtcbin stays for the rest of the run.
    void theFirstRetryAfterTheInstallAsksForTheScreen() {
        ConnectedShellStage s;
        FakeSettingsDevice settings;
        QVERIFY(s.serveHandshake("SN-RC"));
        settings.install(s.player);
        QVERIFY(s.showAndConnect());
        QVERIFY(QCoro::waitFor(s.screen.app().deviceSession().ensureRealtimeSession(QStringLiteral("remote_control_start"))));
        QVERIFY(s.waitFor("home-screen"));
        s.screen.app().appNavigator().push(s.item("home-screen"), QStringLiteral("RemoteControlScreen"),
                                           {{"chrome", int(AppRouteChrome::Immersive)}});
        QVERIFY(s.waitFor("remote-error-text", 15000));
        QVERIFY(s.item("remote-error-text")->property("text").toString().contains(u"gstreamer1.0-plugins-bad"));
        auto startsAsked = [&s] {
            int count = 0;
            for (const QString& frame : s.player.framesReceived()) count += frame.contains(u"\"start_webrtc\"");
            return count;
        };
        QCOMPARE(startsAsked(), 0);

        QVERIFY(QFile::link(systemPlugins().filePath(QStringLiteral("libgstwebrtc.so")),
                            QDir(pluginsWithoutWebRtc()).filePath(QStringLiteral("libgstwebrtc.so"))));
        QVERIFY(s.waitAtRest("remote-retry"));
        QVERIFY(s.click("remote-retry"));
        QTRY_VERIFY_WITH_TIMEOUT(startsAsked() > 0, 15000);
        QVERIFY(!s.item("appConfirmationConfirm"));
        QVERIFY(!s.item("remote-error-text") || !s.item("remote-error-text")->isVisible());
    }
};

QTEST_MAIN(TestScreenRemoteControlWithoutWebRtc)
#include "tst_screen_remote_control_without_webrtc.moc"
