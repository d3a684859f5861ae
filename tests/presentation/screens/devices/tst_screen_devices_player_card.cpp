#include "connected_shell_stage.h"
#include "fake_clock.h"
#include "my_app.h"
#include "providers/music_provider.h"
#include "providers/now_playing_visual_provider.h"
#include "providers/theme_provider.h"
#include "presentation/widgets/app_clock.h"
#include "presentation/widgets/horizontal_volume_control_model.h"
#include "providers/toast_utils.h"
#include "providers/volume_slider_settings_provider.h"
#include "quick_items.h"
#include "volume_slider_probes.h"
#include <QQuickItem>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <optional>

// The Devices tab's card of the connected player over the real root and a
// loopback player: its volume slider dragged as a user drags it (gradual or
// direct, refused on a locked output), the volume read again when the
// player's settings page closes, and the list pulled to refresh.
namespace {
const QByteArray kCardRcaStatus = R"({"code":200,"data":{"currentVolume":"40","maxVolumeLimit":"-10","currentAudioOutput":"rca"}})";

QPoint cardPointAt(QQuickItem* slider, double fraction) {
    return slider->mapToScene(QPointF(slider->width() * fraction, slider->height() / 2)).toPoint();
}
}  // namespace

class TestScreenDevicesPlayerCard : public QObject {
    Q_OBJECT

