#include "app_main.h"
#include "generated_plugin_registrant.h"
#include "presentation/app/scene_graph_setup.h"
#include "platform/plugin_registry.h"
#include "single_instance.h"
#include <QApplication>
#include <QIcon>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <malloc.h>

int main(int argc, char** argv) {
    // A few malloc arenas are enough for a GUI program; one per busy thread
    // keeps megabytes of freed memory in each.
    mallopt(M_ARENA_MAX, 2);

    // The application's identity, as a bundle would give it: it names the
    // folders where preferences, the database and the logs live.
    QCoreApplication::setOrganizationName(QStringLiteral("Vessany"));
    QCoreApplication::setApplicationName(QStringLiteral("VessanyHome"));

    // One program per data folder. Asked before the application object, so a
    // second start hands over and ends without opening the display.
    SingleInstance instance(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
                            SingleInstance::keyFor(QStringLiteral(VSN_APP_ID),
                                                   QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    switch (instance.claim(SingleInstance::activationTokenFromEnvironment())) {
    case SingleInstance::Role::Primary:
        break;
    case SingleInstance::Role::Secondary:
        return 0;
    case SingleInstance::Role::Failed:
        std::fprintf(stderr, "Vessany Home is already running but does not answer.\n");
        return 1;
    }

    // The embedded web view renders through shared GL contexts; they must be
    // asked for before the application exists, though the view loads later.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    SceneGraphSetup::useForEveryWindow();
    // Widgets only for the desktop's file dialogs (the photo and calibration file pickers).
    QApplication application(argc, argv);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vessany Home"));
    instance.listen();
    QObject::connect(&instance, &SingleInstance::raiseRequested, &application, &SingleInstance::raiseWindows);

    // The desktop entry, the AppStream record and Wayland's app id share it.
    QGuiApplication::setDesktopFileName(QStringLiteral(VSN_APP_ID));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(VSN_APP_ID),
                                                    QIcon(QStringLiteral(":/runner/" VSN_APP_ID ".svg"))));
    QGuiApplication::setQuitOnLastWindowClosed(true);

    PluginRegistry registry;
    registerGeneratedPlugins(&registry);
    // What start-up built and dropped (QML compilation, first replies) goes
    // back to the system once the first screen has settled.
    QTimer::singleShot(std::chrono::seconds(15), &application, [] { malloc_trim(0); });
    return App::main(registry);
}
