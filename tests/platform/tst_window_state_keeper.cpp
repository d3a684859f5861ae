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
}  // namespace

class TestWindowStateKeeper : public QObject {
    Q_OBJECT
private slots:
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

    // A place no screen shows any more comes back centred on the primary screen.
    void offScreenPositionComesBackCentred() {
        QTemporaryDir dir;
        const QString file = dir.filePath("preferences.json");
        PreferencesPlugin(file).setValue(WindowStateKeeper::kGeometryKey, QStringLiteral("5000,4000,400,300"));
        Run run(file);
        QVERIFY(run.window);
        QCOMPARE(run.window->size(), QSize(400, 300));
        QCOMPARE(run.window->geometry().center(), primaryArea().center());
    }

    // Nothing stored, or something unreadable: the window keeps its own size.
    void nothingUsableStoredLeavesTheWindowAlone() {
        QFETCH(QVariant, stored);
        QTemporaryDir dir;
        const QString file = dir.filePath("preferences.json");
        if (stored.isValid()) PreferencesPlugin(file).setValue(WindowStateKeeper::kGeometryKey, stored);
        QVERIFY(!WindowRestore::fromPreferencesFile(file));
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
        QCOMPARE(WindowRestore::place(stored, screens, QRect(0, 0, 1920, 1040)), expected);
    }
    void placement_data() {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("expected");
        const QRect primary(0, 0, 1920, 1040);
        const QRect right(1920, 0, 1280, 1024);
        QTest::newRow("inside") << QRect(100, 100, 800, 600) << QList<QRect>{primary} << QRect(100, 100, 800, 600);
        QTest::newRow("title strip half out") << QRect(-400, 20, 800, 600) << QList<QRect>{primary}
                                              << QRect(-400, 20, 800, 600);
        QTest::newRow("on the second screen") << QRect(2100, 100, 800, 600) << QList<QRect>{primary, right}
                                              << QRect(2100, 100, 800, 600);
        QTest::newRow("second screen gone") << QRect(2100, 100, 800, 600) << QList<QRect>{primary}
                                            << QRect(560, 220, 800, 600);
        QTest::newRow("title bar above the top") << QRect(100, -590, 800, 600) << QList<QRect>{primary}
                                                 << QRect(560, 220, 800, 600);
        QTest::newRow("only a sliver left") << QRect(1880, 100, 800, 600) << QList<QRect>{primary}
                                            << QRect(560, 220, 800, 600);
        QTest::newRow("larger than the screen") << QRect(5000, 0, 2500, 1400) << QList<QRect>{primary}
                                                << QRect(0, 0, 1920, 1040);
    }
};

QTEST_MAIN(TestWindowStateKeeper)
#include "tst_window_state_keeper.moc"