    // The Devices tab with the connected player's card showing the volume read from `status`.
    static QQuickItem* openCard(ConnectedShellStage& s, const QByteArray& status, Clock* tabClock = nullptr) {
        if (!s.serveHandshake("SN-CARD")) return nullptr;
        s.player.setRoute("GET", "/settings/audio/status", FakeReply::json(status));
        s.player.setRoute("POST", "/settings/command", FakeReply::json(R"({"code":200,"data":true})"));
        if (!s.showAndConnect()) return nullptr;
        std::optional<AppClock> served;  // the Devices tab on `tabClock` when given
        if (tabClock) served.emplace(*tabClock);
        if (!s.waitClick("bottom-chrome-tab-2")) return nullptr;
        if (!QTest::qWaitFor([&] { return s.item("deviceVolumeSlider") != nullptr; }, 15'000)) return nullptr;
        return s.item("deviceCard0");
    }

private slots:
    // While a song plays, the card takes its artwork's colours (the grey of a song whose
    // artwork has not come yet counts); the volume fills from where the language reads.
    void theCardTakesTheArtworksColours_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void theCardTakesTheArtworksColours() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        ConnectedShellStage s;
        s.useLanguage(language);
        QQuickItem* card = openCard(s, kCardRcaStatus);
        QVERIFY2(card, qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        MyApp& app = s.screen.app();
        const QColor themed = app.themeProvider().surfaceAltColor();
        QCOMPARE(card->property("color").value<QColor>(), themed);
        MusicModel track;
        track.title = "Blue in Green";
        track.artist = "Miles Davis";
        track.path = "/music/kind_of_blue/03.flac";
        app.musicProvider().setCurrentPlayingMusic(track);
        QTRY_VERIFY(app.nowPlayingVisual().hasTrack() && app.nowPlayingVisual().cardBackgroundColor());
        const QColor artwork = *app.nowPlayingVisual().cardBackgroundColor();
        QVERIFY(artwork != themed);
        QTRY_COMPARE(card->property("color").value<QColor>(), artwork);
        QCOMPARE(QuickItems::findVisible(card, "connectedDeviceName")->property("color").value<QColor>(),
                 *app.nowPlayingVisual().primaryContentColor());

        QQuickItem* slider = QuickItems::findVisible(card, "deviceVolumeSlider");
        QQuickItem* fill = QuickItems::findVisible(slider, "horizontal_volume_control_active_track");
        QVERIFY(fill);
        const double fillCentre = fill->mapToScene(QPointF(fill->width() / 2, 0)).x();
        const double sliderCentre = slider->mapToScene(QPointF(slider->width() / 2, 0)).x();
        QCOMPARE(fillCentre > sliderCentre, language == u"ar");
        QVERIFY(s.waitAtRest("deviceVolumeSlider"));
        QVERIFY(!s.shot("devices_player_card_playing_" + suffix).isEmpty());
    }

    void aDragUpOnTheCardClimbsOnlyWhenGradual_data() {
        QTest::addColumn<bool>("gradual");
        QTest::newRow("gradual") << true;
        QTest::newRow("direct") << false;
    }
    void aDragUpOnTheCardClimbsOnlyWhenGradual() {
        QFETCH(bool, gradual);
        FakeClock fakeClock;
        ConnectedShellStage s;
        s.screen.app().volumeSliderSettings().setEnableGradualVolumeSliding(gradual);
        QQuickItem* card = openCard(s, kCardRcaStatus, &fakeClock);
        QVERIFY2(card, qPrintable(s.screen.errorString()));
        QQuickItem* label = QuickItems::findVisible(card, "deviceVolumeLabel");
        QTRY_COMPARE_WITH_TIMEOUT(label->property("text").toString(), QString("-24 db"), 5000);
        QQuickItem* slider = QuickItems::findVisible(card, "deviceVolumeSlider");
        auto* model = qvariant_cast<HorizontalVolumeControlModel*>(slider->property("model"));
        QVERIFY(model);
        // The user's limit caps the slider; the track still runs to full scale.
        QCOMPARE(model->maxValue(), -10.0);
        QCOMPARE(model->scaleMaxValue(), 0.0);
        QVERIFY(QuickItems::waitForFrame(s.window));
        s.player.clearLog();

        const QPoint from = VolumeSliderProbes::pointOf(slider, model, -24);
        const QPoint to = cardPointAt(slider, 0.95);
        QTest::mousePress(s.window, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 4; ++i) QTest::mouseMove(s.window, from + (to - from) * i / 4);
        if (gradual) QVERIFY(VolumeSliderProbes::climbUntil(s.window, fakeClock, model, -20));
        QTest::mouseRelease(s.window, Qt::LeftButton, {}, to);
        QTRY_VERIFY(!model->pressed());
        if (gradual) {
            const int reached = int(std::trunc(model->displayVolume() + 64)) - 64;
            QVERIFY2(reached < -15, qPrintable(QString::number(reached)));
            QTRY_COMPARE_WITH_TIMEOUT(VolumeSliderProbes::lastSentVolume(s.player), reached, 5000);
            QVERIFY2(VolumeSliderProbes::sentVolumes(s.player).size() >= 2, "the climb came in one command");
        } else {
            // At once, and no further than the limit.
            QTRY_COMPARE_WITH_TIMEOUT(VolumeSliderProbes::lastSentVolume(s.player), -10, 5000);
            const QList<int> sent = VolumeSliderProbes::sentVolumes(s.player);
            QVERIFY(*std::max_element(sent.begin(), sent.end()) <= -10);
            QTRY_COMPARE(label->property("text").toString(), QString("-10 db"));
        }
        QVERIFY(!s.shot(gradual ? "devices_player_card_volume_gradual" : "devices_player_card_volume_direct").isEmpty());
    }

    void aLockedOutputRefusesOnTheCard() {
        ConnectedShellStage s;
        QQuickItem* card = openCard(s, R"({"code":200,"data":{"currentVolume":"40","maxVolumeLimit":"0",)"
                                       R"("currentAudioOutput":"rca","volumeLockReason":2}})");
        QVERIFY2(card, qPrintable(s.screen.errorString()));
        QQuickItem* label = QuickItems::findVisible(card, "deviceVolumeLabel");
        QTRY_COMPARE_WITH_TIMEOUT(label->property("text").toString(), QString("-24 db"), 5000);
        QQuickItem* slider = QuickItems::findVisible(card, "deviceVolumeSlider");
        auto* model = qvariant_cast<HorizontalVolumeControlModel*>(slider->property("model"));
        QVERIFY(model && QuickItems::waitForFrame(s.window));
        s.player.clearLog();
        const QString reason = "The current DSD output mode does not support volume control on this device; "
                               "please adjust the volume on the downstream device";
        QTest::mousePress(s.window, Qt::LeftButton, {}, VolumeSliderProbes::pointOf(slider, model, -24));
        QTest::mouseMove(s.window, cardPointAt(slider, 0.7));
        QTest::mouseRelease(s.window, Qt::LeftButton, {}, cardPointAt(slider, 0.7));
        QTRY_VERIFY_WITH_TIMEOUT(s.screen.app().toasts().messages().contains(reason), 5000);
        QCOMPARE(s.screen.app().toasts().messages().count(reason), 1);
        QCOMPARE(label->property("text").toString(), QString("-24 db"));
        QCOMPARE(VolumeSliderProbes::sentVolumes(s.player), QList<int>());
    }

    // The settings page may change the volume or its limit: closed, the card asks the player again.
    void closingThePlayerSettingsReadsTheVolumeAgain() {
        ConnectedShellStage s;
        QVERIFY(openCard(s, kCardRcaStatus));
        QVERIFY(s.open("deviceSettingsButton", "dmpDeviceSettingsScreen"));
        s.player.setRoute("GET", "/settings/audio/status",
                          FakeReply::json(R"({"code":200,"data":{"currentVolume":"50","maxVolumeLimit":"0","currentAudioOutput":"rca"}})"));
        QVERIFY(s.leave("backButton", "dmpDeviceSettingsScreen"));
        QTRY_COMPARE_WITH_TIMEOUT(QuickItems::findVisible(s.item("deviceCard0"), "deviceVolumeLabel")->property("text").toString(),
                                  QString("-14 db"), 10'000);
    }

    // Pulled down past its top, the list shows its spinner until every device was probed.
    void aPullRefreshesWithItsSpinner() {
        ConnectedShellStage s;
        QVERIFY(openCard(s, kCardRcaStatus));
        QQuickItem* list = s.item("deviceList");
        // A pull on a page still moving in is no pull; the drag takes a frame a step, as a hand's does.
        QVERIFY(list && QuickItems::waitAtRest(s.window));
        s.player.clearLog();
        QVERIFY(QuickItems::pullDown(s.window, "deviceList"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("pull-to-refresh-indicator"), 5000);
        QVERIFY(!s.shot("devices_pull_to_refresh").isEmpty());
        // Done once the player was asked again; the spinner goes with it.
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("pull-to-refresh-indicator"), 10'000);
        QVERIFY(!s.player.requests().isEmpty());
        QVERIFY(s.item("deviceVolumeSlider"));  // the player is still connected
    }
};

QTEST_MAIN(TestScreenDevicesPlayerCard)
#include "tst_screen_devices_player_card.moc"
