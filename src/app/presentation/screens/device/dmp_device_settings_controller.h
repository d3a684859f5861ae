#pragma once
#include "app_export.h"
#include "providers/device_audio_provider.h"
#include "providers/device_output_switches_provider.h"
#include "providers/device_settings_provider.h"
#include "providers/pcm_upsampling_provider.h"
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <qqmlregistration.h>

class Clock;

class ClockTimer;

// The player settings screen's decisions: every row's value, state and
// visibility from the settings, audio, output switch and upsampling providers, the option sheets' contents and what
// a choice sends, the number rules of the sliders and the playlist sheet, and
// the 3 s refresh (only while the screen is on top and the app in front).
class APP_EXPORT DmpDeviceSettingsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DeviceSettingsProvider* settings READ settings WRITE setSettings NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(DeviceAudioProvider* audio READ audio WRITE setAudio NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(DeviceOutputSwitchesProvider* switches READ switches WRITE setSwitches NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(PcmUpsamplingProvider* upsampling READ upsampling WRITE setUpsampling NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(QString deviceName READ deviceName WRITE setDeviceName NOTIFY rowsChanged)
    Q_PROPERTY(QString title READ title NOTIFY rowsChanged)
    // Row id -> {value, valueIsKey, description, descriptionIsKey, checked, enabled, visible}.
    Q_PROPERTY(QVariantMap rows READ rows NOTIFY rowsChanged)
    // Inputs from the page: which route is on top and whether the app is in front.
    Q_PROPERTY(bool screenOnTop READ screenOnTop WRITE setScreenOnTop NOTIFY refreshInputsChanged)
    Q_PROPERTY(bool maxVolumeSheetOnTop READ maxVolumeSheetOnTop WRITE setMaxVolumeSheetOnTop NOTIFY refreshInputsChanged)
    Q_PROPERTY(bool inForeground READ inForeground WRITE setInForeground NOTIFY refreshInputsChanged)

public:
    static constexpr qint64 kRefreshIntervalMs = 3'000;
    static constexpr qint64 kFixSamplingAnswerMs = 500;
    static constexpr qint64 kAfterFixSamplingMs = 300;
    static constexpr int kPlaylistMin = 500;
    static constexpr int kPlaylistMax = 5000;
    static constexpr int kPlaylistStep = 500;

    enum class RefreshRound { none, audioStatusOnly, full };
    Q_ENUM(RefreshRound)

    explicit DmpDeviceSettingsController(QObject* parent = nullptr);
    explicit DmpDeviceSettingsController(Clock& clock, QObject* parent = nullptr);
    ~DmpDeviceSettingsController() override;

    DeviceSettingsProvider* settings() const { return m_settings; }
    void setSettings(DeviceSettingsProvider* settings);
    DeviceAudioProvider* audio() const { return m_audio; }
    void setAudio(DeviceAudioProvider* audio);
    DeviceOutputSwitchesProvider* switches() const { return m_switches; }
    void setSwitches(DeviceOutputSwitchesProvider* switches);
    PcmUpsamplingProvider* upsampling() const { return m_upsampling; }
    void setUpsampling(PcmUpsamplingProvider* upsampling);
    QString deviceName() const { return m_deviceName; }
    void setDeviceName(const QString& name);
    QString title() const;
    QVariantMap rows() const { return m_rows; }
    bool screenOnTop() const { return m_screenOnTop; }
    void setScreenOnTop(bool onTop);
    bool maxVolumeSheetOnTop() const { return m_maxVolumeSheetOnTop; }
    void setMaxVolumeSheetOnTop(bool onTop);
    bool inForeground() const { return m_inForeground; }
    void setInForeground(bool foreground);

    // Which reads a 3 s tick makes.
    static RefreshRound refreshRound(bool foreground, bool screenOnTop, bool maxVolumeSheetOnTop);

    // The first reads after the page is shown; starts the 3 s ticks.
    Q_INVOKABLE void start();
    Q_INVOKABLE void tick();

    // Option sheets: {title (key), options: [{value, label, labelIsKey, checked}]}.
    Q_INVOKABLE QVariantMap optionSheet(const QString& rowId) const;
    Q_INVOKABLE void chooseOption(const QString& rowId, int index, const QString& value);
    Q_INVOKABLE void setSwitch(const QString& rowId, bool value);
    // Fixed sampling: queries support, then answers through sampleRateAnswer.
    Q_INVOKABLE void openSampleRates();
    static QStringList availableSampleRates(const QString& maxFixSampling);
    // Standby label key -> milliseconds (300000 for an unknown key).
    static qint64 standbyMilliseconds(const QString& key);

    // Playlist size: the starting count and the value a step or submit sends.
    Q_INVOKABLE int playlistInitialCount() const;
    static int clampPlaylistCount(qint64 count);
    Q_INVOKABLE int submitPlaylistText(const QString& text, int current);
    Q_INVOKABLE int stepPlaylist(int current, int direction);

    // Max volume: attenuation 0..64 from the limit; slider value per mode.
    Q_INVOKABLE double maxVolumeAttenuation() const;
    Q_INVOKABLE bool maxVolumeNumeric() const;
    Q_INVOKABLE bool canAdjustMaxVolume() const;
    Q_INVOKABLE void releaseMaxVolume(double sliderValue);
    Q_INVOKABLE int brightnessStart() const;
    Q_INVOKABLE void releaseBrightness(double value);

    // Pickers: the device's time and date, clamped to what the pickers show.
    Q_INVOKABLE QVariantMap deviceTime() const;
    Q_INVOKABLE QVariantMap deviceDate() const;
    Q_INVOKABLE void pickTime(int hour, int minute);
    Q_INVOKABLE void pickDate(int year, int month, int day);
    // The common section as the time-zone sheet reads it.
    Q_INVOKABLE QVariantMap commonSettings() const;
    Q_INVOKABLE void pickTimeZone(const QString& zone, const QString& zoneId);

signals:
    void collaboratorsChanged();
    void rowsChanged();
    void refreshInputsChanged();
    // "failed" (support unknown), "unsupported", or "ready" with the sheet.
    void sampleRateAnswer(const QString& kind, const QVariantMap& sheet);
    // A relay-mute or MQA change the device did not confirm: the toast's message key.
    void switchFailed(const QString& messageKey);

private:
    void rebuildRows();
    void runRound(RefreshRound round);
    void setOutputSwitch(DeviceOutputSwitchesProvider::OutputSwitchKind kind, bool value);

    QPointer<DeviceSettingsProvider> m_settings;
    QPointer<DeviceAudioProvider> m_audio;
    QPointer<DeviceOutputSwitchesProvider> m_switches;
    QPointer<PcmUpsamplingProvider> m_upsampling;
    Clock& m_clock;
    std::unique_ptr<ClockTimer> m_timer;
    QMetaObject::Connection m_settingsConnection;
    QMetaObject::Connection m_audioConnection;
    QMetaObject::Connection m_switchesConnection;
    QMetaObject::Connection m_upsamplingConnection;
    QString m_deviceName;
    QVariantMap m_rows;
    QString m_title;
    bool m_screenOnTop = true;
    bool m_maxVolumeSheetOnTop = false;
    bool m_inForeground = true;
};
