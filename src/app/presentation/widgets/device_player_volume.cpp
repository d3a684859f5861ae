#include "presentation/widgets/device_player_volume.h"
#include "my_app.h"
#include "providers/device_settings_provider.h"

DevicePlayerVolume::DevicePlayerVolume(DeviceSettingsProvider& settings, QObject* parent)
    : PlayerVolumeSource(parent), m_settings(settings) {
    connect(&m_settings, &DeviceSettingsProvider::changed, this, &PlayerVolumeSource::volumeChanged);
}

DevicePlayerVolume* DevicePlayerVolume::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::playerVolume); }

QString DevicePlayerVolume::currentVolume() const {
    const int raw = m_settings.currentVolumeRaw();
    return raw < 0 ? QString() : QString::number(raw);
}

QString DevicePlayerVolume::maxVolumeLimit() const { return m_settings.maxVolumeLimitText(); }

bool DevicePlayerVolume::linear() const {
    // Show mode 1 shows the raw number; 0 (and unknown) shows dB.
    const auto& settings = m_settings.settings();
    return settings && settings->data.audio.volumeShowMode.value_or(0) == 1;
}

void DevicePlayerVolume::setVolume(double rawVolume, bool send) { m_settings.updateDeviceVolume(send, rawVolume); }

// Reads again without blanking what is shown meanwhile.
void DevicePlayerVolume::refresh() { m_settings.refreshCurrentVolumeAboutInfo(); }

QVariantMap DevicePlayerVolume::checkCanAdjust() const { return m_settings.checkCanAdjustVolumeSync(); }

bool DevicePlayerVolume::musicMuted() const { return m_settings.musicMutedShown(); }
bool DevicePlayerVolume::canToggleMusicMute() const { return m_settings.canToggleMusicMute(); }
bool DevicePlayerVolume::musicMutePending() const { return m_settings.musicMutePending(); }
QCoro::Task<bool> DevicePlayerVolume::setMusicMuted(bool muted) { return m_settings.setMusicMuted(muted); }
QString DevicePlayerVolume::deviceKey() const { return m_settings.deviceKey(); }
void DevicePlayerVolume::refreshAudioStatus() { m_settings.requestAudioOutput(); }
