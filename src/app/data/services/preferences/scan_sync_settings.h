#pragma once
#include "app_export.h"
#include <QString>
#include <functional>

class PreferencesPlugin;

// What the scan calls need from the app's settings, read here so the device
// client never reaches a preference store: the language choice (folder
// statuses are shown in Chinese) and this app's scan sync client id, which
// must survive restarts.
struct APP_EXPORT ScanSyncSettings {
    std::function<bool()> chineseMode;
    // The stored id; `fresh` is stored and answered when there is none.
    std::function<QString(const QString& fresh)> clientId;

    // Backed by `preferences`, which outlives the settings; without a stored
    // language choice, the system locale decides.
    static ScanSyncSettings fromPreferences(PreferencesPlugin& preferences);
};
