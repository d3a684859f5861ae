/*
 * Runs XdgUrlSchemeLauncher against a shell script named xdg-mime in a temporary directory put
 * first on PATH, so the answers do not depend on the desktop in use. The canOpen tests install the
 * script, await the coroutine's answer and compare the arguments logged in the calls file, which
 * is removed before each test. Opening goes through a UrlLauncherPlugin subclass that records
 * links instead of passing them on.
 */
#include "platform/url_launcher_plugin.h"
#include "platform/url_scheme_launcher.h"
#include <QCoroTask>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The desktop's URL-scheme handlers, asked through a stand-in `xdg-mime` on PATH.
namespace {
class RecordingOpener : public UrlLauncherPlugin {
public:
    QList<QUrl> opened;

protected:
    bool openExternally(const QUrl& url) override {
        opened << url;
        return true;
    }
};

template <class T>
T await(QCoro::Task<T> task) {
    std::optional<T> out;
    // Task and target are parameters because a coroutine keeps its parameters in its own frame,
    // while captures would stay in the lambda object. qWaitFor turns the event loop until the
    // value is set; after ten seconds the result is T{}, false for a bool.
    auto run = [](QCoro::Task<T> t, std::optional<T>& o) -> QCoro::Task<> { o = co_await std::move(t); };
    auto runner = run(std::move(task), out);
    (void)QTest::qWaitFor([&] { return out.has_value(); }, 10'000);
    return out.value_or(T{});
}
}  // namespace

class TestUrlSchemeLauncher : public QObject {
    Q_OBJECT
    QTemporaryDir m_bin;
    QByteArray m_path;

    // xdg-mime answers `handler` for spotify links and nothing for others; it logs its arguments.
    void installXdgMime(const QByteArray& handler) {
        QFile script(m_bin.filePath("xdg-mime"));
        QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // `$3` is the last word of `query default x-scheme-handler/spotify`. The closing `exit 0`
        // hides the failed comparison's status, so an unknown scheme shows as empty output alone.
        script.write("#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/calls\"\n"
                     "[ \"$3\" = \"x-scheme-handler/spotify\" ] && echo '" + handler + "'\nexit 0\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList calls() {
        QFile f(m_bin.filePath("calls"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_bin.isValid());
        m_path = qgetenv("PATH");
        // The old PATH stays behind the new directory because the script itself calls dirname.
        qputenv("PATH", m_bin.path().toUtf8() + ':' + m_path);
    }
    void cleanupTestCase() { qputenv("PATH", m_path); }
    void init() { QFile::remove(m_bin.filePath("calls")); }

    void asksTheDesktopForTheSchemesHandler() {
        installXdgMime("spotify-client.desktop");
        XdgUrlSchemeLauncher launcher(nullptr);
        QVERIFY(await(launcher.canOpen(QUrl("spotify://"))));
        QVERIFY(!await(launcher.canOpen(QUrl("tidal://"))));
        QCOMPARE(calls(), (QStringList{"query default x-scheme-handler/spotify", "query default x-scheme-handler/tidal"}));
        // The same launcher must now say no: an answer remembered from the first spotify query
        // would fail here, and so would taking the blank line echoed for an empty name as a
        // handler.
        installXdgMime("");
        QVERIFY(!await(launcher.canOpen(QUrl("spotify:"))));
    }

    void oddSchemesNeverReachTheCommandLine() {
        installXdgMime("spotify-client.desktop");
        XdgUrlSchemeLauncher launcher(nullptr);
        QVERIFY(!await(launcher.canOpen(QUrl("x;y:z"))));
        QVERIFY(!await(launcher.canOpen(QUrl())));
        QVERIFY(calls().isEmpty());
    }

    void opensOnlyTheLinksOwnScheme() {
        RecordingOpener opener;
        XdgUrlSchemeLauncher launcher(&opener);
        QVERIFY(launcher.open(QUrl("spotify://")));
        QVERIFY(launcher.open(QUrl("https://www.spotify.com/connect/")));
        QCOMPARE(opener.opened, (QList<QUrl>{QUrl("spotify://"), QUrl("https://www.spotify.com/connect/")}));
        XdgUrlSchemeLauncher nothing(nullptr);
        QVERIFY(!nothing.open(QUrl("spotify://")));
    }
};

QTEST_GUILESS_MAIN(TestUrlSchemeLauncher)
#include "tst_url_scheme_launcher.moc"
