#include "presentation/widgets/device_player_volume.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/json/json_reader.h"
#include "core/json/ordered_json.h"
#include "core/log/log_categories.h"
#include "data/services/device_api/device_settings_api.h"
#include "data/services/session/current_device_source.h"
#include "my_app.h"
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace {
const QString kTag = QStringLiteral("[PlayerVolume] ");
constexpr double kMaxRaw = 64;

// A volume field as text: numbers arrive as numbers or text; blank is none.
std::optional<QString> volumeText(const QJsonValue& v) {
    std::optional<QString> text = JsonReader::optionalText(v);
    if (text) *text = text->trimmed();
    if (!text || text->isEmpty()) return std::nullopt;
    return text;
}
}  // namespace

DevicePlayerVolume::DevicePlayerVolume(CurrentDeviceSource& device, DeviceSettingsApi& settings, Clock& clock,
                                       QObject* parent)
    : PlayerVolumeSource(parent), m_device(device), m_settings(settings), m_clock(clock) {
    m_device.observeCurrentDevice(this, [this] { followDevice(); });
    followDevice();
}

DevicePlayerVolume* DevicePlayerVolume::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::playerVolume); }

void DevicePlayerVolume::followDevice() {
    const CurrentDevice device = m_device.currentDeviceValue();
    const bool online = m_device.linkState() == DeviceLinkState::online;
    if (device.address != m_address || device.generation != m_generation) {
        // Another player, or the same one connected again: what was read belongs to the old link.
        m_address = device.address;
        m_generation = device.generation;
        m_pendingDeviceValue.reset();
        m_lastSentValue.reset();
        m_reading = false;
        if (!m_currentVolume.isEmpty() || !m_maxVolumeLimit.isEmpty()) {
            m_currentVolume.clear();
            m_maxVolumeLimit.clear();
            emit volumeChanged();
        }
    }
    if (online && m_currentVolume.isEmpty()) refresh();
}

bool DevicePlayerVolume::sameDevice(quint64 generation, const QString& address) const {
    const CurrentDevice now = m_device.currentDeviceValue();
    return now.generation == generation && now.address == address && m_generation == generation;
}

void DevicePlayerVolume::refresh() {
    if (m_reading || m_address.isEmpty() || m_device.linkState() != DeviceLinkState::online) return;
    Async::startDetached(
        [](DevicePlayerVolume* self) -> QCoro::Task<> { co_await self->readAudioStatus(); }(this), "player volume read");
}

QCoro::Task<bool> DevicePlayerVolume::readAudioStatus() {
    if (m_address.isEmpty()) co_return false;
    QPointer<DevicePlayerVolume> self(this);
    const quint64 generation = m_generation;
    const QString address = m_address;
    m_reading = true;
    const ApiResult<QJsonObject> reply = co_await m_settings.getAudioStatus(address);
    if (!self) co_return false;
    if (!sameDevice(generation, address)) co_return false;
    m_reading = false;
    if (!reply.ok()) {
        qCInfo(lcUi).noquote() << kTag + QStringLiteral("音频状态读取失败: ") + reply.error.message;
        co_return false;
    }
    const std::optional<QString> volume = volumeText(reply->value(QStringLiteral("currentVolume")));
    const std::optional<QString> limit = volumeText(reply->value(QStringLiteral("maxVolumeLimit")));
    bool changed = false;
    if (volume && *volume != m_currentVolume) {
        m_currentVolume = *volume;
        changed = true;
    }
    if (limit && *limit != m_maxVolumeLimit) {
        m_maxVolumeLimit = *limit;
        changed = true;
    }
    if (changed) emit volumeChanged();
    co_return true;
}

void DevicePlayerVolume::setVolume(double rawVolume, bool send) {
    if (!std::isfinite(rawVolume)) return;
    bool limitOk = false;
    const double limit = (m_maxVolumeLimit.isEmpty() ? QStringLiteral("0") : m_maxVolumeLimit).toDouble(&limitOk);
    const double ceiling = (limitOk && std::isfinite(limit) ? limit : 0) + kMaxRaw;
    // Past the limit the row shows the limit and the last value sent below it stays in force.
    const bool overLimit = rawVolume > ceiling;
    const double value = overLimit ? ceiling : rawVolume;
    const QString shown = QString::number(qint64(std::trunc(std::clamp(value, 0.0, kMaxRaw))));
    if (shown != m_currentVolume) {
        m_currentVolume = shown;
        emit volumeChanged();
    }
    if (!send || overLimit || m_address.isEmpty()) return;
    const int deviceValue = int(std::trunc(value)) - int(kMaxRaw);
    const qint64 now = m_clock.nowMs();
    if (m_lastSentValue == deviceValue && now - m_lastSentAtMs <= kRepeatWindowMs) return;
    m_lastSentValue = deviceValue;
    m_lastSentAtMs = now;
    m_pendingDeviceValue = deviceValue;
    if (!m_sending) Async::startDetached(sendLoop(), "player volume send");
}

QCoro::Task<> DevicePlayerVolume::sendLoop() {
    QPointer<DevicePlayerVolume> self(this);
    m_sending = true;
    while (m_pendingDeviceValue) {
        const int deviceValue = *m_pendingDeviceValue;
        m_pendingDeviceValue.reset();
        const quint64 generation = m_generation;
        const QString address = m_address;
        OrderedJson command;
        command.set(QStringLiteral("type"), QStringLiteral("changeDevicesSettings"))
            .set(QStringLiteral("operate"), QStringLiteral("changeVolume"))
            .set(QStringLiteral("volume_value"), QString::number(deviceValue))
            .set(QStringLiteral("direction"), QString());
        const ApiResult<QJsonObject> reply = co_await m_settings.sendDeviceSettingsCommand(command, address);
        if (!self) co_return;
        if (!reply.ok())
            qCInfo(lcUi).noquote() << kTag + QStringLiteral("音量发送失败: ") + QString::number(deviceValue) + u' ' +
                                          reply.error.message;
        if (!sameDevice(generation, address)) m_pendingDeviceValue.reset();  // queued for the old player
    }
    m_sending = false;
}
