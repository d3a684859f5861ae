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
#include "quick_items.h"
#include "screen_capture.h"
#include "screen_probe.h"
#include "sound_screen_stage.h"
#include <QJsonArray>
#include <algorithm>
#include <string>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The shared EQ editor of the real app over a fake player: opened from the
// sound overview, its band and preamp controls reach the player after the
// debounce, back waits for the last edit, and each mode and state looks right.
using namespace ScreenProbe;

namespace {
struct EqualizerStage : SoundScreenStage {
    FakeEqEditorDevice editor;
    QSize size;

    QJsonObject firstStatus;

    // The first case builds the app; the next ones resize its window.
    bool start(QSize windowSize) {
        size = windowSize;
        if (window) {
            window->resize(size);
            return QTest::qWaitFor([&] { return window->size() == size; }, 10'000) && QuickItems::waitForFrame(window);
        }
        sound.status["peqSupported"] = true;
        sound.status["toneEqEnabled"] = true;
        sound.status["toneEqActive"] = true;
        sound.status["eqActiveMode"] = "parametric";
        firstStatus = sound.status;
        if (!SoundScreenStage::start(size)) return false;
        // Answered: the app sends at most four requests to a player at once, and
        // play-mode reads left hanging across the program's cases would hold all
        // four, so that the next case's reads wait behind them.
        player.setRoute("GET", "/music/play_mode", FakeReply::json(R"({"code":200,"playMode":0})"));
        editor.install(player);
        return true;
    }
    // Back on the now-playing page as a new case finds it, the player's
    // state as new: the sound pages are left as the back key leaves them.
    bool reset() {
        for (const char* name : {"peq-editor", "sound-overview"}) {
            QQuickItem* page = nullptr;
            if (!QTest::qWaitFor([&] { return !(page = findVisible(content(), name)) || settled(page); }, 15'000)) return false;
            if (page && !app().appNavigator().maybePopNestedNavigator(AppNavigator::nearestNavigator(page))) return false;
            if (!QTest::qWaitFor([&] { return !findVisible(content(), name); }, 15'000)) return false;
        }
        editor = FakeEqEditorDevice{};
        sound.status = firstStatus;
        player.clearLog();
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
        // Pressed once the page holds what the player answered: the app keeps
        // the last editor it read, which an earlier case may have left.
        QQuickItem* page = nullptr;
        const auto loaded = [](QQuickItem* p) {
            auto* controller = p->property("controller").value<QObject*>();
            return controller && !controller->property("loading").toBool();
        };
        if (!QTest::qWaitFor([&] { return (page = findVisible(content(), "peq-editor")) && pageSettled(page) && loaded(page); }, 15'000))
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
        // Below the graph, which stays pinned at the top of the body.
        const double pinned = findVisible(page, "peq-response")->height();
        body->setProperty("contentY", std::clamp(top - pinned - 20, 0.0, most));
        QTest::qWait(0);
        QVERIFY(QuickItems::waitAtRest(window));  // a press on a fading dialog's overlay is lost
        click(item);
    }
    // The body scrolled to its end: the graph's caption still shows whole below the bar.
    bool captionInViewAtEnd(QQuickItem* page) {
        QQuickItem* body = findVisible(page, "peq-body");
        QQuickItem* caption = findVisible(page, "peq-graph-caption");
        QQuickItem* graph = findVisible(page, "peq-response-canvas");
        if (!body || !caption || !graph) return false;
        const double most = std::max(0.0, body->property("contentHeight").toDouble() - body->height());
        body->setProperty("contentY", most);
        QTest::qWait(0);
        const double barBottom = body->mapToScene(QPointF(0, 0)).y();
        const QRectF text = caption->mapRectToScene(QRectF(0, 0, caption->width(), caption->height()));
        const QRectF plot = graph->mapRectToScene(QRectF(0, 0, graph->width(), graph->height()));
        if (text.top() < barBottom - 0.5 || plot.bottom() > window->height() + 0.5) {
            qWarning() << "caption" << text << "graph" << plot << "below" << barBottom << "scrolled" << most;
            return false;
        }
        return true;
    }
    QList<QJsonObject> applies() const { return FakeEqEditorDevice::writes(player, "/eq-editor/apply"); }
    static QJsonObject band(const QJsonObject& apply, int i) {
        return apply.value("preset").toObject().value("bands").toArray()[i].toObject();
    }
    // Opens the editor menu and presses `item` in it.
    bool pressMenu(QQuickItem* page, const char* item) {
        if (!openMenu(page)) return false;
        QQuickItem* entry = findVisible(content(), item);
        if (!entry || !entry->isEnabled()) return false;
        click(entry);
        return QTest::qWaitFor([&] { return !findVisible(content(), item); }, 5000);
    }
    // Waits until the page's popup `name` has finished opening.
    static bool popupOpened(QQuickItem* page, const char* name) {
        auto* popup = page->findChild<QObject*>(name);
        return popup && QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, 5000);
    }
    // Pressed once the last popup has faded out: a press on its overlay is lost.
    bool openMenu(QQuickItem* page) {
        if (!QuickItems::waitAtRest(window)) return false;
        click(findVisible(page, "eq_editor_menu"));
        return popupOpened(page, "eq-editor-menu");
    }
    QList<QJsonObject> writes(const char* route) const { return FakeEqEditorDevice::writes(player, route); }
    QString shot(const QString& name) const {
        return ScreenCapture::save(window, QStringLiteral("eq_editor_%1_%2x%3").arg(name).arg(size.width()).arg(size.height()), 400);
    }
};
}  // namespace

class TestScreenParametricEqualizer : public QObject {
    Q_OBJECT
    // One app, window and fake player for the program; a case that failed
    // leaves them for the next case to build again.
    std::unique_ptr<EqualizerStage> m_stage;
    EqualizerStage& freshStage() {
        if (m_stage && m_stage->window && !m_stage->reset()) m_stage.reset();
        if (!m_stage) m_stage = std::make_unique<EqualizerStage>();
        return *m_stage;
    }
private slots:
    void cleanup() {
        if (QTest::currentTestFailed()) m_stage.reset();
    }
    void cleanupTestCase() { m_stage.reset(); }
    void parametricControlsReachPlayer_data() { QmlScreenStage::addWindowSizes(); }
    void parametricControlsReachPlayer() {
        QFETCH(QSize, size);
        EqualizerStage& s = freshStage();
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
        QCOMPARE(EqualizerStage::band(s.applies()[0], 2).value("gainDb").toDouble(), 0.25);
        QCOMPARE(s.applies()[0].value("expectedRevision").toString(), QString("1"));
        QTRY_COMPARE(textOf(page, "eq_headroom"), QString("Headroom: -0.25 dB"));

        s.press(page, "eq_auto_preamp");
        QTRY_COMPARE_WITH_TIMEOUT(s.applies().size(), 2, 5000);
        QCOMPARE(s.applies()[1].value("preset").toObject().value("preampDb").toDouble(), -0.75);
        QCOMPARE(s.applies()[1].value("expectedRevision").toString(), QString("2"));
        QTRY_COMPARE(textOf(page, "eq_headroom"), QString("Headroom: 0.50 dB"));
        QVERIFY(s.captionInViewAtEnd(page));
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
        QCOMPARE(EqualizerStage::band(s.applies()[3], 2).value("frequencyHz").toDouble(), 135.0);
        QTRY_VERIFY(!findVisible(s.content(), "peq-editor"));
        QTRY_VERIFY(findVisible(s.content(), "sound-overview"));
    }

    void presetsAndMenuReachPlayer_data() { QmlScreenStage::addWindowSizes(); }
    void presetsAndMenuReachPlayer() {
        QFETCH(QSize, size);
        EqualizerStage& s = freshStage();
        QVERIFY(s.start(size));
        QJsonObject flat = s.editor.snapshot("parametric").value("preset").toObject();
        QJsonObject warm = flat;
        warm["name"] = "Warm";
        warm["builtIn"] = false;
        s.editor.parametric.presets = QJsonArray{flat, warm};
        s.editor.parametric.preset = warm;
        QQuickItem* page = s.openEditor("sound-parametric-card");
        QVERIFY(page);
        QTRY_COMPARE(textOf(page, "peq-preset-name"), QString("Warm"));

        // Save under a new name: the dialog starts with the working preset's name.
        s.press(page, "eq_save_preset");
        QQuickItem* field = nullptr;
        QVERIFY(EqualizerStage::popupOpened(page, "eq-text-entry"));
        QTRY_VERIFY((field = findVisible(s.content(), "eq-text-entry-field")));
        QCOMPARE(field->property("text").toString(), QString("Warm"));
        QTRY_VERIFY(field->hasActiveFocus());
        QTest::keyClick(s.window, Qt::Key_A, Qt::ControlModifier);
        for (char c : std::string("  Evening  ")) QTest::keyClick(s.window, c);
        QVERIFY(!s.shot("save_dialog").isEmpty());
        QTest::keyClick(s.window, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(s.writes("/eq-editor/preset/save").size(), 1, 5000);
        QCOMPARE(s.writes("/eq-editor/preset/save")[0].value("preset").toObject().value("name").toString(),
                 QString("Evening"));
        QTRY_COMPARE(textOf(page, "peq-preset-name"), QString("Evening"));

        // Pick "Flat" from the drop-down: the working preset becomes it and is applied.
        QQuickItem* presets = findVisible(page, "peq-preset-menu");
        auto* list = presets->property("popup").value<QObject*>();
        // Pressed once the dialog has faded out: a press on its overlay is lost.
        auto openList = [&] {
            if (!QuickItems::waitAtRest(s.window)) return false;
            s.click(presets);
            return QTest::qWaitFor([&] { return list->property("opened").toBool(); }, 10'000);
        };
        QVERIFY(openList());
        QVERIFY(!s.shot("preset_menu").isEmpty());
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY(!list->property("visible").toBool());
        QVERIFY(findVisible(s.content(), "peq-editor"));  // Escape closed the list, not the page
        QVERIFY(openList());
        QQuickItem* flatEntry = nullptr;
        QMetaObject::invokeMethod(list->property("contentItem").value<QObject*>(), "itemAtIndex",
                                  Q_RETURN_ARG(QQuickItem*, flatEntry), Q_ARG(int, 0));
        QVERIFY(flatEntry);
        s.click(flatEntry);
        QTRY_COMPARE(textOf(page, "peq-preset-name"), QString("Flat"));
        QTRY_COMPARE_WITH_TIMEOUT(s.applies().size(), 1, 5000);
        QCOMPARE(s.applies()[0].value("preset").toObject().value("name").toString(), QString("Flat"));

        // Undo goes back to "Evening"; A/B then shows the preset as the page opened ("Warm").
        QVERIFY(s.pressMenu(page, "eq_menu_undo"));
        QTRY_COMPARE(textOf(page, "peq-preset-name"), QString("Evening"));
        QTRY_COMPARE_WITH_TIMEOUT(s.applies().size(), 2, 5000);
        QVERIFY(s.pressMenu(page, "eq_menu_ab"));
        QTRY_COMPARE(textOf(page, "peq-preset-name"), QString("Warm"));
        QTRY_COMPARE_WITH_TIMEOUT(s.applies().size(), 3, 5000);
        QCOMPARE(s.applies()[2].value("preset").toObject().value("name").toString(), QString("Warm"));
        QVERIFY(s.pressMenu(page, "eq_menu_ab"));
        QTRY_COMPARE(textOf(page, "peq-preset-name"), QString("Evening"));

        // Reset: "Flat", which the player lists.
        QVERIFY(s.pressMenu(page, "eq_menu_reset"));
        QTRY_COMPARE(textOf(page, "peq-preset-name"), QString("Flat"));
        QVERIFY(s.pressMenu(page, "eq_menu_undo"));
        QTRY_COMPARE(textOf(page, "peq-preset-name"), QString("Evening"));

        // Delete the user's preset after confirming.
        QVERIFY(s.openMenu(page));
        QVERIFY(!s.shot("menu").isEmpty());
        s.click(findVisible(s.content(), "eq_menu_delete"));
        QVERIFY(EqualizerStage::popupOpened(page, "eq-delete-preset-dialog"));
        s.click(findVisible(s.content(), "appConfirmationConfirm"));
        QTRY_COMPARE_WITH_TIMEOUT(s.writes("/eq-editor/preset/delete").size(), 1, 5000);
        QCOMPARE(s.writes("/eq-editor/preset/delete")[0].value("name").toString(), QString("Evening"));
        QTRY_COMPARE(textOf(page, "peq-preset-name"), QString("Current unsaved EQ"));
    }

    void desktopBackSendsTheLastEditFirst_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("Escape") << 0;
        QTest::newRow("mouse back") << 1;
        QTest::newRow("navigator pop") << 2;
    }
    void desktopBackSendsTheLastEditFirst() {
        QFETCH(int, way);
        EqualizerStage& s = freshStage();
        QVERIFY(s.start(QSize(1180, 820)));
        QQuickItem* page = s.openEditor("sound-parametric-card");
        QVERIFY(page);
        QTRY_VERIFY(findVisible(page, "eq_step_gain_up"));
        s.editor.writeDelayMs = 300;  // the page must wait for the reply before it goes
        s.press(page, "eq_step_gain_up");
        if (way == 0)
            QTest::keyClick(s.window, Qt::Key_Escape);
        else if (way == 1)
            QTest::mouseClick(s.window, Qt::BackButton, {}, QPoint(s.window->width() / 2, s.window->height() / 2));
        else  // what the shell's back key does: the navigator pops its top route
            QVERIFY(s.app().appNavigator().maybePopNestedNavigator(AppNavigator::nearestNavigator(page)));
        QTRY_COMPARE_WITH_TIMEOUT(s.applies().size(), 1, 5000);
        QCOMPARE(EqualizerStage::band(s.applies()[0], 0).value("gainDb").toDouble(), 0.25);
        QVERIFY(findVisible(s.content(), "peq-editor"));  // still waiting for the player
        QTRY_VERIFY_WITH_TIMEOUT(!findVisible(s.content(), "peq-editor"), 5000);
        QTRY_VERIFY(findVisible(s.content(), "sound-overview"));
        QCOMPARE(s.applies().size(), 1);
    }

    void graphicAndUnsupported_data() { QmlScreenStage::addWindowSizes(); }
    void graphicAndUnsupported() {
        QFETCH(QSize, size);
        EqualizerStage& s = freshStage();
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
        s.editor.graphic.presets = QJsonArray{preset};
        QQuickItem* page = s.openEditor("sound-tone-card");
        QVERIFY(page);
        QTRY_COMPARE(textOf(page, "peq-preset-name"), QString("Evening"));
        QVERIFY(!findVisible(page, "eq_filter_type"));
        QVERIFY(!findVisible(page, "eq_step_frequency_up"));
        s.press(page, "eq_band_tile_0");
        s.press(page, "eq_step_gain_down");
        QTRY_COMPARE_WITH_TIMEOUT(s.applies().size(), 1, 5000);
        QCOMPARE(s.applies()[0].value("mode").toString(), QString("graphic"));
        QCOMPARE(EqualizerStage::band(s.applies()[0], 0).value("gainDb").toDouble(), 4.75);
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
