/*
 * Keeps one on/off setting in memory and in the preference store. A change is stored first and
 * taken into memory only if that succeeds, and every path that tries a write or loads ends in the
 * change signal.
 */
#include "providers/volume_slider_settings_provider.h"
#include "my_app.h"
#include "platform/preferences_plugin.h"
#include "core/log/log_categories.h"

namespace {
// The name under which the choice is stored; with another name, existing choices would read as
// absent and turn to on.
const QString kGradualKey = QStringLiteral("enable_gradual_volume_slider_control");
}

VolumeSliderSettingsProvider::VolumeSliderSettingsProvider(PreferencesPlugin& store, PreferenceWriteFeedback::Tell tell,
                                                           QObject* parent)
    : QObject(parent), m_store(store), m_tell(std::move(tell)) {}

void VolumeSliderSettingsProvider::setEnableGradualVolumeSliding(bool value) {
    if (value == m_gradual) return;
    if (!PreferenceWriteFeedback::write(m_store, kGradualKey, value, m_tell)) {
        emit enableGradualVolumeSlidingChanged();  // the switch goes back to the stored value
        return;
    }
    m_gradual = value;
    emit enableGradualVolumeSlidingChanged();
}

void VolumeSliderSettingsProvider::loadSettings() {
    const QVariant stored = m_store.value(kGradualKey);
    if (!stored.isValid()) m_gradual = true;
    else if (stored.typeId() == QMetaType::Bool) m_gradual = stored.toBool();
    else qCDebug(lcUi).noquote() << "[VolumeSliderSettings] Failed to load settings: invalid stored value";
    emit enableGradualVolumeSlidingChanged();
}

VolumeSliderSettingsProvider* VolumeSliderSettingsProvider::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::volumeSliderSettings); }
#include "moc_volume_slider_settings_provider.cpp"
