/*
 * Runs the app's shell window against a loopback fake player and checks the signal chain drawn for
 * two kinds of audio processing, each at its own window size. Each data row's JSON goes through
 * snapshot() into the now-playing reply, which the app reads over HTTP after connecting by IP. The
 * test then opens now playing, clicks the badge, compares three texts and follows the settings
 * button. Order matters: the routes are set before connecting, and the processing must have
 * reached the music provider before the page opens.
 */
#include "data/services/session/device_session.h"
#include "fake_player.h"
#include "my_app.h"
#include "presentation/navigation/player_navigator.h"
#include "providers/music_provider.h"
#include "qml_screen_stage.h"
#include "screen_capture.h"
#include "screen_probe.h"
#include <QCoroTask>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The upsampling badge of the real now-playing page opens the information
// sheet with what the player reports it does to the track.
using namespace ScreenProbe;

namespace {
// The argument is spliced in unquoted and unchecked, so it must be one complete JSON value; an
// empty array would leave the key without a value and break the whole reply.
QByteArray snapshot(const QByteArray& processing) {
    return R"({"code":1,"serviceInstanceId":"svc","snapshotRevision":3,"controlContextId":"ctx-7",)"
           R"("source":{"packageName":"com.vessany.vsnplayer","kind":"local"},"active":true,)"
           R"("capabilities":{"canPlay":true,"canPause":true,"canNext":true,"canPrevious":true,"canSeek":true,)"
           R"("canChangePlayMode":true,"canBrowseQueue":true,"supportedPlayModes":[0,1,2]},)"
           R"("track":{"title":"Blue in Green","artist":"Miles Davis","path":"/music/kind_of_blue/03.flac"},)"
           R"("audioProcessing":)" + processing + R"(,)"
           R"("playback":{"isPlaying":true,"positionMs":60000,"durationMs":200000}})";
}

}  // namespace

class TestScreenPcmUpsamplingInfo : public QObject {
    Q_OBJECT
private slots:
    void explainsTheProcessing_data() {
        QTest::addColumn<QByteArray>("processing");
        // Source rate, conversion, output rate: the order in which the test gathers the texts.
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QSize>("size");
        QTest::newRow("8x upsampling, 1180x820")
            << QByteArray(R"({"type":"pcm_upsampling","sourceSampleRateHz":48000,"outputSampleRateHz":384000,"factor":8})")
            << QStringList{"48 kHz", "8× SRC", "384 kHz"} << QSize(1180, 820);
        // 6,144,000 / 48,000 = 128 gives DSD128. Dividing by this row's 44,100 Hz source would
        // give about 139.3, so the label cannot rest on the source rate.
        QTest::newRow("to DSD, 420x860") << QByteArray(R"({"type":"pcm_to_dsd","sourceSampleRateHz":44100,"dsdBitRateHz":6144000,"dsdTransport":"dop"})")
                                         << QStringList{"44.1 kHz", "1-bit SDM", "DSD128"} << QSize(420, 860);
    }
    void explainsTheProcessing() {
        QFETCH(QByteArray, processing);
        QFETCH(QStringList, expected);
        QFETCH(QSize, size);
        // Declared before the stage, so it is destroyed after it and outlives the app that talks
        // to it.
        FakePlayer player;
        QVERIFY(player.start());
        player.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-U","deviceName":"Den"})"));
        player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
        player.setRoute("GET", "/service/capabilities",
                        FakeReply::json(R"({"code":200,"sn":"SN-U","phoneIp":"127.0.0.1","features":{"httpNowPlayingV2":true}})"));
        player.setRoute("GET", "/music/now_playing/v2", FakeReply::json(snapshot(processing)));
        // Left unanswered: a read that the root's teardown would wake into freed clients.
        player.setRoute("GET", "/music/play_mode", FakeReply::hang());
        player.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success"})"));
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        MyApp& app = stage.app();
        QQuickWindow* window = stage.show(QmlScreenStage::kShellWindow, size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QCOMPARE(awaitTask(app.deviceSession().connectToDeviceByIp(player.host())), std::optional<bool>(true));
        QTRY_VERIFY_WITH_TIMEOUT(app.musicProvider().state().contract.audioProcessing.has_value(), 10'000);
        QQuickItem* content = window->contentItem();
        app.playerNavigator().openNowPlaying(findVisible(content, "shell"));
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(content, "player-upsampling-badge"), 15'000);
        QQuickItem* page = findVisible(content, "music-screen");
        // The page must have reached the top of the window first: the click point is computed
        // once, and a page still moving would leave it behind.
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(page->mapToScene(QPointF(0, 0)).y()) < 0.5, 15'000);
        QQuickItem* badge = findVisible(content, "player-upsampling-badge");
        QTest::mouseClick(window, Qt::LeftButton, {}, badge->mapToScene(QPointF(badge->width() / 2, badge->height() / 2)).toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(content, "pcm-upsampling-signal-chain"), 5000);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments. The texts are read again on each retry.
        QTRY_COMPARE((QStringList{textOf(content, "pcm-upsampling-source-rate"), textOf(content, "pcm-upsampling-conversion"),
                                  textOf(content, "pcm-upsampling-output-rate")}),
                     expected);
        // The size in the name keeps the two rows' images apart, as in
        // pcm_upsampling_info_420x860.
        QVERIFY(!ScreenCapture::save(window, QStringLiteral("pcm_upsampling_info_%1x%2").arg(size.width()).arg(size.height()), 600)
                     .isEmpty());
        // The settings button closes the sheet and opens the player's upsampling settings.
        QQuickItem* settings = findVisible(content, "pcm-upsampling-go-to-settings");
        QTest::mouseClick(window, Qt::LeftButton, {},
                          settings->mapToScene(QPointF(settings->width() / 2, settings->height() / 2)).toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(!findVisible(content, "pcm-upsampling-signal-chain"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(content, "pcmUpsamplingSettingsScreen"), 5000);
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestScreenPcmUpsamplingInfo)
#include "tst_screen_pcm_upsampling_info.moc"
