/*
 * Checks WebViewPlugin in a live QML window, and its sandbox, navigation and logging rules as
 * plain function calls. The view tests load a small scene, wait until the window is exposed, pass
 * one of its items to createView as host and poll the view's properties by name until the page has
 * loaded or answered. The table-driven tests need no view, since the root flag, the URL and the
 * frame kind are arguments. The test of late engine loading must run before any other that makes a
 * view, as all share one process.
 */
#include "loopback_web_pages.h"
#include "platform/web_view_plugin.h"
#include "web_engine_test_main.h"
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Looks for the library among the files mapped into this process, which shows a load however it
// came about. It relies on Linux's /proc; where the file cannot be opened the answer is false.
bool webEngineLoaded() {
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}
}  // namespace

class TestWebViewPlugin : public QObject {
    Q_OBJECT
private slots:
    // The engine is loaded by the first view, not before, and shows the page.
    void firstViewLoadsTheEngineAndThePage() {
        WebViewPlugin plugin;
        QVERIFY2(plugin.isAvailable(), "the QtWebEngine QML module is not installed");
        QQmlApplicationEngine engine;
        engine.loadData("import QtQuick\nWindow { width: 480; height: 320; visible: true; Item { objectName: \"host\"; anchors.fill: parent } }");
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* host = window->findChild<QQuickItem*>("host");
        QVERIFY(host);
        // Window and QML engine are already running, so this shows that neither brings WebEngine
        // in. QtTest runs slots in declaration order; a view made in an earlier slot would have
        // mapped the library already.
        QVERIFY(!webEngineLoaded());

        QTemporaryDir dir;
        QFile page(dir.filePath("page.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><head><title>Pairing help</title></head><body>Hello</body></html>");
        page.close();
        // Qt 6.4's module complains of its own types at its first import: none of it reaches the log.
        QTest::failOnWarning(QRegularExpression("is neither a QObject"));
        QQuickItem* view = plugin.createView(host, QUrl::fromLocalFile(page.fileName()));
        QVERIFY(view);
        QVERIFY(webEngineLoaded());
        QCOMPARE(view->parentItem(), host);
        QCOMPARE(view->size(), host->size());
        // Title and progress are waited for separately, because the title can be known before the
        // load ends.
        QTRY_COMPARE_WITH_TIMEOUT(view->property("title").toString(), QStringLiteral("Pairing help"), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(view->property("loadProgress").toInt(), 100, 60000);
    }

    // As root the engine starts without its sandbox, which would refuse it;
    // a user's own choice stands, and no one else's sandbox is touched.
    void sandboxOffOnlyForRoot_data() {
        QTest::addColumn<bool>("root");
        QTest::addColumn<QByteArray>("preset");  // empty: not set
        QTest::addColumn<bool>("turnedOff");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("root") << true << QByteArray() << true << QByteArray("1");
        // A variable already set is left as it is, even for root: the call returns false and \"0\"
        // stays.
        QTest::newRow("root, the user's choice") << true << QByteArray("0") << false << QByteArray("0");
        QTest::newRow("a user") << false << QByteArray() << false << QByteArray();
    }
    void sandboxOffOnlyForRoot() {
        QFETCH(bool, root);
        QFETCH(QByteArray, preset);
        QFETCH(bool, turnedOff);
        QFETCH(QByteArray, after);
        const QByteArray kept = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
        if (preset.isEmpty()) qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        else qputenv("QTWEBENGINE_DISABLE_SANDBOX", preset);
        // The expected warning must be announced before the call that logs it, and the test fails
        // if it does not come.
        if (turnedOff)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[WebViewPlugin\\] running as root: .*sandbox"));
        QCOMPARE(WebViewPlugin::turnSandboxOffForRoot(root), turnedOff);
        // qgetenv gives an empty array for an unset and for an empty variable alike, so being set
        // is checked on its own.
        QCOMPARE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"), !after.isEmpty());
        QCOMPARE(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), after);
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", kept);
    }

    // An outside page goes only to the web or a blank page; everything else stays where it is.
    void guardLetsPagesOnlyToTheWeb_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("mainFrame");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://act.example.com/a?x=1" << true << true;
        QTest::newRow("http in capitals") << "HTTP://act.example.com/" << true << true;
        QTest::newRow("blank") << "about:blank" << true << true;
        // The same address is refused as the main page and allowed in a frame, so the verdict
        // needs both arguments; data: is refused in either.
        QTest::newRow("srcdoc as the page") << "about:srcdoc" << true << false;
        QTest::newRow("srcdoc in a frame") << "about:srcdoc" << false << true;
        QTest::newRow("another about page") << "about:settings" << true << false;
        QTest::newRow("data") << "data:text/html,<title>x</title>" << true << false;
        QTest::newRow("data in a frame") << "data:text/html,x" << false << false;
        // The https origin inside a blob address does not count, only the blob scheme.
        QTest::newRow("blob") << "blob:https://act.example.com/5d1f" << true << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << true << false;
        QTest::newRow("file") << "file:///etc/hostname" << true << false;
        QTest::newRow("another app") << "musicapp://start?id=1" << true << false;
        QTest::newRow("mail") << "mailto:a@example.com" << true << false;
        QTest::newRow("web without a host") << "http:///path" << true << false;
        QTest::newRow("not an address") << "http://[::1" << true << false;
    }
    void guardLetsPagesOnlyToTheWeb() {
        QFETCH(QString, url);
        QFETCH(bool, mainFrame);
        QFETCH(bool, allowed);
        QCOMPARE(WebNavigationGuard::allows(QUrl(url), mainFrame), allowed);
    }

