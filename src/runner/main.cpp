#include "single_instance.h"
#include "window/app_start.h"
#include "window/found_tunables.h"
#include "window/event_loop_exit_guard.h"
#include "window/material_surfaces.h"
#include "window/quit_signal_watcher.h"
#include "window/renderer_choice.h"
#include "window/scene_graph_setup.h"
#include "window/start_log.h"
#include "window/window_restore.h"
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <dlfcn.h>
#include <malloc.h>
#include <memory>

namespace {
// Waits for the window's first frame, or for the end: the window closed, a
// quit signal, or a window the display never shows (no frame comes then).
bool waitForFirstFrame(QQuickWindow& window, QuitSignalWatcher& quitWatcher) {
    QEventLoop loop;
    bool drawn = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, [&] { drawn = true; loop.quit(); });
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, &loop, &QEventLoop::quit);
    QObject::connect(&quitWatcher, &QuitSignalWatcher::quitRequested, &loop, &QEventLoop::quit);
    QTimer unexposed;
    unexposed.setSingleShot(true);
    QObject::connect(&unexposed, &QTimer::timeout, &loop, &QEventLoop::quit);
    unexposed.start(std::chrono::seconds(2));
    loop.exec();
    return drawn;
}

// The App library beside the window library: the program's RPATH folder.
AppEntry loadAppEntry() {
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/../" VSN_PRIVATE_LIBDIR "/") +
                         QLatin1String(kAppEntryLibrary);
    void* handle = dlopen(QDir::cleanPath(path).toLocal8Bit().constData(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "Vessany Home cannot load its library: %s\n", dlerror());
        return nullptr;
    }
    return reinterpret_cast<AppEntry>(dlsym(handle, kAppEntrySymbol));
}
}  // namespace

int main(int argc, char** argv) {
    // The launcher's allocator setting is this program's alone.
    FoundTunables::handBack();
    AppStart start;
    start.sinceMain.start();
    // A few malloc arenas are enough for a GUI program; one per busy thread
    // keeps megabytes of freed memory in each.
    mallopt(M_ARENA_MAX, 2);
    // Pictures' buffers (a cover, a decoded page of rows) get mappings of their own and go
    // back to the system when freed: glibc's threshold otherwise climbs with the first large
    // buffer freed, and later ones stay in the heap after their page has closed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);

    // The application's identity, as a bundle would give it: it names the
    // folders where preferences, the database and the logs live.
    QCoreApplication::setOrganizationName(QStringLiteral("Vessany"));
    QCoreApplication::setApplicationName(QStringLiteral("VessanyHome"));

    // One program per data folder. Asked before the application object, so a
    // second start hands over and ends without opening the display.
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    SingleInstance instance(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
                            SingleInstance::keyFor(QStringLiteral(VSN_APP_ID), dataFolder));
    switch (instance.claim(SingleInstance::activationTokenFromEnvironment())) {
    case SingleInstance::Role::Primary:
        break;
    case SingleInstance::Role::Secondary:
        return 0;
    case SingleInstance::Role::Failed:
        std::fprintf(stderr, "Vessany Home is already running but does not answer.\n");
        return 1;
    }

    // Without a GPU the app draws with Qt Quick's software renderer, and opens no OpenGL at all.
    const std::optional<RendererChoice::Renderer> chosenRenderer = RendererChoice::beforeApplication();
    // The embedded web view renders through shared GL contexts; they must be
    // asked for before the application exists, though the view loads later.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    SceneGraphSetup::useForEveryWindow();
    // Widgets only for the desktop's file dialogs (the photo and calibration file pickers).
    QApplication application(argc, argv);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vessany Home"));
    instance.listen();
    QObject::connect(&instance, &SingleInstance::raiseRequested, &application, &SingleInstance::raiseWindows);
    // Before the first window: a machine without a GPU draws with Qt Quick's own renderer.
    RendererChoice::applyForEveryWindow(chosenRenderer);
    QuitSignalWatcher quitWatcher;  // SIGTERM/SIGINT end the app like closing its window
    // Losing the display makes Qt call exit() under the running threads.
    EventLoopExitGuard exitGuard({});

    // The desktop entry, the AppStream record and Wayland's app id share it.
    QGuiApplication::setDesktopFileName(QStringLiteral(VSN_APP_ID));
    QGuiApplication::setQuitOnLastWindowClosed(true);
    QQuickStyle::setStyle(QStringLiteral("Material"));

    // The window first, where it was left, with the splash's backdrop: the
    // App library and its thousand QML types are loaded after that frame.
    auto engine = std::make_unique<QQmlApplicationEngine>();
    MaterialSurfaces::fitTo(*engine);
    engine->addImportPath(QStringLiteral("qrc:/"));
    const auto saved = WindowRestore::fromPreferencesFile(dataFolder + QStringLiteral("/preferences.json"));
    // Hidden until its size and place are set: shown at once, it would open at its default size.
    engine->setInitialProperties(saved ? WindowRestore::initialProperties(*saved)
                                       : QVariantMap{{QStringLiteral("visible"), false}});
    engine->load(QUrl(QString::fromLatin1(kAppWindowUrl)));
    auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().value(0));
    if (!window) return 1;
    if (saved) {
        WindowRestore::show(*window, *saved);
        start.restoredGeometry = saved->geometry;
    } else {
        WindowRestore::showFirst(*window);
    }
    if (waitForFirstFrame(*window, quitWatcher)) {
        start.firstFrameMs = start.sinceMain.elapsed();
        qCInfo(lcStart).noquote() << "[Main] first frame after" << start.firstFrameMs << "ms";
    } else if (window->isVisible()) {
        // A busy machine may draw it after the wait gave up: the line still says when it came.
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [since = start.sinceMain] { qCInfo(lcStart).noquote() << "[Main] first frame after" << since.elapsed() << "ms, late"; },
            Qt::SingleShotConnection);
    }
    if (quitWatcher.wasRequested() || !window->isVisible()) return 0;
    // After the first frame: the icon's SVG engine is two more libraries to load.
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(VSN_APP_ID),
                                                    QIcon(QStringLiteral(":/runner/" VSN_APP_ID ".svg"))));

    const AppEntry entry = loadAppEntry();
    if (!entry) return 1;
    start.engine = engine.release();
    start.window = window;
    start.quitWatcher = &quitWatcher;
    start.exitGuard = &exitGuard;
    return entry(&start);
}
