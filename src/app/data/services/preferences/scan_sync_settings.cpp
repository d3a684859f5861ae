#include "data/services/preferences/scan_sync_settings.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include <QLocale>

namespace {

const QString kScanSyncClientIdKey = QStringLiteral("scan_sync_v2_client_id");

PreferencesPlugin* scanSettingsStore(PreferencesPlugin* injected) {
    if (injected) return injected;
    PluginRegistry* registry = PluginRegistry::current();
    return registry ? registry->find<PreferencesPlugin>() : nullptr;
}

}  // namespace

ScanSyncSettings ScanSyncSettings::fromPreferences(PreferencesPlugin* preferences) {
    ScanSyncSettings settings;
    settings.chineseMode = [preferences] {
        if (PreferencesPlugin* prefs = scanSettingsStore(preferences)) {
            const QString code = prefs->value(QStringLiteral("language_code")).toString();
            if (!code.isEmpty()) return code.toLower().startsWith(QStringLiteral("zh"));
        }
        return QLocale::system().name().toLower().startsWith(QStringLiteral("zh"));
    };
    settings.clientId = [preferences](const QString& fresh) {
        PreferencesPlugin* prefs = scanSettingsStore(preferences);
        if (prefs) {
            const QString stored = prefs->value(kScanSyncClientIdKey).toString();
            if (!stored.isEmpty()) return stored;
            prefs->setValue(kScanSyncClientIdKey, fresh);
        }
        return fresh;
    };
    return settings;
}
