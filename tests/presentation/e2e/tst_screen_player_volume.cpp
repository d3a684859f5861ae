#include "data/services/session/device_session.h"
#include "fake_clock.h"
#include "fake_device_routes.h"
#include "fake_player.h"
#include "my_app.h"
#include "presentation/navigation/player_navigator.h"
#include "presentation/widgets/app_clock.h"
#include "presentation/widgets/horizontal_volume_control_model.h"
#include "providers/toast_utils.h"
#include "providers/volume_slider_settings_provider.h"
#include "qml_item_search.h"
#include "qml_screen_stage.h"
#include "screen_capture.h"
#include "volume_slider_probes.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <optional>

// The player's volume slider where a user meets it, on the now-playing page
// and the remote control page, over the real root connected to a loopback
// player: a drag upward climbs step by step only with "Gradual Volume
// Control" on, and a locked output refuses with its reason. What the player
// received is read from its log.
namespace {
const QByteArray kVolumeRcaStatus = R"({"code":200,"data":{"currentVolume":"40","maxVolumeLimit":"0","currentAudioOutput":"rca"}})";
const QByteArray kVolumeDsdLockedStatus =
    R"({"code":200,"data":{"currentVolume":"40","maxVolumeLimit":"0","currentAudioOutput":"rca","volumeLockReason":2}})";
const QString kVolumeDsdReason = QStringLiteral("The current DSD output mode does not support volume control on this device; "
                                          "please adjust the volume on the downstream device");

QQuickItem* volumeItem(QQuickItem* from, const QString& name) { return QmlItemSearch::find(from, name); }

bool startVolumePlayer(FakePlayer& fake, const QByteArray& audioStatus) {
    if (!fake.start()) return false;
    fake.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-V","deviceName":"Den"})"));
    fake.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
    fake.setRoute("GET", "/service/capabilities", FakeReply::json(R"({"code":200,"sn":"SN-V","phoneIp":"127.0.0.1","features":{}})"));
    fake.setRoute("GET", "/music/current_playlist/current_playing", FakeReply::json(FakeDeviceRoutes::currentPlaylist(2, 2)));
    fake.setRoute("GET", "/settings/audio/status", FakeReply::json(audioStatus));
    fake.setRoute("POST", "/settings/command", FakeReply::json(R"({"code":200,"data":true})"));
    fake.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success","data":true})"));
    return true;
}
}  // namespace

class TestScreenPlayerVolume : public QObject {
    Q_OBJECT

