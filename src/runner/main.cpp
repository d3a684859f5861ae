#include "app_main.h"
#include "generated_plugin_registrant.h"
#include "platform/plugin_registry.h"
#include <QGuiApplication>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    // The application's identity, as a bundle would give it: it names the
    // folders where preferences, the database and the logs live.
    QGuiApplication::setOrganizationName(QStringLiteral("Vessany"));
    QGuiApplication::setApplicationName(QStringLiteral("VessanyHome"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vessany Home"));
    QGuiApplication::setQuitOnLastWindowClosed(true);

    PluginRegistry registry;
    registerGeneratedPlugins(&registry);
    return App::main(registry);
}
