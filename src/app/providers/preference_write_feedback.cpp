#include "providers/preference_write_feedback.h"
#include "app_localizations.h"
#include "core/log/log_categories.h"

bool PreferenceWriteFeedback::reported(bool stored, PreferencesPlugin& store, const QString& key, const Tell& tell) {
    if (stored) return true;
    qCWarning(lcPreferences).noquote() << "[Preferences] a setting was not stored:" << key;
    if (tell) tell(store.lastWriteFailure());
    return false;
}

bool PreferenceWriteFeedback::write(PreferencesPlugin& store, const QString& key, const QVariant& value, const Tell& tell) {
    return reported(store.setValue(key, value), store, key, tell);
}

bool PreferenceWriteFeedback::remove(PreferencesPlugin& store, const QString& key, const Tell& tell) {
    return reported(store.remove(key), store, key, tell);
}

QString PreferenceWriteFeedback::textOf(PreferencesPlugin::WriteFailure failure, const S& s) {
    switch (failure) {
    case PreferencesPlugin::WriteFailure::diskFull: return s.settingNotSavedDiskFull();
    case PreferencesPlugin::WriteFailure::readOnly: return s.settingNotSavedReadOnly();
    case PreferencesPlugin::WriteFailure::none:
    case PreferencesPlugin::WriteFailure::other: break;
    }
    return s.settingNotSavedFailed();
}
