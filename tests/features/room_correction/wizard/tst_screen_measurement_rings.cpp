/*
 * Loads the rings item in a small window with a real app behind it and checks which picture it
 * shows. Each test builds its own rig, opens it, sets properties on the rings and then reads the
 * named child items. Dropping the atlas is checked at once, while its appearance is polled for
 * because the picture may take time to load. The reduced motion setting is shared by the whole
 * process and is reset after each test.
 */
#include "my_app.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "presentation/widgets/motion_preference.h"
#include "qml_warning_guard.h"
#include "screen_capture.h"
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The wizard's sound-field rings in a window of their own: the atlas frames
// run only while the rings animate and show, the atlas follows the channel,
// and reduced motion or a still ring leaves only the dimmed idle picture.
namespace {
// The item is centred vertically: 17 above, 226 for the rings and 17 below make 260.
const char* const kRingsWindowQml = R"(
import QtQuick
import Vessany
Window {
    width: 640; height: 260; visible: true
    color: "black"
    MagicRingsVisual { objectName: "rings"; y: 17; width: parent.width; height: 226 }
}
)";

// Member order matters, since members are destroyed in reverse: the window goes before the engine
// that created it, and the app before the registry it was given.
struct Rig {
    PluginRegistry registry;
    std::unique_ptr<MyApp> app;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem* rings = nullptr;

    bool open() {
        // The preferences plugin is registered before the app is built from this registry.
        registry.registrarFor(QStringLiteral("preferences"))->addPlugin(std::make_unique<PreferencesPlugin>());
        app = std::make_unique<MyApp>(registry, LocaleProvider::Locale{"en", "US"});
        engine.addImportPath(QStringLiteral("qrc:/"));
        QmlWarningGuard::install();
        QQmlComponent component(&engine);
        component.setData(kRingsWindowQml, QUrl());
        // The caller owns what create() returns, so the window outlives the local component. A
        // failed load or a root that is not a window leaves the pointer null.
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        if (!window) {
            qWarning() << component.errorString();
            return false;
        }
        rings = window->findChild<QQuickItem*>("rings");
        return rings && QTest::qWaitForWindowExposed(window.get());
    }
    // Gives null when no descendant has this object name. Callers use the result directly, so the
    // names must match those in the QML, and open() must have succeeded.
    QQuickItem* part(const char* name) const { return rings->findChild<QQuickItem*>(QLatin1String(name)); }
    QString atlasSource() const { return part("magic-rings-atlas-paint")->property("source").toUrl().toString(); }
    bool atlasShows() const { return part("magic-rings-active")->isVisible() && part("magic-rings-atlas-paint")->isVisible(); }
};
}  // namespace

class TestScreenMeasurementRings : public QObject {
    Q_OBJECT
private slots:
    // Runs after every data row, also after a failed check, so reduced motion cannot leak into the
    // next rig.
    void cleanup() { MotionPreference::instance().setReducedMotion(false); }

    // The still picture's opacity grows with strength and is full at 0.36, so 0.12 gives 0.12 /
    // 0.36, one third.
    void stillRingsShowTheDimmedPicture_data() {
        QTest::addColumn<bool>("animate");
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<double>("strength");
        QTest::addColumn<double>("stillOpacity");
        QTest::newRow("still, faint") << false << false << 0.12 << 1.0 / 3;
        QTest::newRow("still, full") << false << false << 0.36 << 1.0;
        QTest::newRow("reduced motion keeps a playing ring still") << true << true << 0.12 << 1.0 / 3;
    }
    void stillRingsShowTheDimmedPicture() {
        QFETCH(bool, animate);
        QFETCH(bool, reduced);
        QFETCH(double, strength);
        QFETCH(double, stillOpacity);
        Rig rig;
        QVERIFY(rig.open());
        // Set before animate, so the rings are never free to start playing in the reduced row.
        MotionPreference::instance().setReducedMotion(reduced);
        rig.rings->setProperty("strength", strength);
        rig.rings->setProperty("animate", animate);
        QVERIFY(qAbs(rig.part("magic-rings-still")->opacity() - stillOpacity) < 1e-6);
        QVERIFY(!rig.part("magic-rings-active")->isVisible());
        // An empty source means the atlas is not merely hidden but not requested at all.
        QVERIFY(rig.atlasSource().isEmpty());
    }

    // Playing: the channel's atlas loads and its frames run; a new channel
    // swaps the atlas; hiding or stopping the rings drops it.
    void playingRingsRunTheAtlas() {
        Rig rig;
        QVERIFY(rig.open());
        rig.rings->setProperty("strength", 0.6);
        rig.rings->setProperty("channel", "left");
        rig.rings->setProperty("animate", true);
        QTRY_VERIFY_WITH_TIMEOUT(rig.atlasShows(), 10'000);
        QVERIFY(rig.atlasSource().endsWith("magic-rings-left-active-atlas-v2.png"));
        QCOMPARE(rig.part("magic-rings-active")->opacity(), 1.0);
        // A strength of 0.6 is above 0.36, and the opacity stops at 1.
        QCOMPARE(rig.part("magic-rings-still")->opacity(), 1.0);
        // The frames move: the atlas slides under its frame-sized window.
        QQuickItem* atlas = rig.part("magic-rings-atlas-paint");
        const QPointF first = atlas->position();
        QTRY_VERIFY_WITH_TIMEOUT(atlas->position() != first, 10'000);
        // A frame never spills out of the box: the window fits inside it.
        QQuickItem* frame = rig.part("magic-rings-active");
        QVERIFY(frame->height() <= rig.rings->height() && frame->width() <= rig.rings->width());
        // The frame keeps its 1.6 shape. The full 640 width would need a height of 400, so the 226
        // high box is the limit and allows a width of at most 361.6.
        QCOMPARE(frame->width() / frame->height(), 480.0 / 300.0);
        QVERIFY(!ScreenCapture::save(rig.window.get(), "room_wizard_rings_640x260").isEmpty());

        rig.rings->setProperty("channel", "right");
        // The source changes as soon as the channel does; only the new picture's appearance needs
        // waiting for.
        QVERIFY(rig.atlasSource().endsWith("magic-rings-right-active-atlas-v2.png"));
        QTRY_VERIFY_WITH_TIMEOUT(rig.atlasShows(), 10'000);

        rig.rings->setVisible(false);
        QVERIFY(rig.atlasSource().isEmpty());
        rig.rings->setVisible(true);
        QTRY_VERIFY_WITH_TIMEOUT(rig.atlasShows(), 10'000);
        // The rings are visible and animate is still true here, so reduced motion alone must drop
        // the atlas.
        MotionPreference::instance().setReducedMotion(true);
        QVERIFY(rig.atlasSource().isEmpty());
        QVERIFY(!rig.part("magic-rings-active")->isVisible());
    }
};

QTEST_MAIN(TestScreenMeasurementRings)
#include "tst_screen_measurement_rings.moc"
