/*
 * Runs the version service against an HTTP server on the loopback address, and checks its static
 * helpers and the update decision from tables. initTestCase() starts the server and stores its
 * port, so url() gives a usable address just after that has passed. The manifests come from one
 * accepted object, and the last piece of a /manifest/ path picks the field to drop, so a refused
 * manifest differs from the good one in one place. QCoro::waitFor spins the event loop, which lets
 * client and server share the test's thread.
 */
#include "platform/package_info_plugin.h"
#include "platform/preferences_plugin.h"
#include "providers/update_download_provider.h"
#include "data/services/support/version_service.h"
#include <QCoroTask>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

namespace {

// Stands for an installed 1.3.0, build 4, unless a case sets the fields before it builds the
// service.
class FixedPackageInfo : public PackageInfoPlugin {
public:
    QString version_ = "1.3.0";
    QString build_ = "4";
    QString version() const override { return version_; }
    QString buildNumber() const override { return build_; }
};

// A manifest the strict reader accepts; cases drop or change one field.
QJsonObject fullVersionData() {
    // The macos entry carries no size and is still accepted, while an android entry without one is
    // refused.
    return {{"version", "1.4.0"},
            {"buildNumber", 7},
            {"forceUpdate", true},
            {"android", QJsonObject{{"url", "https://www.vessany.com/a.apk"}, {"size", 1024}}},
            {"macos", QJsonObject{{"url", "https://www.vessany.com/a.dmg"}}},
            {"notes", QJsonArray{"修复"}}};
}

QJsonObject manifestFor(const QString& variant) {
    QJsonObject data = fullVersionData();
    // An unknown variant, the empty one included, falls through and gets the full manifest.
    // insert() replaces the whole android object, so the url has to be given again.
    if (variant == u"no-notes") data.remove("notes");
    else if (variant == u"no-force") data.remove("forceUpdate");
    else if (variant == u"android-no-size") data.insert("android", QJsonObject{{"url", "https://www.vessany.com/a.apk"}});
    return {{"code", 200}, {"data", data}};
}

}  // namespace

class TestVersionService : public QObject {
    Q_OBJECT
    QHttpServer m_server;
    quint16 m_port = 0;
    QNetworkAccessManager m_network;

    // The path must start with a slash, since it follows the port directly.
    QUrl url(const QString& path) const { return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path)); }

    template <class T>
    static QString errorOf(QCoro::Task<T>&& task) {
        // An empty string means success, so a fetch that succeeds against expectation fails the
        // prefix check in reportsFetchFailures().
        const auto result = QCoro::waitFor(std::move(task));
        return result.ok() ? QString() : result.message();
    }

