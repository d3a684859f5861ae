#pragma once
#include "app_export.h"
#include "platform/preferences_plugin.h"
#include <QString>

class S;

// What the user reads when a change could not be stored, and why: the disk
// full, the disk read-only, or the settings file not written for another reason.
namespace PreferenceWriteFeedback {
// A cause the store did not name reads as the settings file not written.
APP_EXPORT QString textOf(PreferencesPlugin::WriteFailure failure, const S& s);
}  // namespace PreferenceWriteFeedback
