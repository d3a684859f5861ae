#include "data/services/session/device_session.h"
#include "fake_eq_editor_device.h"
#include "fake_player.h"
#include "fake_sound_processing_device.h"
#include "my_app.h"
#include "playing_player_routes.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/navigation/player_navigator.h"
#include "providers/music_provider.h"
#include "providers/toast_utils.h"
#include "qml_screen_stage.h"
#include "screen_capture.h"
#include "screen_probe.h"
#include "sound_screen_stage.h"
#include <QJsonArray>
#include <algorithm>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The shared EQ editor of the real app over a fake player: opened from the
// sound overview, its band and preamp controls reach the player after the
// debounce, back waits for the last edit, and each mode and state looks right.
using namespace ScreenProbe;

namespace {
struct Stage : SoundScreenStage {
    FakeEqEditorDevice editor;
    QSize size;

    bool start(QSize windowSize) {
        size = windowSize;
        sound.status["peqSupported"] = true;
        sound.status["toneEqEnabled"] = true;
        sound.status["toneEqActive"] = true;
        sound.status["eqActiveMode"] = "parametric";
        if (!SoundScreenStage::start(size)) return false;
        editor.install(player);
        return true;
    }
    bool pageSettled(QQuickItem* page) { return page && settled(page) && qAbs(page->mapToScene(QPointF(0, 0)).x()) < 0.5; }
    // From the now-playing page to the overview, then through `card` to the editor.
    QQuickItem* openEditor(const char* card) {
        if (!pressSoundButton()) return nullptr;
        QQuickItem* overview = nullptr;
        if (!QTest::qWaitFor([&] { return (overview = findVisible(content(), "sound-overview")) && pageSettled(overview); }, 30'000))
            return nullptr;
        QQuickItem* entry = nullptr;
        if (!QTest::qWaitFor([&] { return (entry = findVisible(overview, card)); }, 10'000)) return nullptr;
        click(entry);
        QQuickItem* page = nullptr;
        if (!QTest::qWaitFor([&] { return (page = findVisible(content(), "peq-editor")) && pageSettled(page); }, 15'000))
            return nullptr;
        return page;
    }
    // Scrolls the editor's body so `name` is in view, then clicks it.
    void press(QQuickItem* page, const char* name) {
        QQuickItem* item = findVisible(page, name);
        QQuickItem* body = findVisible(page, "peq-body");
        QVERIFY(item && body);
        auto* content = body->property("contentItem").value<QQuickItem*>();
        const double top = item->mapToItem(content, QPointF(0, 0)).y();
        const double most = std::max(0.0, body->property("contentHeight").toDouble() - body->height());
        body->setProperty("contentY", std::clamp(top - 60, 0.0, most));
        QTest::qWait(0);
        click(item);
    }
    QList<QJsonObject> applies() const { return FakeEqEditorDevice::writes(player, "/eq-editor/apply"); }
    static QJsonObject band(const QJsonObject& apply, int i) {
        return apply.value("preset").toObject().value("bands").toArray()[i].toObject();
    }
    QString shot(const QString& name) const {
        return ScreenCapture::save(window, QStringLiteral("eq_editor_%1_%2x%3").arg(name).arg(size.width()).arg(size.height()), 400);
    }
};
}  // namespace

class TestScreenParametricEqualizer : public QObject {
    Q_OBJECT
private slots:
    void parametricControlsReachPlayer_data() { QmlScreenStage::addWindowSizes(); }
    void parametricControlsReachPlayer() {
        QFETCH(QSize, size);
        Stage s;
        QVERIFY(s.start(size));
        QQuickItem* page = s.openEditor("sound-parametric-card");
        QVERIFY(page);
        QTRY_VERIFY(findVisible(page, "eq_band_tile_2"));
        QCOMPARE(textOf(page, "peq-preset-name"), QString("Flat"));

        s.press(page, "eq_band_tile_2");
        QObject* controller = page->property("controller").value<QObject*>();
        QTRY_COMPARE(controller->property("selectedBand").toInt(), 2);
        s.press(page, "eq_step_gain_up");
        QTRY_COMPARE_WITH_TIMEOUT(s.applies().size(), 1, 5000);
        QCOMPARE(Stage::band(s.applies()[0], 2).value("gainDb").toDouble(), 0.25);
        QCOMPARE(s.applies()[0].value("expectedRevision").toString(), QString("1"));
        QTRY_COMPARE(textOf(page, "eq_headroom"), QString("Headroom: -0.25 dB"));

        s.press(page, "eq_auto_preamp");
        QTRY_COMPARE_WITH_TIMEOUT(s.applies().size(), 2, 5000);
        QCOMPARE(s.applies()[1].value("preset").toObject().value("preampDb").toDouble(), -0.75);
        QCOMPARE(s.applies()[1].value("expectedRevision").toString(), QString("2"));
        QTRY_COMPARE(textOf(page, "eq_headroom"), QString("Headroom: 0.50 dB"));
        QVERIFY(!s.shot("parametric_selected").isEmpty());

        // A high-pass band: frequency only.
        QMetaObject::invokeMethod(controller, "setBandType", Q_ARG(QString, QStringLiteral("HP")));
        QTRY_VERIFY(!findVisible(page, "eq_step_gain_up"));
        QVERIFY(findVisible(page, "eq_step_frequency_up"));
        QVERIFY(!s.shot("parametric_high_pass").isEmpty());

        // Back with an unsent edit: it goes out first, then the page leaves.
        QTRY_COMPARE_WITH_TIMEOUT(s.applies().size(), 3, 5000);
        s.press(page, "eq_step_frequency_up");
        s.click(findVisible(page, "peq-back"));
        QTRY_COMPARE_WITH_TIMEOUT(s.applies().size(), 4, 5000);
        QCOMPARE(Stage::band(s.applies()[3], 2).value("frequencyHz").toDouble(), 135.0);
        QTRY_VERIFY(!findVisible(s.content(), "peq-editor"));
        QTRY_VERIFY(findVisible(s.content(), "sound-overview"));
    }

    void graphicAndUnsupported_data() { QmlScreenStage::addWindowSizes(); }
    void graphicAndUnsupported() {
        QFETCH(QSize, size);
        Stage s;
        QVERIFY(s.start(size));
        s.sound.status["eqActiveMode"] = "graphic";
        QJsonObject preset = s.editor.snapshot("graphic").value("preset").toObject();
        QJsonArray bands = preset.value("bands").toArray();
        const QList<double> gains{5, 3.5, 1, 0, -1, -2, 0, 2, 3, 4.5};
        for (int i = 0; i < 10; ++i) {
            QJsonObject b = bands[i].toObject();
            b["gainDb"] = gains[i];
            bands[i] = b;
        }
        preset["bands"] = bands;
        preset["name"] = "Evening";
        s.editor.graphic.preset = preset;
        QQuickItem* page = s.openEditor("sound-tone-card");
        QVERIFY(page);
        QTRY_COMPARE(textOf(page, "peq-preset-name"), QString("Evening"));
        QVERIFY(!findVisible(page, "eq_filter_type"));
        QVERIFY(!findVisible(page, "eq_step_frequency_up"));
        s.press(page, "eq_band_tile_0");
        s.press(page, "eq_step_gain_down");
        QTRY_COMPARE_WITH_TIMEOUT(s.applies().size(), 1, 5000);
        QCOMPARE(s.applies()[0].value("mode").toString(), QString("graphic"));
        QCOMPARE(Stage::band(s.applies()[0], 0).value("gainDb").toDouble(), 4.75);
        QVERIFY(!s.shot("graphic").isEmpty());

        s.click(findVisible(page, "peq-back"));
        QTRY_VERIFY(!findVisible(s.content(), "peq-editor"));
        s.editor.supported = false;
        QQuickItem* overview = findVisible(s.content(), "sound-overview");
        QTRY_VERIFY(s.pageSettled(overview));
        s.click(findVisible(overview, "sound-parametric-card"));
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(s.content(), "peq-unsupported"), 10'000);
        QCOMPARE(textOf(s.content(), "peq-unsupported"), QString("This device does not support the shared EQ editor."));
        QVERIFY(!findVisible(s.content(), "peq-body"));
        QTRY_VERIFY(s.pageSettled(findVisible(s.content(), "peq-editor")));
        QVERIFY(!s.shot("unsupported").isEmpty());
    }
};

QTEST_MAIN(TestScreenParametricEqualizer)
#include "tst_screen_parametric_equalizer.moc"