private slots:
    void initTestCase() {
        m_server.route("/qudong/device_update_app.json", [] {
            return QHttpServerResponse(manifestFor(QString()));
        });
        m_server.route("/manifest/<arg>", [](const QString& variant) { return QHttpServerResponse(manifestFor(variant)); });
        m_server.route("/text", [] { return QHttpServerResponse("text/plain", "not json"); });
        // Port 0 lets the system pick a free port. listen() returns 0 on failure, and a failed
        // check here keeps Qt Test from running the other cases.
        m_port = m_server.listen(QHostAddress::LocalHost, 0);
        QVERIFY(m_port != 0);
    }

    void compareVersion_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        // As a number 10 is above 9, though as text it would sort below.
        QTest::newRow("numbers not text") << "1.10.0" << "1.9.9" << 1;
        QTest::newRow("padding") << "1.2" << "1.2.0" << 0;
        QTest::newRow("fourth part ignored") << "1.2.3.9" << "1.2.3.1" << 0;
        // One unreadable part makes the whole comparison 0: by the first parts alone, 1 against 0,
        // the answer would be 1.
        QTest::newRow("letter") << "1.2a.0" << "0.1" << 0;
        QTest::newRow("empty piece") << "1..2" << "0.1" << 0;
        QTest::newRow("older") << "1.0.5" << "1.0.6" << -1;
    }
    void compareVersion() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(VersionService::compareVersion(a, b), order);
    }

    void needsUpdate_data() {
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QString>("installedBuild");
        QTest::addColumn<bool>("needed");
        const QJsonObject mac{{"version", "1.3.0"}, {"buildNumber", 5}};
        // The macos entry outranks the top level: its 1.3.0 equals the installed version, so build
        // 5 against 4 decides.
        QTest::newRow("newer build") << QJsonObject{{"version", "9.0.0"}, {"buildNumber", 1}, {"macos", mac}} << "4" << true;
        // The 9.0.0 at the top level would ask for an update, but the macos build 5 equals the
        // installed 5.
        QTest::newRow("same build") << QJsonObject{{"version", "9.0.0"}, {"buildNumber", 1}, {"macos", mac}} << "5" << false;
        // A field missing from the macos entry is taken from the top level on its own: here
        // version 1.3.1 beats 1.3.0, and in the next row build 7 beats 4.
        QTest::newRow("mac entry without version")
            << QJsonObject{{"version", "1.3.1"}, {"buildNumber", 1}, {"macos", QJsonObject{{"buildNumber", 1}}}} << "4" << true;
        QTest::newRow("mac entry without build")
            << QJsonObject{{"version", "1.3.0"}, {"buildNumber", 7}, {"macos", QJsonObject{{"url", "https://x"}}}} << "4" << true;
        QTest::newRow("no mac entry") << QJsonObject{{"version", "1.3.0"}, {"buildNumber", 4}} << "4" << false;
        // A lower version settles the answer, so build 99 is not weighed against 4.
        QTest::newRow("older version, higher build") << QJsonObject{{"version", "1.2.9"}, {"buildNumber", 99}} << "4" << false;
        // An installed build that is no number blocks the update, even though 2.0.0 is above
        // 1.3.0.
        QTest::newRow("installed build not numeric") << QJsonObject{{"version", "2.0.0"}, {"buildNumber", 1}} << "4a" << false;
        QTest::newRow("installed build empty") << QJsonObject{{"version", "2.0.0"}, {"buildNumber", 1}} << "" << false;
    }
    void needsUpdate() {
        QFETCH(QJsonObject, data);
        QFETCH(QString, installedBuild);
        QFETCH(bool, needed);
        FixedPackageInfo info;
        info.build_ = installedBuild;
        VersionService service(m_network, url("/qudong/device_update_app.json"), &info);
        QCOMPARE(QCoro::waitFor(service.needsUpdate(data)), needed);
    }

    void fetchesManifest() {
        FixedPackageInfo info;
        VersionService service(m_network, url("/qudong/device_update_app.json"), &info);
        const auto manifest = *QCoro::waitFor(service.checkForUpdate());
        QCOMPARE(manifest.code, 200);
        // Ends the test here if there is no data, before the lines below dereference it.
        QVERIFY(manifest.data);
        QCOMPARE(manifest.data->version, QString("1.4.0"));
        QCOMPARE(manifest.data->android->size, 1024);
        QVERIFY(QCoro::waitFor(service.needsForceUpdate(*manifest.data)));
        QVERIFY(QCoro::waitFor(service.needsUpdate(*manifest.data)));  // 1.4.0 over the installed 1.3.0
    }

    void reportsFetchFailures_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("prefix");
        // No route matches this path, so the server answers 404. The rows below get a normal
        // answer and fail later, when its body is read.
        QTest::newRow("http error") << "/missing" << "网络请求失败: ";
        QTest::newRow("not json") << "/text" << "解析数据失败: ";
        QTest::newRow("no notes") << "/manifest/no-notes" << "解析数据失败: ";
        QTest::newRow("no forceUpdate") << "/manifest/no-force" << "解析数据失败: ";
        QTest::newRow("android entry without size") << "/manifest/android-no-size" << "解析数据失败: ";
    }
    void reportsFetchFailures() {
        QFETCH(QString, path);
        QFETCH(QString, prefix);
        VersionService service(m_network, url(path));
        const QString error = errorOf(service.checkForUpdate());
        // Just the fixed start of the message is compared; the whole message is printed when it
        // differs.
        QVERIFY2(error.startsWith(prefix), qPrintable(error));
    }

    void opensOnlyHttpsDownloadPages() {
        QVERIFY(VersionService::isOpenableDownloadUrl(QUrl("https://www.vessany.com/app.dmg")));
        QVERIFY(!VersionService::isOpenableDownloadUrl(QUrl("http://www.vessany.com/app.dmg")));
        QVERIFY(!VersionService::isOpenableDownloadUrl(QUrl("file:///tmp/app.dmg")));
    }

    void downloadProviderInitialisesOnce() {
        PreferencesPlugin preferences;
        UpdateDownloadProvider provider(preferences);
        QSignalSpy changed(&provider, &UpdateDownloadProvider::changed);
        // Called before initialize(), this sets the provider up by itself, which is why
        // initialized() must hold right after it.
        QVERIFY(!QCoro::waitFor(provider.discardTrackedDownloadIfOutdated()));
        QVERIFY(provider.initialized());
        QCoro::waitFor(provider.initialize());
        QCoro::waitFor(provider.refreshStatus());
        // One signal for all three calls: setting up again and refreshing an unchanged state must
        // not notify listeners a second time.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(provider.downloadState(), UpdateDownloadProvider::UpdateDownloadState::idle);
        QCOMPARE(UpdateDownloadProvider::stateText(provider.downloadState()), QString("UpdateDownloadState.idle"));
    }
};

QTEST_GUILESS_MAIN(TestVersionService)
#include "tst_version_service.moc"
