/*
 * Joins the session and the player's audio into the inputs the hardware volume keys work from. A
 * change on either side is passed on as changed(), and the other methods read from or forward to
 * those two objects, which are held by reference and must outlive this one.
 */
#include "providers/app_hardware_volume_inputs.h"
#include "data/services/session/current_device_source.h"
#include "providers/device_audio_provider.h"

AppHardwareVolumeInputs::AppHardwareVolumeInputs(CurrentDeviceSource& session, DeviceAudioProvider& audio, QObject* parent)
    : HardwareVolumeInputs(parent), m_session(session), m_audio(audio) {
    m_session.observeCurrentDevice(this, [this] { emit changed(); });
    connect(&m_audio, &DeviceAudioProvider::changed, this, &HardwareVolumeInputs::changed);
}

bool AppHardwareVolumeInputs::deviceUsable() const {
    return m_session.currentDevice() && !m_session.isConnecting() && m_session.isCurrentDeviceHealthy();
}

DeviceAudioState AppHardwareVolumeInputs::audio() const { return m_audio.audio(); }

bool AppHardwareVolumeInputs::canAdjust() const {
    const QVariant can = m_audio.checkCanAdjustVolumeSync().value(QStringLiteral("canAdjust"));
    // Only a real bool counts: a missing value, or a number that toBool() would turn into true,
    // means no.
    return can.typeId() == QMetaType::Bool && can.toBool();
}

void AppHardwareVolumeInputs::setRawVolume(double raw) { m_audio.updateDeviceVolume(true, raw); }

QCoro::Task<bool> AppHardwareVolumeInputs::requestAudioStatus() { return m_audio.requestAudioStatus(); }
#include "moc_app_hardware_volume_inputs.cpp"
