/*
 * Adapts the audio provider and the settings record to what the volume controls read and call.
 * Nothing is cached: getters ask the providers each time, and a change in either one raises the
 * same volumeChanged signal.
 */
#include "presentation/widgets/device_player_volume.h"
#include "my_app.h"
#include "providers/device_audio_provider.h"
#include "providers/device_settings_provider.h"

DevicePlayerVolume::DevicePlayerVolume(DeviceAudioProvider& audio, DeviceSettingsProvider& settings, QObject* parent)
    : PlayerVolumeSource(parent), m_audio(audio), m_settings(settings) {
    // This one signal also stands for the limit and the mute state, so a listener reads again each
    // value it shows.
    connect(&m_audio, &DeviceAudioProvider::changed, this, &PlayerVolumeSource::volumeChanged);
    // The display mode is the settings record's.
    connect(&m_settings, &DeviceSettingsProvider::changed, this, &PlayerVolumeSource::volumeChanged);
}

DevicePlayerVolume* DevicePlayerVolume::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::playerVolume); }

QString DevicePlayerVolume::currentVolume() const {
    const int raw = m_audio.currentVolumeRaw();
    // A negative raw value means there is no volume to show and gives an empty string; 0 gives
    // "0", so silence and unknown stay apart.
    return raw < 0 ? QString() : QString::number(raw);
}

QString DevicePlayerVolume::maxVolumeLimit() const { return m_audio.maxVolumeLimitText(); }

bool DevicePlayerVolume::linear() const {
    // Show mode 1 shows the raw number; 0 (and unknown) shows dB.
    const auto& settings = m_settings.settings();
    // Without a settings record the && stops before the dereference, and a record lacking the
    // field falls back to 0; both give false.
    return settings && settings->data.audio.volumeShowMode.value_or(0) == 1;
}

// The provider takes the flag first. Bool and double convert silently, so swapped arguments would
// still compile: (40.0, true) would arrive as volume 1 with sending on.
void DevicePlayerVolume::setVolume(double rawVolume, bool send) { m_audio.updateDeviceVolume(send, rawVolume); }

// Reads again without blanking what is shown meanwhile.
void DevicePlayerVolume::refresh() { m_audio.refreshCurrentVolumeAboutInfo(); }

QVariantMap DevicePlayerVolume::checkCanAdjust() const { return m_audio.checkCanAdjustVolumeSync(); }

bool DevicePlayerVolume::musicMuted() const { return m_audio.musicMutedShown(); }
bool DevicePlayerVolume::canToggleMusicMute() const { return m_audio.canToggleMusicMute(); }
bool DevicePlayerVolume::musicMutePending() const { return m_audio.musicMutePending(); }
QCoro::Task<bool> DevicePlayerVolume::setMusicMuted(bool muted) { return m_audio.setMusicMuted(muted); }
QString DevicePlayerVolume::deviceKey() const { return m_audio.deviceKey(); }
void DevicePlayerVolume::refreshAudioStatus() { m_audio.requestAudioOutput(); }
#include "moc_device_player_volume.cpp"
