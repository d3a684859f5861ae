/*
 * Registers the platform plugins with the registry, which the runner does before it hands that
 * registry to the application's main function. Each plugin gets a registrar requested under its
 * own class name and attaches itself through its static registerWith. Nothing is returned, so the
 * caller gets no result to check. A further plugin needs both its header above and its own line in
 * the function.
 */
#include "generated_plugin_registrant.h"

#include "platform/app_settings_plugin.h"
#include "platform/bluetooth_le_plugin.h"
#include "platform/camera_scanner_plugin.h"
#include "platform/connectivity_plugin.h"
#include "platform/file_selector_plugin.h"
#include "platform/network_info_plugin.h"
#include "platform/open_file_plugin.h"
#include "platform/package_info_plugin.h"
#include "platform/path_provider_plugin.h"
#include "platform/photo_library_plugin.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "platform/service_discovery_plugin.h"
#include "platform/sqlite_plugin.h"
#include "platform/url_launcher_plugin.h"
#include "platform/video_player_plugin.h"
#include "platform/web_rtc_plugin.h"
#include "platform/web_view_plugin.h"

// The registry is used without a null check, so the caller must pass a valid one; the runner
// passes the address of a local that lives until the application's main function returns.
void registerGeneratedPlugins(PluginRegistry* registry) {
    // The name is plain text that the compiler does not compare with the class beside it, so
    // renaming a class means changing its string by hand as well.
    AppSettingsPlugin::registerWith(registry->registrarFor(QStringLiteral("AppSettingsPlugin")));
    ServiceDiscoveryPlugin::registerWith(registry->registrarFor(QStringLiteral("ServiceDiscoveryPlugin")));
    ConnectivityPlugin::registerWith(registry->registrarFor(QStringLiteral("ConnectivityPlugin")));
    FileSelectorPlugin::registerWith(registry->registrarFor(QStringLiteral("FileSelectorPlugin")));
    BluetoothLePlugin::registerWith(registry->registrarFor(QStringLiteral("BluetoothLePlugin")));
    WebRtcPlugin::registerWith(registry->registrarFor(QStringLiteral("WebRtcPlugin")));
    CameraScannerPlugin::registerWith(registry->registrarFor(QStringLiteral("CameraScannerPlugin")));
    NetworkInfoPlugin::registerWith(registry->registrarFor(QStringLiteral("NetworkInfoPlugin")));
    OpenFilePlugin::registerWith(registry->registrarFor(QStringLiteral("OpenFilePlugin")));
    PackageInfoPlugin::registerWith(registry->registrarFor(QStringLiteral("PackageInfoPlugin")));
    PathProviderPlugin::registerWith(registry->registrarFor(QStringLiteral("PathProviderPlugin")));
    PhotoLibraryPlugin::registerWith(registry->registrarFor(QStringLiteral("PhotoLibraryPlugin")));
    PreferencesPlugin::registerWith(registry->registrarFor(QStringLiteral("PreferencesPlugin")));
    SqlitePlugin::registerWith(registry->registrarFor(QStringLiteral("SqlitePlugin")));
    UrlLauncherPlugin::registerWith(registry->registrarFor(QStringLiteral("UrlLauncherPlugin")));
    VideoPlayerPlugin::registerWith(registry->registrarFor(QStringLiteral("VideoPlayerPlugin")));
    WebViewPlugin::registerWith(registry->registrarFor(QStringLiteral("WebViewPlugin")));
}