    void loggedAddressesKeepNoSecrets_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("logged");
        // User name, password, query and fragment are dropped; scheme, host, port and path stay.
        QTest::newRow("web") << "https://u:pw@act.example.com:8443/a/b?token=s3cret#state" << "https://act.example.com:8443/a/b";
        QTest::newRow("query only") << "http://h.example.com/x?sid=1" << "http://h.example.com/x";
        // In such addresses the content may follow the scheme directly, so only the scheme is
        // kept. In the next row `login` goes too, though it parses as a host.
        QTest::newRow("data") << "data:text/html,<p>secret</p>" << "data:";
        QTest::newRow("another app") << "musicapp://login?code=123" << "musicapp:";
        QTest::newRow("blank") << "about:blank" << "about:blank";
        QTest::newRow("nothing") << "" << "(no address)";
    }
    void loggedAddressesKeepNoSecrets() {
        QFETCH(QString, url);
        QFETCH(QString, logged);
        QCOMPARE(WebNavigationGuard::loggable(QUrl(url)), logged);
    }

    // An outside page gets a profile of its own, kept in memory only, and no permission it asks for.
    void outsideViewKeepsNothingAndGrantsNothing() {
        WebViewPlugin plugin;
        QVERIFY2(plugin.isAvailable(), "the QtWebEngine QML module is not installed");
        LoopbackWebPages pages;
        QVERIFY(pages.start());
        // The page reports the outcome through its title. A request left unanswered would keep the
        // title at `asking` and run into the timeout below, so the test tells a denial from
        // silence.
        pages.setPage("ask.html", "<html><head><title>asking</title></head><body><script>"
                                  "Notification.requestPermission().then(p => { document.title = 'notifications ' + p; });"
                                  "</script></body></html>");
        QQmlApplicationEngine engine;
        engine.loadData("import QtQuick\nWindow { width: 480; height: 320; visible: true\n"
                        "Item { objectName: \"one\"; width: 240; height: 320 }\n"
                        "Item { objectName: \"two\"; x: 240; width: 240; height: 320 } }");
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QQuickItem* view = plugin.createView(window->findChild<QQuickItem*>("one"), pages.url("ask.html"), WebViewPlugin::Kind::Outside);
        QVERIFY(view);
        QTRY_COMPARE_WITH_TIMEOUT(view->property("title").toString(), QStringLiteral("notifications denied"), 60000);
        auto* profile = view->property("profile").value<QObject*>();
        QVERIFY(profile);
        QVERIFY(profile->property("offTheRecord").toBool());
        QCOMPARE(profile->property("persistentCookiesPolicy").toInt(), 0);  // no persistent cookies

        // The first view is still alive here, so its profile's address cannot have been reused and
        // two different pointers mean two profiles.
        QQuickItem* other = plugin.createView(window->findChild<QQuickItem*>("two"), QUrl("about:blank"), WebViewPlugin::Kind::Outside);
        QVERIFY(other);
        auto* otherProfile = other->property("profile").value<QObject*>();
        QVERIFY(otherProfile && otherProfile != profile);
        QVERIFY(otherProfile->property("offTheRecord").toBool());
        delete other;
        delete view;
    }

    void noViewOutsideAQmlScene() {
        WebViewPlugin plugin;
        // An item built in C++ belongs to no QML engine and no window; createView must return null
        // for it, as for a null host.
        QQuickItem orphan;
        QCOMPARE(plugin.createView(&orphan, QUrl("about:blank")), nullptr);
        QCOMPARE(plugin.createView(nullptr, QUrl("about:blank")), nullptr);
    }
};

WEB_ENGINE_TEST_MAIN(TestWebViewPlugin)
#include "tst_web_view_plugin.moc"

