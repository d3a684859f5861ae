/*
 * Builds two callbacks that read the preference store when called, not when built, so a language
 * change counts from the next call.
 */
#include "data/services/preferences/scan_sync_settings.h"
#include "platform/preferences_plugin.h"
#include <QLocale>

namespace {
const QString kScanSyncClientIdKey = QStringLiteral("scan_sync_v2_client_id");
}  // namespace

ScanSyncSettings ScanSyncSettings::fromPreferences(PreferencesPlugin& preferences) {
    ScanSyncSettings settings;
    settings.chineseMode = [&preferences] {
        const QString code = preferences.value(QStringLiteral("language_code")).toString();
        // A stored choice wins over the system: "en" gives false on a Chinese system, and "zh_CN"
        // or "ZH" gives true.
        if (!code.isEmpty()) return code.toLower().startsWith(QStringLiteral("zh"));
        return QLocale::system().name().toLower().startsWith(QStringLiteral("zh"));
    };
    settings.clientId = [&preferences](const QString& fresh) {
        const QString stored = preferences.value(kScanSyncClientIdKey).toString();
        // Once an id is stored, `fresh` is ignored.
        if (!stored.isEmpty()) return stored;
        preferences.setValue(kScanSyncClientIdKey, fresh);
        return fresh;
    };
    return settings;
}
