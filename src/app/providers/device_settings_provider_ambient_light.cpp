/*
 * Changes the player's ambient light and shows the change before the player has answered. Each
 * update method hands sendAmbientLightChange a function that writes its fields and the matching
 * command. That method applies the function to a copy of the display record, posts the command
 * and, if asked, reads the settings back to compare. The function can run twice, on two different
 * records, so it should do nothing but set fields.
 */
#include "core/log/log_categories.h"
#include "data/services/commands/device_settings_command.h"
#include "data/services/device_api/device_settings_api.h"
#include "providers/device_settings_provider.h"
#include <QPointer>

namespace {
bool inByteRange(int v) { return v >= 0 && v <= 255; }
// An empty mode is not a light mode. Only 0, 1 and 2 count, so a reported 3 without the support
// flag leaves the feature unsupported.
bool isLightMode(std::optional<qint64> mode) { return mode && *mode >= 0 && *mode <= 2; }
}  // namespace

// Supported when the player says so, or, without that flag, when it reports a known mode.
bool DeviceSettingsProvider::ambientLightSupported() const {
    if (!m_settings) return false;
    const DeviceDisplaySettings& display = m_settings->data.display;
    // An explicit false wins here even when the player also reports a valid mode.
    if (display.ambientLightSupported) return *display.ambientLightSupported;
    return isLightMode(display.ambientLightMode);
}

QCoro::Task<bool> DeviceSettingsProvider::updateAmbientLightEnabled(bool enabled) {
    co_return co_await sendAmbientLightChange([enabled](DeviceDisplaySettings& d) { d.ambientLightStatus = enabled; },
                                              DeviceSettingsCommand::single(QStringLiteral("changeAmbientLightEnabled"), enabled),
                                              true);
}

QCoro::Task<bool> DeviceSettingsProvider::updateAmbientLightMode(int mode) {
    if (!isLightMode(mode)) co_return false;
    co_return co_await sendAmbientLightChange([mode](DeviceDisplaySettings& d) { d.ambientLightMode = mode; },
                                              DeviceSettingsCommand::single(QStringLiteral("changeAmbientLightMode"), mode),
                                              true);
}

QCoro::Task<bool> DeviceSettingsProvider::updateAmbientLightColor(int red, int green, int blue, int brightness,
                                                                  bool confirm) {
    // All four values are checked before anything is written: a red of 256 returns false with both
    // the record and the player untouched.
    if (!inByteRange(red) || !inByteRange(green) || !inByteRange(blue) || !inByteRange(brightness)) co_return false;
    co_return co_await sendAmbientLightChange(
        [=](DeviceDisplaySettings& d) {
            d.ambientLightRed = red;
            d.ambientLightGreen = green;
            d.ambientLightBlue = blue;
            d.ambientLightBrightness = brightness;
        },
        DeviceSettingsCommand::make(QStringLiteral("changeAmbientLightColor"),
                                    {{QStringLiteral("ambientLightRed"), red},
                                     {QStringLiteral("ambientLightGreen"), green},
                                     {QStringLiteral("ambientLightBlue"), blue},
                                     {QStringLiteral("ambientLightBrightness"), brightness}}),
        confirm);
}

// Written first, posted over HTTP only (no realtime fallback), put back on failure.
QCoro::Task<bool> DeviceSettingsProvider::sendAmbientLightChange(std::function<void(DeviceDisplaySettings&)> write,
                                                                 OrderedJson command, bool confirm) {
    // This also guards the dereferences below, because ambientLightSupported() is false without
    // m_settings.
    if (m_disposed || !ambientLightSupported()) co_return false;
    QPointer<DeviceSettingsProvider> self(this);
    const std::optional<QString> key = m_deviceKey;
    // Taken now because the command is moved into the request, and the warning below still needs
    // the name.
    const QString operate = DeviceSettingsCommand::operateOf(command);
    const DeviceDisplaySettings before = m_settings->data.display;
    DeviceDisplaySettings sent = before;
    write(sent);
    m_settings->data.display = sent;
    notify();
    const ApiDone reply = co_await m_services.api.sendSettingsCommand(std::move(command));
    // The provider may be gone or bound to another key after the wait. self is tested first since
    // keyIs is a member, and nothing is put back because the record may no longer be this
    // player's.
    if (!self || !keyIs(key)) co_return false;
    bool taken = reply.ok();
    if (taken && confirm) {
        taken = co_await requestDeviceSettings();
        if (!self || !keyIs(key)) co_return false;
        if (taken) {
            // The read replaced the record: the player took it when it now reads back what was sent.
            DeviceDisplaySettings expected = m_settings ? m_settings->data.display : DeviceDisplaySettings{};
            // Writing the sent fields over the fresh record leaves the others equal, so only this
            // change can make the two differ. With brightness 120 sent and 100 read back, the
            // result is false and the 100 stays shown.
            write(expected);
            co_return m_settings && expected == m_settings->data.display;
        }
    }
    // Reached without success when the post failed or the confirming read did. m_settings is
    // tested again because it may have been cleared during a wait.
    if (!taken && m_settings) {
        qCWarning(lcUi).noquote() << "[DeviceSettingsProvider] ambient light change not taken:" << operate;
        m_settings->data.display = before;
        notify();
    }
    co_return taken;
}