    // The page a user opens, come to rest, over the root connected to `fake`.
    static QQuickItem* openPage(QmlScreenStage& stage, FakePlayer& fake, const QString& page, QQuickWindow*& window,
                                Clock* pageClock = nullptr) {
        MyApp& app = stage.app();
        std::optional<AppClock> served;
        window = stage.show(QmlScreenStage::kShellWindow, QSize(1180, 820));
        if (!window) return nullptr;
        if (QmlItemSearch::awaitTask(app.deviceSession().connectToDeviceByIp(fake.host())) != std::optional<bool>(true)) return nullptr;
        if (!QTest::qWaitFor([&] { return app.deviceSession().isCurrentDeviceHealthy(); }, 5000)) return nullptr;
        QQuickItem* content = window->contentItem();
        if (page == u"home") return volumeItem(content, "shell");
        const QString name = page == u"now playing" ? QStringLiteral("music-screen") : QStringLiteral("fullscreen-player-screen");
        if (pageClock) served.emplace(*pageClock);
        if (page == u"now playing") app.playerNavigator().openNowPlaying(volumeItem(content, "shell"));
        else app.playerNavigator().openFullscreenPlayer(volumeItem(content, "shell"));
        if (!QTest::qWaitFor([&] { return volumeItem(content, name) != nullptr; }, 15'000)) return nullptr;
        QQuickItem* shown = volumeItem(content, name);
        const bool settled = QTest::qWaitFor([&] { return qAbs(shown->mapToScene(QPointF(0, 0)).y()) < 0.5; }, 15'000);
        return settled ? shown : nullptr;
    }

private slots:
    void aDragUpClimbsStepByStepOnlyWhenGradual_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("gradual");
        QTest::newRow("now playing, gradual") << "now playing" << true;
        QTest::newRow("now playing, direct") << "now playing" << false;
        QTest::newRow("remote control, gradual") << "remote control" << true;
        QTest::newRow("remote control, direct") << "remote control" << false;
    }
    void aDragUpClimbsStepByStepOnlyWhenGradual() {
        QFETCH(QString, page);
        QFETCH(bool, gradual);
        FakePlayer fake;
        QVERIFY(startVolumePlayer(fake, kVolumeRcaStatus));
        // Outlives the page, whose slider climbs by it.
        FakeClock fakeClock;
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        stage.app().volumeSliderSettings().setEnableGradualVolumeSliding(gradual);
        QQuickWindow* window = nullptr;
        QQuickItem* shown = openPage(stage, fake, page, window, &fakeClock);
        QVERIFY2(shown, qPrintable(stage.errorString()));
        QQuickItem* label = volumeItem(shown, "player-volume-value");
        QVERIFY(label);
        QTRY_COMPARE_WITH_TIMEOUT(label->property("text").toString(), QString("-24db"), 5000);
        QQuickItem* slider = volumeItem(shown, "player-volume-slider");
        auto* model = slider ? qvariant_cast<HorizontalVolumeControlModel*>(slider->property("model")) : nullptr;
        QVERIFY(model);
        QTRY_COMPARE(model->displayVolume(), -24.0);
        fake.clearLog();

        // From the thumb rightward to nine tenths, in steps a hand makes, and held there.
        const double aim = VolumeSliderProbes::valueAt(slider, model, 0.9);
        QVERIFY(aim > -10);
        const QPoint from = VolumeSliderProbes::pointOf(slider, model, -24);
        const QPoint to = QmlItemSearch::pointIn(slider, 0.9);
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 4; ++i) QTest::mouseMove(window, from + (to - from) * i / 4);
        if (gradual) {
            // The climb follows the clock, 14 dB a second: the player hears it on its way up.
            QVERIFY2(VolumeSliderProbes::climbUntil(window, fakeClock, model, -20), qPrintable(QString::number(model->displayVolume())));
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, to);
        QTRY_VERIFY(!model->pressed());

        if (gradual) {
            // Released above where it climbed to, it stops there: no jump to the pointer.
            const int reached = int(std::trunc(model->displayVolume() + 64)) - 64;
            QVERIFY2(reached < -15, qPrintable(QString::number(reached)));
            QTRY_COMPARE_WITH_TIMEOUT(VolumeSliderProbes::lastSentVolume(fake), reached, 5000);
            const QList<int> sent = VolumeSliderProbes::sentVolumes(fake);
            QVERIFY2(std::adjacent_find(sent.begin(), sent.end(), [](int a, int b) { return b < a; }) == sent.end(),
                     qPrintable(QString("sent %1").arg(sent.size())));
            QVERIFY2(sent.size() >= 2, "the climb came in one command");
            QCOMPARE(label->property("text").toString(), QString::number(reached) + "db");
        } else {
            // Without it the drag takes the value under the pointer at once, the clock standing still.
            const int aimed = int(std::trunc(aim + 64)) - 64;
            QTRY_COMPARE_WITH_TIMEOUT(VolumeSliderProbes::lastSentVolume(fake), aimed, 5000);
            QCOMPARE(label->property("text").toString(), QString::number(aimed) + "db");
        }
    }

    void aLockedOutputRefusesWithItsReason_data() {
        QTest::addColumn<QString>("page");
        QTest::newRow("now playing") << "now playing";
        QTest::newRow("remote control") << "remote control";
        QTest::newRow("home") << "home";
    }
    void aLockedOutputRefusesWithItsReason() {
        QFETCH(QString, page);
        FakePlayer fake;
        QVERIFY(startVolumePlayer(fake, kVolumeDsdLockedStatus));
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        MyApp& app = stage.app();
        QQuickWindow* window = nullptr;
        QQuickItem* shown = openPage(stage, fake, page, window);
        QVERIFY2(shown, qPrintable(stage.errorString()));
        QQuickItem* slider = nullptr;
        QQuickItem* plus = nullptr;
        QString labelName = "player-volume-value";
        if (page == u"home") {
            QTRY_VERIFY(volumeItem(shown, "home-volume-toggle"));
            // Closed, the pill shows only its button: no sliver of the plus button beside it.
            QCOMPARE(volumeItem(shown, "home-volume-plus"), nullptr);
            QTest::mouseClick(window, Qt::LeftButton, {}, QmlItemSearch::pointIn(volumeItem(shown, "home-volume-toggle"), 0.5));
            QQuickItem* pill = volumeItem(shown, "home-volume-pill");
            // The row shows once the pill starts to open.
            QTRY_VERIFY(pill && volumeItem(pill, "home-volume-expanded-row") && volumeItem(pill, "home-volume-expanded-row")->isEnabled());
            slider = volumeItem(pill, "horizontal-volume-control");
            plus = volumeItem(pill, "home-volume-plus");
            labelName = "home-volume-label";
            shown = pill;
            // The pill has opened to its full width.
            QTRY_VERIFY(qFuzzyCompare(volumeItem(pill, "home-volume-expanded-row")->parentItem()->width(), pill->width()));
        } else {
            slider = volumeItem(shown, "player-volume-slider");
            plus = volumeItem(shown, "player-volume-plus");
        }
        QVERIFY(slider && plus);
        QQuickItem* label = volumeItem(shown, labelName);
        QTRY_VERIFY_WITH_TIMEOUT(label->property("text").toString().startsWith("-24"), 5000);
        auto* model = qvariant_cast<HorizontalVolumeControlModel*>(slider->property("model"));
        QVERIFY(model);
        fake.clearLog();

        // A drag upward: refused at the press, with the reason in the user's language, once.
        QTest::mousePress(window, Qt::LeftButton, {}, VolumeSliderProbes::pointOf(slider, model, -24));
        QTest::mouseMove(window, QmlItemSearch::pointIn(slider, 0.7));
        QTest::mouseMove(window, QmlItemSearch::pointIn(slider, 0.9));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QmlItemSearch::pointIn(slider, 0.9));
        QTRY_VERIFY_WITH_TIMEOUT(app.toasts().messages().contains(kVolumeDsdReason), 5000);
        QCOMPARE(app.toasts().messages().count(kVolumeDsdReason), 1);
        QVERIFY(!model->pressed());
        // Plus is refused as well.
        QTest::mouseClick(window, Qt::LeftButton, {}, QmlItemSearch::pointIn(plus, 0.5));
        QTRY_COMPARE_WITH_TIMEOUT(app.toasts().messages().count(kVolumeDsdReason), 2, 5000);
        // Nothing changed here, nothing went to the player.
        QVERIFY(label->property("text").toString().startsWith("-24"));
        QCOMPARE(VolumeSliderProbes::sentVolumes(fake), QList<int>());
        QVERIFY(!ScreenCapture::save(window, "player_volume_locked_" + QString(page).replace(' ', '_')).isEmpty());
    }
};

QTEST_MAIN(TestScreenPlayerVolume)
#include "tst_screen_player_volume.moc"
