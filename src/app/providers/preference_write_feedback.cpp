#include "providers/preference_write_feedback.h"
#include "app_localizations.h"

QString PreferenceWriteFeedback::textOf(PreferencesPlugin::WriteFailure failure, const S& s) {
    switch (failure) {
    case PreferencesPlugin::WriteFailure::diskFull: return s.settingNotSavedDiskFull();
    case PreferencesPlugin::WriteFailure::readOnly: return s.settingNotSavedReadOnly();
    case PreferencesPlugin::WriteFailure::none:
    case PreferencesPlugin::WriteFailure::other: break;
    }
    return s.settingNotSavedFailed();
}
