/*
 * Checks how the Spotify page picks its button text, opens links and sizes its logo, with a fake
 * link opener in place of the system's. A test sets which schemes the fake handles, refuses or
 * delays, calls the launcher or the controller, then reads back the links opened or the messages
 * sent. The launcher points to the fake and the controller to the launcher, so a change to the
 * fake shows at the next check or press. Checks finish asynchronously, so tests wait with QTRY
 * macros before they rely on the button.
 */
#include "fake_url_scheme_launcher.h"
#include "presentation/screens/discover/dac_external_app_launcher.h"
#include "presentation/screens/discover/spotify_authorization_controller.h"
#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

// The Spotify page's button over a computer whose installed apps the test decides.
namespace {
struct SpotifyAuthStage {
    // Member order matters: links must exist before the launcher takes its address, and the
    // controller before the spy connects to it. Destruction runs the other way, so nothing
    // outlives what it points to.
    FakeUrlSchemeLauncher links;
    DacExternalAppLauncher launcher{&links};
    SpotifyAuthorizationController controller;
    QSignalSpy messages{&controller, &SpotifyAuthorizationController::messageRequested};
    SpotifyAuthStage() { controller.setLauncher(&launcher); }
    // Joins the first two arguments of the newest signal, text key and colour, as in
    // "spotifyNotInstalled #FF9800". The empty case comes first because last() needs a non-empty
    // list.
    QString lastMessage() const { return messages.isEmpty() ? QString() : messages.last().at(0).toString() + ' ' + messages.last().at(1).toString(); }
};
}  // namespace

class TestSpotifyAuthorizationController : public QObject {
    Q_OBJECT
private slots:
    // Each app is tried with its "scheme://" link, then the bare "scheme:";
    // the first that opens ends the try, none opening is a plain false.
    void theLauncherTriesBothFormsOfTheLink_data() {
        QTest::addColumn<QString>("app");
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QStringList>("opened");
        for (const QString app : {"tidal", "spotify"}) {
            const QString slashes = app + "://", bare = app + ":";
            QTest::newRow(qPrintable(app + ": the first form")) << app << QStringList() << true << QStringList{slashes};
            QTest::newRow(qPrintable(app + ": only the bare scheme")) << app << QStringList{slashes} << true << QStringList{bare};
            QTest::newRow(qPrintable(app + ": neither")) << app << QStringList{slashes, bare} << true << QStringList();
            QTest::newRow(qPrintable(app + ": not installed")) << app << QStringList() << false << QStringList();
        }
    }
    void theLauncherTriesBothFormsOfTheLink() {
        QFETCH(QString, app);
        QFETCH(QStringList, refused);
        QFETCH(bool, installed);
        QFETCH(QStringList, opened);
        FakeUrlSchemeLauncher links;
        if (installed) links.handledSchemes = {app};
        links.refused = QSet<QString>(refused.begin(), refused.end());
        DacExternalAppLauncher launcher(&links);
        QCOMPARE(app == u"tidal" ? launcher.openTidal() : launcher.openSpotify(), !opened.isEmpty());
        QCOMPARE(links.opened, opened);
        // The install check must agree with opening: an app that refuses both forms of its link
        // counts as not installed.
        if (app == u"spotify") QCOMPARE(QCoro::waitFor(launcher.isSpotifyInstalled()), !opened.isEmpty());
    }

    void beforeTheCheckTheButtonWaits() {
        SpotifyAuthStage s;
        s.links.handledSchemes = {"spotify"};
        // The held check leaves the button with its open-app text, yet a press must do nothing
        // until release() lets the check finish.
        s.links.holdChecks = true;
        s.controller.check();
        QCOMPARE(s.controller.buttonKey(), QString("spotifyOpenApp"));
        s.controller.pressButton();
        QVERIFY(s.links.opened.isEmpty());
        s.links.release();
        QTRY_VERIFY(s.controller.checked());
        s.controller.pressButton();
        QCOMPARE(s.links.opened, QStringList{"spotify://"});
    }

    void withoutTheAppTheButtonGetsIt() {
        SpotifyAuthStage s;
        s.controller.check();
        QTRY_VERIFY(s.controller.checked());
        // Both forms must be asked about before the app counts as missing; the button then leads
        // to the store link.
        QCOMPARE(s.links.checked, (QStringList{"spotify://", "spotify:"}));
        QCOMPARE(s.controller.buttonKey(), QString("spotifyGetFree"));
        s.controller.pressButton();
        QCOMPARE(s.links.opened, QStringList{DacExternalAppLauncher::kSpotifyStore.toString()});
        // Installed meanwhile: the next check (on return to the app) changes the label.
        s.links.handledSchemes = {"spotify"};
        s.controller.check();
        QTRY_COMPARE(s.controller.buttonKey(), QString("spotifyOpenApp"));
    }

    void failuresSayWhatFailed() {
        SpotifyAuthStage s;
        s.links.handledSchemes = {"spotify"};
        s.controller.check();
        QTRY_VERIFY(s.controller.checked());
        // The check said yes but nothing opens: an orange message and a new check.
        s.links.opens = false;
        // Clearing the schemes as well makes the new check, started by the failed press, find no
        // app and change the button.
        s.links.handledSchemes.clear();
        s.controller.pressButton();
        QCOMPARE(s.lastMessage(), QString("spotifyNotInstalled #FF9800"));
        QTRY_COMPARE(s.controller.buttonKey(), QString("spotifyGetFree"));
        s.controller.pressButton();
        QCOMPARE(s.lastMessage(), QString("spotifyOpenStoreFailed #FF9800"));
        s.controller.openDetails();
        QCOMPARE(s.lastMessage(), QString("spotifyOpenDetailsFailed #FF5722"));
    }

    void layoutFollowsTheWidth_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("logo");
        // The rows fit a scale of width / 402 held between 0.84 and 1, and a logo of width - 88
        // held between 232 and 270. At 330 the ratio is about 0.82, raised to 0.84, while the logo
        // is 330 - 88 = 242.
        QTest::newRow("narrow") << 300.0 << 0.84 << 232.0;
        QTest::newRow("logo floor") << 320.0 << 0.84 << 232.0;
        QTest::newRow("scale floor") << 330.0 << 0.84 << 242.0;
        QTest::newRow("logo cap") << 358.0 << 358.0 / 402.0 << 270.0;
        QTest::newRow("design width") << 402.0 << 1.0 << 270.0;
        QTest::newRow("wide") << 1180.0 << 1.0 << 270.0;
    }
    void layoutFollowsTheWidth() {
        QFETCH(double, width);
        QFETCH(double, scale);
        QCOMPARE(SpotifyAuthorizationController::scale(width), scale);
        QFETCH(double, logo);
        QCOMPARE(SpotifyAuthorizationController::logoWidth(width), logo);
    }
};

QTEST_GUILESS_MAIN(TestSpotifyAuthorizationController)
#include "tst_spotify_authorization_controller.moc"
