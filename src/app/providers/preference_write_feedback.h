#pragma once
#include "app_export.h"
#include "platform/preferences_plugin.h"
#include <QString>
#include <QVariant>
#include <functional>

class S;

// What the user reads when a change could not be stored, and why: the disk
// full, the disk read-only, or the settings file not written for another reason.
namespace PreferenceWriteFeedback {
// A cause the store did not name reads as the settings file not written.
APP_EXPORT QString textOf(PreferencesPlugin::WriteFailure failure, const S& s);

// Tells the user why a change was not stored (the root shows it as a toast).
using Tell = std::function<void(PreferencesPlugin::WriteFailure)>;
// The one road of a preference a control writes. True once stored; else the
// store keeps what it had, `tell` hears why, once, and the control is to show
// the stored value again.
APP_EXPORT bool write(PreferencesPlugin& store, const QString& key, const QVariant& value, const Tell& tell);
APP_EXPORT bool remove(PreferencesPlugin& store, const QString& key, const Tell& tell);
// The same for a write made through a typed reader of the store (`stored`: what it answered).
APP_EXPORT bool reported(bool stored, PreferencesPlugin& store, const QString& key, const Tell& tell);
}  // namespace PreferenceWriteFeedback
