/*
 * Runs the app's shell window against a fake player on loopback and mutes, then unmutes, its
 * output through the volume pill. The app is first connected to the player by its address, then
 * the pill is opened by a press, and the mute button is pressed twice. Each press is checked at
 * both ends: the command in the fake player's log and the icon on screen.
 */
#include "data/services/session/device_session.h"
#include "fake_music_mute_player.h"
#include "fake_player.h"
#include "my_app.h"
#include "providers/device_audio_provider.h"
#include "qml_item_search.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The shell's volume pill over the real root, connected to a loopback player
// that can mute its output: the mute button is pressed as a user presses it
// and its command is looked for in the player's log.
namespace {
using QmlItemSearch::awaitTask;
using QuickItems::findVisible;

// The mute part is installed into the fake player and declared after it, so it is destroyed first.
struct MutingPlayer {
    FakePlayer fake;
    FakeMusicMutePlayer mute;

    bool start() {
        // A player that fails to start gets no routes, and the caller stops the test on the false
        // result.
        if (!fake.start()) return false;
        fake.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-M","deviceName":"Den"})"));
        fake.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
        fake.setRoute("GET", "/service/capabilities",
                      FakeReply::json(R"({"code":200,"sn":"SN-M","phoneIp":"127.0.0.1","features":{}})"));
        fake.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success"})"));
        mute.install(fake);
        return true;
    }
};
}  // namespace

class TestScreenHomeVolumeMute : public QObject {
    Q_OBJECT
private slots:
    void theMuteButtonMutesThePlayer_data() { QmlScreenStage::addWindowSizes(); }
    void theMuteButtonMutesThePlayer() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        MutingPlayer player;
        QVERIFY(player.start());
        // The player's address is loopback, so the stage is built with the option that lets
        // loopback count as LAN.
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        MyApp& app = stage.app();
        QQuickWindow* window = stage.show(QmlScreenStage::kShellWindow, size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        // Comparing with an optional that holds true rejects both a false result and an empty one.
        QCOMPARE(awaitTask(app.deviceSession().connectToDeviceByIp(player.fake.host())), std::optional<bool>(true));
        QQuickItem* content = window->contentItem();

        QTRY_VERIFY_WITH_TIMEOUT(findVisible(content, "home-volume-toggle"), 10'000);
        QQuickItem* pill = findVisible(content, "home-volume-pill");
        QObject* controller = pill->property("controller").value<QObject*>();
        // Closed, the button is out of use and nothing polls.
        QVERIFY(!controller->property("muteEnabled").toBool());
        // Emptied before the pill opens, so the status request counted below can't be one left
        // over from connecting.
        player.fake.clearLog();
        QVERIFY(QuickItems::pressWhereDrawn(window, "home-volume-toggle"));
        QTRY_COMPARE(pill->property("t").toDouble(), 1.0);
        // Opening reads the player's audio status at once.
        QTRY_VERIFY(player.fake.requestCount("/settings/audio/status") >= 1);
        QTRY_VERIFY(findVisible(content, "home-music-mute-button")->isEnabled());
        QCOMPARE(findVisible(content, "home-volume-label")->property("text").toString(), QString("-24dB"));
        QVERIFY(!findVisible(content, "home-music-muted-icon"));

        QVERIFY(QuickItems::pressWhereDrawn(window, "home-music-mute-button"));
        // The whole list is compared, and the log is not cleared before the second press, so a
        // repeated mute command that arrives late still breaks the {true, false} comparison
        // further down.
        QTRY_COMPARE(FakeMusicMutePlayer::muteCommands(player.fake), QList<bool>{true});
        // The body is matched byte for byte, so the order of the keys and the lack of spaces count
        // too.
        QCOMPARE(player.fake.requests("/settings/command").last().body,
                 QByteArray(R"({"type":"changeDevicesSettings","operate":"changeMusicMute","muted":true,"output":"rca"})"));
        QTRY_VERIFY(findVisible(content, "home-music-muted-icon"));
        // The button has to be enabled again before the next press, as a disabled one would ignore
        // it.
        QTRY_VERIFY(findVisible(content, "home-music-mute-button")->isEnabled());
        QVERIFY(!ScreenCapture::save(window, "home_volume_pill_muted_" + suffix).isEmpty());

        // And back.
        QVERIFY(QuickItems::pressWhereDrawn(window, "home-music-mute-button"));
        QTRY_COMPARE(FakeMusicMutePlayer::muteCommands(player.fake), (QList<bool>{true, false}));
        QTRY_VERIFY(findVisible(content, "home-music-volume-icon"));
        // Checked without waiting: by the time the unmuted icon is back, the change must no longer
        // be pending.
        QVERIFY(!app.deviceAudioProvider().musicMutePending());
    }
};

QTEST_MAIN(TestScreenHomeVolumeMute)
#include "tst_screen_home_volume_mute.moc"
