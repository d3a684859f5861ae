#include "generated_plugin_registrant.h"

#include "app_settings_plugin.h"
#include "bluetooth_le_plugin.h"
#include "camera_scanner_plugin.h"
#include "connectivity_plugin.h"
#include "file_selector_plugin.h"
#include "network_info_plugin.h"
#include "open_file_plugin.h"
#include "package_info_plugin.h"
#include "path_provider_plugin.h"
#include "photo_library_plugin.h"
#include "plugin_registry.h"
#include "preferences_plugin.h"
#include "service_discovery_plugin.h"
#include "sqlite_plugin.h"
#include "url_launcher_plugin.h"
#include "video_player_plugin.h"
#include "web_rtc_plugin.h"
#include "web_view_plugin.h"

void registerGeneratedPlugins(PluginRegistry* registry) {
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
