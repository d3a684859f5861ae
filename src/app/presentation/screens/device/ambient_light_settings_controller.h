#pragma once
#include "app_export.h"
#include "providers/device_settings_provider.h"
#include <QColor>
#include <QObject>
#include <QPointer>
#include <memory>
#include <qqmlregistration.h>

class Clock;

class ClockTimer;

// The ambient light page's own state, read once from the player and then
// sent change by change. Colour and brightness go out 100 ms after the last
// movement, one send at a time with at most one more waiting (the latest
// values, confirmed if any request asked for it).
class APP_EXPORT AmbientLightSettingsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DeviceSettingsProvider* settings READ settings WRITE setSettings NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool updating READ updating NOTIFY stateChanged)
    Q_PROPERTY(bool enabled READ enabled NOTIFY stateChanged)
    Q_PROPERTY(int lightMode READ lightMode NOTIFY stateChanged)
    Q_PROPERTY(double hue READ hue NOTIFY stateChanged)
    Q_PROPERTY(double brightness READ brightness NOTIFY stateChanged)
    Q_PROPERTY(QColor selectedColor READ selectedColor NOTIFY stateChanged)
    Q_PROPERTY(int brightnessPercent READ brightnessPercent NOTIFY stateChanged)

public:
    static constexpr qint64 kColorDebounceMs = 100;
    // The hue of an RGB colour in degrees; grey gives 0.
    static double hueOf(int red, int green, int blue);
    // What is sent for a hue: full saturation and value, channels 0..255.
    static QColor colorOfHue(double hue);

    explicit AmbientLightSettingsController(QObject* parent = nullptr);
    explicit AmbientLightSettingsController(Clock& clock, QObject* parent = nullptr);
    ~AmbientLightSettingsController() override;

    DeviceSettingsProvider* settings() const { return m_settings; }
    void setSettings(DeviceSettingsProvider* settings);
    bool loading() const { return m_loading; }
    bool updating() const { return m_updating; }
    bool enabled() const { return m_enabled; }
    int lightMode() const { return m_mode; }
    double hue() const { return m_hue; }
    double brightness() const { return m_brightness; }
    QColor selectedColor() const { return colorOfHue(m_hue); }
    int brightnessPercent() const { return qRound(m_brightness / 255.0 * 100.0); }

    // Reads the player's settings, then takes the light's state once.
    Q_INVOKABLE void start();
    // The state from the held settings (defaults where absent).
    void syncFromProvider();
    Q_INVOKABLE void setEnabled(bool value);
    Q_INVOKABLE void setMode(int mode);
    // A pointer at `x` on a strip `width` wide picks the hue there.
    Q_INVOKABLE void updateColor(double x, double width);
    Q_INVOKABLE void setBrightness(double value);
    // Sends now, confirmed: the end of a gesture.
    Q_INVOKABLE void sendColor(bool confirm);

signals:
    void collaboratorsChanged();
    void stateChanged();
    void saveFailed();

private:
    void scheduleColorUpdate();
    void runSwitch(bool isMode, int value);

    QPointer<DeviceSettingsProvider> m_settings;
    Clock& m_clock;
    std::unique_ptr<ClockTimer> m_debounce;
    bool m_loading = true;
    bool m_updating = false;
    bool m_enabled = true;
    int m_mode = 0;
    double m_hue = 0;
    double m_brightness = 128;
    bool m_sendingColor = false;
    bool m_hasPendingColor = false;
    bool m_pendingConfirm = false;
};
