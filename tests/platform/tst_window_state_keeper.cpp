#include "platform/preferences_plugin.h"
#include "platform/window_state_keeper.h"
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace {
// One run of the program as far as its window goes: the window opened where
// the file says, then the App's store read from the file and its keeper.
struct Run {
    explicit Run(const QString& file) : saved(WindowRestore::fromPreferencesFile(file)), store(file), keeper(store) {
        if (saved) engine.setInitialProperties(WindowRestore::initialProperties(*saved));
        engine.loadData("import QtQuick\nWindow { width: 400; height: 300; visible: true }");
        window = qobject_cast<QWindow*>(engine.rootObjects().value(0));
        if (window && saved) WindowRestore::show(*window, *saved);
        if (window) keeper.track(window, saved ? saved->geometry : QRect());
    }
    std::optional<WindowRestore::Saved> saved;
    PreferencesPlugin store;
    WindowStateKeeper keeper;
    QQmlApplicationEngine engine;
    QWindow* window = nullptr;
};

QRect primaryArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The window's frame (its title bar) and everything inside it on the primary screen.
bool reachable(const QWindow* window) { return primaryArea().contains(window->frameGeometry()); }
QString placeOf(const QWindow* window) {
    const QRect f = window->frameGeometry();
    const QRect a = primaryArea();
    return QStringLiteral("frame %1,%2 %3x%4 on %5,%6 %7x%8")
        .arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height()).arg(a.x()).arg(a.y()).arg(a.width()).arg(a.height());
}
}  // namespace

class TestWindowStateKeeper : public QObject {
    Q_OBJECT
public:
    // The offscreen platform's default screen, the primary one, and apart
    // from it a laptop's 1366 x 768 at 150 %, 125 % and 100 %.
    static void initMain() {
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VSN_TEST_SOURCE_DIR "/platform/window_screens.json");
    }

private slots:
    // The tests of one screen read the primary one.
    void initTestCase() { QCOMPARE(QGuiApplication::primaryScreen()->name(), QStringLiteral("default")); }

    // Moved and resized, closed, started again: the same place and size.
    void geometryComesBackAfterARestart() {
        QTemporaryDir dir;
        const QString file = dir.filePath("preferences.json");
        const QRect moved(70, 50, 520, 380);
        {
            Run first(file);
            QVERIFY(first.window);
            QVERIFY(QTest::qWaitForWindowExposed(first.window));
            first.window->setGeometry(moved);
            QTRY_COMPARE(first.window->geometry(), moved);
            first.window->close();
        }
        Run second(file);
        QVERIFY(second.window);
        QCOMPARE(second.window->geometry(), moved);
        QCOMPARE(second.window->visibility(), QWindow::Windowed);
    }

    // Maximised stays maximised, and the size to return to stays the normal
    // one, however often the program starts and ends maximised.
    void maximisedComesBackWithItsNormalGeometry() {
        QTemporaryDir dir;
        const QString file = dir.filePath("preferences.json");
        const QRect normal(30, 40, 450, 320);
        {
            Run first(file);
            QVERIFY(QTest::qWaitForWindowExposed(first.window));
            // As a person resizes: the window system reports it before anything else happens.
            QSignalSpy resized(first.window, &QWindow::widthChanged);
            first.window->setGeometry(normal);
            QTRY_VERIFY(!resized.isEmpty());
            QCOMPARE(first.window->geometry(), normal);
            first.window->showMaximized();
            QTRY_COMPARE(first.window->visibility(), QWindow::Maximized);
            QVERIFY(first.window->geometry() != normal);
            first.window->close();
        }
        for (int run = 0; run < 2; ++run) {
            const PreferencesPlugin stored(file);
            QCOMPARE(stored.value(WindowStateKeeper::kMaximizedKey).toBool(), true);
            QCOMPARE(stored.value(WindowStateKeeper::kGeometryKey).toString(), QStringLiteral("30,40,450,320"));
            Run again(file);
            QTRY_COMPARE(again.window->visibility(), QWindow::Maximized);
            again.window->close();
        }
    }

    // A place no screen shows any more comes back centred on the primary
    // screen at its own size; one larger than today's screen (the offscreen
    // one) comes back on it whole, its title bar included.
    void storedPlaceComesBackOnTheScreen_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("centred");
        QTest::newRow("off every screen") << "5000,4000,400,300" << true;
        QTest::newRow("larger than the screen") << "100,50,1300,860" << false;
    }
    void storedPlaceComesBackOnTheScreen() {
        QFETCH(QString, stored);
        QFETCH(bool, centred);
        QTemporaryDir dir;
        const QString file = dir.filePath("preferences.json");
        PreferencesPlugin(file).setValue(WindowStateKeeper::kGeometryKey, stored);
        Run run(file);
        QVERIFY(run.window);
        if (centred) {
            QCOMPARE(run.window->size(), QSize(400, 300));
            QCOMPARE(run.window->geometry().center(), primaryArea().center());
        }
        QVERIFY(QTest::qWaitForWindowExposed(run.window));
        QVERIFY2(reachable(run.window), qPrintable(placeOf(run.window)));
    }

    // The first start on a screen smaller than the window's own size: the
    // app's window opens within the screen's available area, centred, at
    // no less than its minimum.
    void firstStartFitsASmallScreen() {
        QQmlApplicationEngine engine;
        engine.setInitialProperties({{QStringLiteral("visible"), false}});
        engine.load(QUrl(QStringLiteral("qrc:/VessanyWindow/AppWindow.qml")));
        auto* window = qobject_cast<QWindow*>(engine.rootObjects().value(0));
        QVERIFY(window);
        const QSize own = window->size();
        QVERIFY2(own.width() > primaryArea().width() || own.height() > primaryArea().height(), "the screen is not smaller");
        WindowRestore::showFirst(*window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY2(reachable(window), qPrintable(placeOf(window)));
        // Centred across, filling what it can.
        QVERIFY2(std::abs(window->frameGeometry().center().x() - primaryArea().center().x()) <= 1, qPrintable(placeOf(window)));
        QCOMPARE(window->frameGeometry().height(), primaryArea().height());
        // A screen smaller than the minimum: the screen's area; a large one, the window's own size.
        QCOMPARE(WindowRestore::fitted(own, window->minimumSize(), QSize(640, 400)), QSize(640, 400));
        QCOMPARE(WindowRestore::fitted(own, window->minimumSize(), QSize(2560, 1400)), own);
    }

    // The app's window on a laptop's screen, first started there or coming
    // back to a place kept on a larger one (maximised too): it opens whole on
    // the screen, its title bar included, and its minimum fits the screen.
    void windowFitsItsScreen_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<bool>("maximized");
        const QStringList screens{QStringLiteral("laptop 1366x768 at 150 %"), QStringLiteral("laptop 1366x768 at 125 %"),
                                  QStringLiteral("laptop 1366x768 at 100 %")};
        for (const QString& screen : screens) {
            QTest::addRow("%s, first start", qPrintable(screen)) << screen << false << false;
            QTest::addRow("%s, kept on a larger screen", qPrintable(screen)) << screen << true << false;
            QTest::addRow("%s, kept maximised", qPrintable(screen)) << screen << true << true;
        }
    }
    void windowFitsItsScreen() {
        QFETCH(QString, screen);
        QFETCH(bool, kept);
        QFETCH(bool, maximized);
        QScreen* target = nullptr;
        for (QScreen* s : QGuiApplication::screens())
            if (s->name() == screen) target = s;
        QVERIFY2(target, "the laptop's screen is not configured");
        const QRect area = target->availableGeometry();
        QQmlApplicationEngine engine;
        std::optional<WindowRestore::Saved> saved;
        if (kept)  // 1180 x 820 kept on a 1920 x 1080 screen, read back as the program reads it
            saved = WindowRestore::Saved{WindowRestore::place(QRect(area.x() + 60, 40, 1180, 820), {area}, area), maximized};
        engine.setInitialProperties(saved ? WindowRestore::initialProperties(*saved) : QVariantMap{{QStringLiteral("visible"), false}});
        engine.load(QUrl(QStringLiteral("qrc:/VessanyWindow/AppWindow.qml")));
        auto* window = qobject_cast<QWindow*>(engine.rootObjects().value(0));
        QVERIFY(window);
        window->setScreen(target);
        if (saved)
            WindowRestore::show(*window, *saved);
        else
            WindowRestore::showFirst(*window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        if (maximized) QTRY_COMPARE(window->visibility(), QWindow::Maximized);
        const QRect f = window->frameGeometry();
        const QString where = QStringLiteral("frame %1,%2 %3x%4, minimum %5x%6 on %7,%8 %9x%10")
                                  .arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height())
                                  .arg(window->minimumWidth()).arg(window->minimumHeight())
                                  .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
        QVERIFY2(area.contains(f), qPrintable(where));
        QVERIFY2(window->minimumWidth() <= area.width() && window->minimumHeight() <= area.height(), qPrintable(where));
    }

    // A first start where the platform does not tell the desktop's panels
    // (Wayland's available area is the whole output): the window with its
    // title bar leaves room for a panel of `panel` px, and not much more.
    // X11's available area already leaves the panel out.
    void firstStartLeavesRoomForAPanel() {
        QFETCH(QString, platform);
        QFETCH(QRect, available);
        QFETCH(QRect, whole);
        QFETCH(int, panel);
        const QSize own(1180, 820), minimum(720, 520);  // AppWindow.qml's
        const int titleBar = 40;
        const QSize size = WindowRestore::fitted(own, minimum,
                                                 WindowRestore::firstArea(available, whole, platform).size() - QSize(0, titleBar));
        const int free = whole.height() - size.height() - titleBar;
        QVERIFY2(free >= panel && free <= panel + 16, qPrintable(QStringLiteral("%1 px left free").arg(free)));
    }
    void firstStartLeavesRoomForAPanel_data() {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("whole");
        QTest::addColumn<int>("panel");
        const QRect laptop(0, 0, 1366, 768);
        QTest::newRow("Wayland, Plasma's panel") << QStringLiteral("wayland") << laptop << laptop << 44;
        QTest::newRow("Wayland, weston's panel") << QStringLiteral("wayland") << QRect(0, 0, 1024, 640) << QRect(0, 0, 1024, 640) << 32;
        QTest::newRow("X11, a work area without the panel") << QStringLiteral("xcb") << QRect(0, 44, 1366, 724) << laptop << 44;
    }

    // Nothing stored, or something unreadable: the window keeps its own size.
    void nothingUsableStoredLeavesTheWindowAlone() {
        QFETCH(QVariant, stored);
        QTemporaryDir dir;
        const QString file = dir.filePath("preferences.json");
        if (stored.isValid()) PreferencesPlugin(file).setValue(WindowStateKeeper::kGeometryKey, stored);
        QVERIFY(!WindowRestore::fromPreferencesFile(file));
    }
    // A link to a regular file is read like the file; the place it holds opens the window.
    void aLinkToARegularFileIsRead() {
        QTemporaryDir dir;
        const QString real = dir.filePath("kept.json");
        PreferencesPlugin(real).setValue(WindowStateKeeper::kGeometryKey, QStringLiteral("10,10,400,300"));
        const QString link = dir.filePath("preferences.json");
        QVERIFY(QFile::link(real, link));
        const auto saved = WindowRestore::fromPreferencesFile(link);
        QVERIFY(saved);
        QCOMPARE(saved->geometry.size(), QSize(400, 300));
    }
    // A file past the preference file's bound is not read, though it holds a place.
    void aFilePastTheBoundIsNotRead() {
        QTemporaryDir dir;
        QFile file(dir.filePath("preferences.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray head = "{\"main_window_geometry\":\"10,10,400,300\",\"junk\":\"";
        QVERIFY(file.write(head + QByteArray(PreferencesPlugin::kMaxFileBytes - head.size(), 'x') + "\"}") > 0);
        file.close();
        QVERIFY(!WindowRestore::fromPreferencesFile(file.fileName()));
    }
    void nothingUsableStoredLeavesTheWindowAlone_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("nothing") << QVariant();
        QTest::newRow("three numbers") << QVariant(QStringLiteral("1,2,3"));
        QTest::newRow("words") << QVariant(QStringLiteral("a,b,c,d"));
        QTest::newRow("no size") << QVariant(QStringLiteral("10,10,0,300"));
        QTest::newRow("not text") << QVariant(42);
    }

    void placement() {
        QFETCH(QRect, stored);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, expected);
        QFETCH(QMargins, frame);
        QCOMPARE(WindowRestore::place(stored, screens, QRect(0, 0, 1920, 1040), frame), expected);
    }
    void placement_data() {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("expected");
        // What the window manager adds around the window: none unless a row says.
        QTest::addColumn<QMargins>("frame");
        const QRect primary(0, 0, 1920, 1040);
        const QRect right(1920, 0, 1280, 1024);
        QTest::newRow("inside") << QRect(100, 100, 800, 600) << QList<QRect>{primary} << QRect(100, 100, 800, 600) << QMargins();
        QTest::newRow("title strip half out") << QRect(-400, 20, 800, 600) << QList<QRect>{primary}
                                              << QRect(-400, 20, 800, 600) << QMargins();
        QTest::newRow("on the second screen") << QRect(2100, 100, 800, 600) << QList<QRect>{primary, right}
                                              << QRect(2100, 100, 800, 600) << QMargins();
        QTest::newRow("second screen gone") << QRect(2100, 100, 800, 600) << QList<QRect>{primary}
                                            << QRect(560, 220, 800, 600) << QMargins();
        QTest::newRow("title bar above the top") << QRect(100, -590, 800, 600) << QList<QRect>{primary}
                                                 << QRect(560, 220, 800, 600) << QMargins();
        QTest::newRow("only a sliver left") << QRect(1880, 100, 800, 600) << QList<QRect>{primary}
                                            << QRect(560, 220, 800, 600) << QMargins();
        QTest::newRow("larger than the screen") << QRect(5000, 0, 2500, 1400) << QList<QRect>{primary}
                                                << QRect(0, 0, 1920, 1040) << QMargins();
        // Kept at 100 %, the screen now at 200 %: the whole window on it.
        const QRect halved(0, 0, 960, 520);
        QTest::newRow("screen smaller than the place") << QRect(100, 50, 1300, 860) << QList<QRect>{halved}
                                                       << QRect(0, 0, 960, 520) << QMargins();
        QTest::newRow("only taller than the screen") << QRect(300, 40, 600, 860) << QList<QRect>{halved}
                                                     << QRect(300, 0, 600, 520) << QMargins();
        QTest::newRow("larger than the second screen") << QRect(2000, 100, 1400, 1100) << QList<QRect>{primary, right}
                                                       << QRect(1920, 0, 1280, 1024) << QMargins();
        // Its title bar above it on the screen too.
        QTest::newRow("smaller screen, under a title bar") << QRect(100, 50, 1300, 860) << QList<QRect>{halved}
                                                           << QRect(0, 30, 960, 490) << QMargins(0, 30, 0, 0);
        QTest::newRow("centred, under a title bar") << QRect(5000, 0, 2500, 1400) << QList<QRect>{primary}
                                                    << QRect(0, 30, 1920, 1010) << QMargins(0, 30, 0, 0);
    }
};

QTEST_MAIN(TestWindowStateKeeper)
#include "tst_window_state_keeper.moc"
