#pragma once
#include "app_export.h"
#include "core/async/latest_wins_async_scheduler.h"
#include "core/json/ordered_json.h"
#include "data/models/device/device_settings_info.h"
#include "data/services/device_api/device_settings_records.h"
#include "data/services/realtime/web_socket_connection_status.h"
#include "domain/settings/device_audio_state.h"
#include "domain/settings/volume_adjust_policy.h"
#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class ApiService;
class AsyncLatch;
class Clock;
class CurrentDeviceSource;
class DeviceSettingsApi;
class QJSEngine;
class QQmlEngine;
class WebSocketService;
struct AudioOutputRouteSetResult;

// A job provider whose state rides on the full settings read (MQA unfold does).
class DeviceSettingsReadObserver {
public:
    // Asked as a read starts; the answer comes back with the read it belongs to.
    virtual quint64 settingsReadStarting() = 0;
    // A read taken for the bound player; `record` is the fresh record, not yet shown.
    virtual void settingsReadTaken(const DeviceSettingsRead& read, quint64 startMark, DeviceSettingsInfo& record) = 0;

protected:
    ~DeviceSettingsReadObserver() = default;
};

// The one owner of the current player's settings record and audio status. Bound to
// a device by its audio device key; every answer that arrives after the key
// changed is dropped. The output switches, PCM upsampling and the split-screen
// input method are providers of their own that follow this binding. Commands go over HTTP when the main connection is
// usable and as one WebSocket frame otherwise; volume commands go through a
// latest-wins queue so a drag sends only what is still needed.
class APP_EXPORT DeviceSettingsProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString deviceKey READ deviceKey NOTIFY changed)
    Q_PROPERTY(bool hasSettings READ hasSettings NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QString modifyDeviceNameResult READ modifyDeviceNameResult NOTIFY changed)
    Q_PROPERTY(QString currentAudioOutput READ currentAudioOutput NOTIFY changed)
    Q_PROPERTY(QString currentAudioInput READ currentAudioInput NOTIFY changed)
    Q_PROPERTY(QString pendingAudioInputPort READ pendingAudioInputPort NOTIFY changed)
    Q_PROPERTY(QString pendingAudioOutputPort READ pendingAudioOutputPort NOTIFY changed)
    // Lists of maps: id, uiType, available.
    Q_PROPERTY(QVariantList audioInputPorts READ audioInputPortsForQml NOTIFY changed)
    Q_PROPERTY(QVariantList audioOutputPorts READ audioOutputPortsForQml NOTIFY changed)
    // Raw volume 0..64; -1 while unknown.
    Q_PROPERTY(int currentVolume READ currentVolumeRaw NOTIFY changed)
    Q_PROPERTY(QString maxVolumeLimit READ maxVolumeLimitText NOTIFY changed)
    Q_PROPERTY(bool canAdjustMaxVolume READ canAdjustMaxVolume NOTIFY changed)
    Q_PROPERTY(bool outputGainVisible READ outputGainVisible NOTIFY changed)
    Q_PROPERTY(bool isUpdatingOutputGain READ isUpdatingOutputGain NOTIFY changed)
    // The music mute of the current output; false while unknown.
    Q_PROPERTY(bool musicMuted READ musicMutedShown NOTIFY changed)
    Q_PROPERTY(bool canToggleMusicMute READ canToggleMusicMute NOTIFY changed)
    Q_PROPERTY(bool musicMutePending READ musicMutePending NOTIFY changed)

public:
    struct Services {
        DeviceSettingsApi& api;
        ApiService& transport;  // asked whether a device endpoint is active when no checker is set
        WebSocketService& webSocket;
        Clock& clock;
    };

    static constexpr qint64 kSameVolumeWindowMs = 250;
    static constexpr qint64 kAfterCommandReadMs = 300;
    static constexpr qint64 kInputConfirmWaitMs = 500;
    static constexpr qint64 kUsbInputOutputDelayMs = 200;
    static constexpr qint64 kDsdResultReadMs = 100;

    explicit DeviceSettingsProvider(Services services, QObject* parent = nullptr);
    ~DeviceSettingsProvider() override;
    static DeviceSettingsProvider* create(QQmlEngine*, QJSEngine*);

    // The root's answer to "is the HTTP main connection to the current
    // device usable": a device is set, no attempt runs, it is online.
    void setHttpMainConnectionChecker(std::function<bool()> checker) { m_httpMainConnectionChecker = std::move(checker); }
    bool hasUsableHttpMainConnection() const;
    bool isWebSocketConnected() const;

    // --- binding ---
    // Binds to every new current player (then reads its audio status) and
    // clears the binding when there is none.
    void followSession(CurrentDeviceSource& session);
    void bindAudioDevice(const QString& deviceKey);
    void clearAudioDeviceBinding();
    void dispose();
    bool isDisposed() const { return m_disposed; }

    // --- for the providers that own one job of the same player ---
    DeviceSettingsApi& api() const { return m_services.api; }
    std::optional<QString> boundDeviceKey() const { return m_deviceKey; }
    // Still bound to `key` and not disposed: an answer asked for under `key` may land.
    bool isBoundTo(const std::optional<QString>& key) const { return keyIs(key); }
    // Either channel up; otherwise the not-connected message is shown.
    bool checkConnection();
    // One at most; null clears it.
    void setSettingsReadObserver(DeviceSettingsReadObserver* observer) { m_readObserver = observer; }
    // The MQA state the switch read, kept in the record; notifies only on a change.
    void adoptMqaUnfold(bool supported, std::optional<bool> enabled);

    // --- values ---
    QString deviceKey() const { return m_deviceKey.value_or(QString()); }
    const std::optional<DeviceSettingsInfo>& settings() const { return m_settings; }
    bool hasSettings() const { return m_settings.has_value(); }
    const DeviceAudioState& audio() const { return m_audio; }
    bool isLoading() const { return m_isLoading; }
    QString errorMessage() const { return m_errorMessage.value_or(QString()); }
    QString modifyDeviceNameResult() const { return m_modifyDeviceNameResult.value_or(QString()); }
    std::optional<QString> deviceTimeZoneId() const { return m_deviceTimeZoneId; }
    std::optional<QString> deviceTimeZone() const { return m_deviceTimeZone; }
    QString currentAudioOutput() const { return m_audio.currentAudioOutput.value_or(QString()); }
    QString currentAudioInput() const { return m_audio.currentAudioInput.value_or(QString()); }
    QString pendingAudioInputPort() const { return m_audio.pendingAudioInputPort.value_or(QString()); }
    QString pendingAudioOutputPort() const { return m_audio.pendingAudioOutputPort.value_or(QString()); }
    QVariantList audioInputPortsForQml() const;
    QVariantList audioOutputPortsForQml() const;
    int currentVolumeRaw() const;
    // The user's volume limit: the audio status reading, else the settings record's.
    std::optional<QString> effectiveMaxVolumeLimit() const;
    QString maxVolumeLimitText() const { return effectiveMaxVolumeLimit().value_or(QString()); }
    bool outputGainVisible() const { return m_audio.outputGainVisible; }
    bool isUpdatingOutputGain() const { return m_audio.isUpdatingOutputGain; }

    // --- settings read ---
    Q_INVOKABLE void refreshSettings(const QString& reason = QStringLiteral("manual"));
    QCoro::Task<bool> requestDeviceSettings();

    // --- commands (each writes its value first, then sends) ---
    Q_INVOKABLE void updateMaxVolume(const QString& limit);
    Q_INVOKABLE void modifyDigitalSignalVolumeControlStatus(bool enabled);
    Q_INVOKABLE void updateDeviceName(const QString& name);
    Q_INVOKABLE void clearModifyDeviceNameResult();
    // The name the player confirmed, kept in the settings held without a
    // notification (the next one shows it).
    void adoptDeviceName(const QString& name);
    Q_INVOKABLE void updateOtgMode(const QString& mode);
    Q_INVOKABLE void updateSystemTime(int hour, int minute);
    Q_INVOKABLE void updateSystemDate(int year, int month, int dayOfMonth);
    Q_INVOKABLE void updateAutoSetTime(bool enabled);
    Q_INVOKABLE void updateTimeZone(const QString& zone, const QString& zoneId = {});
    Q_INVOKABLE void updateLanguage(int index, const QString& name);
    Q_INVOKABLE void updateHdmiResolution(int index, const QString& name);
    Q_INVOKABLE void updateScreenTimeOut(qint64 milliseconds);
    Q_INVOKABLE void updateDeviceBrightness(int value);
    Q_INVOKABLE void updateVuMeterAlgorithm(const QString& algorithm);
    Q_INVOKABLE void updateAddSingleSongToList(bool enabled);
    Q_INVOKABLE void updateJumpWithPlay(bool enabled);
    Q_INVOKABLE void updateOutputMute(bool enabled);
    Q_INVOKABLE void updateVolumeDisplayMode(int mode);
    Q_INVOKABLE void updatePlayListMaxNum(int count);
    Q_INVOKABLE void updateDecoderNumFilterMode(const QString& rate);
    Q_INVOKABLE void updateRememberPlay(bool enabled);
    Q_INVOKABLE void updateFileJumpSong(bool enabled);
    Q_INVOKABLE void updateScreenSaverStyle(int style);
    // Whether the player took the style: 0 to 4 once handed to the command
    // path, 5 to 7 only when the settings read back show it.
    QCoro::Task<bool> applyScreenSaverStyle(int style);
    Q_INVOKABLE void sendCloseCommand();
    // Over the WebSocket only; false when it could not be sent.
    Q_INVOKABLE bool restoreFactory();
    QCoro::Task<bool> changeLanguage(int index, QString name);

    // --- volume ---
    // `send` false only updates the shown value.
    Q_INVOKABLE void updateDeviceVolume(bool send, double rawVolume);
    // {"canAdjust": bool, "message": text or empty}.
    Q_INVOKABLE QVariantMap checkCanAdjustVolumeSync() const;
    VolumeAdjustPolicy::Verdict canAdjustVolume() const { return VolumeAdjustPolicy::check(m_audio); }
    bool currentOutputSupportsLocalVolume() const { return VolumeAdjustPolicy::outputSupportsLocalVolume(m_audio); }
    bool canAdjustMaxVolume() const;
    Q_INVOKABLE void queryCurrentVolumeAboutInfo();
    Q_INVOKABLE void refreshCurrentVolumeAboutInfo();
    QCoro::Task<> idleVolumeQueue();

    // --- audio status and routes ---
    // Callers of the same device share one running read.
    QCoro::Task<bool> requestAudioStatus(QString deviceIp = {});
    Q_INVOKABLE void requestAudioOutput();
    QCoro::Task<bool> updateAudioInputPort(QString input);
    QCoro::Task<bool> updateAudioOutputPort(QString output, bool allowDuringInputSwitch = false);
    QCoro::Task<bool> updateAudioOutputGain(int gainDb);
    Q_INVOKABLE void changeAudioInputPort(const QString& input);
    Q_INVOKABLE void changeAudioOutputPort(const QString& output);
    Q_INVOKABLE void changeAudioOutputGain(int gainDb);
    Q_INVOKABLE void updateDsdOutputMode(const QString& outputType, int modeIndex);
    Q_INVOKABLE void updateDigitalFilterMode(int index);
    Q_INVOKABLE void queryCanSettingsFixSamplingOutput();

    // Music mute of the current output, as the audio status reports it. A
    // change waits for the volume queue, holds back new volume calls while it
    // runs and shows only what the player confirms.
    bool musicMutedShown() const { return m_audio.musicMuted.value_or(false); }
    bool musicMutePending() const { return m_musicMuteWriteToken != 0; }
    bool canToggleMusicMute() const;
    // True only when the player took it and its audio status now shows `muted`.
    QCoro::Task<bool> setMusicMuted(bool muted);

    // --- ambient light ---
    // Each answers whether the player took the change. The value shows at
    // once and is put back on failure; on/off, mode and a confirmed colour
    // are checked against a fresh settings read.
    QCoro::Task<bool> updateAmbientLightEnabled(bool enabled);
    QCoro::Task<bool> updateAmbientLightMode(int mode);
    QCoro::Task<bool> updateAmbientLightColor(int red, int green, int blue, int brightness, bool confirm);

signals:
    void changed();
    // A new player was bound or the binding cleared: every reading of the old one is void.
    void boundDeviceChanged();
    // The realtime link went with no usable HTTP connection: what was read over it is void.
    void linkReadingsForgotten();

private:
    struct QueuedVolumeCommand {
        OrderedJson command;
        QString description;
        std::optional<QString> deviceKey;
        QString volumeValue() const;
    };

    void notify();
    void setError(const QString& message);
    bool checkWebSocketOnlyConnection();

    bool sendWebSocketMessage(const OrderedJson& message, const QString& description);
    QCoro::Task<bool> sendSettingsCommand(OrderedJson command, QString description);
    QCoro::Task<> runSettingsCommand(OrderedJson command, QString description);
    void completeSettingsCommandResult(const OrderedJson& command, bool succeeded);
    void sendPathA(const OrderedJson& command, const QString& description);
    // The common shape of a settings change: connected and read first, the
    // value written for the screen at once, then the command sent.
    // `optional`: without a settings record the command still goes out.
    enum class RecordNeed { required, optional };
    void writeAndSend(const std::function<void(DeviceInfoData&)>& write, const OrderedJson& command,
                      const QString& description, RecordNeed need = RecordNeed::required);
    void forgetBoundDevice();
    void afterDelay(qint64 ms, std::function<void()> fn);

    void onWebSocketStatus(WebSocketConnectionStatus status);
    void handleWebSocketMessage(const QString& text);
    void resetAudioDeviceState();
    void forgetDeviceReadings();

    QCoro::Task<bool> requestAudioStatusViaHttp(QString deviceIp, std::optional<QString> expectedKey, bool exposeError);
    QCoro::Task<> runSharedAudioStatusRead(std::shared_ptr<AsyncLatch> latch, QString deviceIp, QString key);
    QCoro::Task<bool> runInputSwitchSteps(QString input, std::optional<QString> key);
    QCoro::Task<bool> runOutputSwitch(QString output, std::optional<QString> key);
    QCoro::Task<bool> updateNewScreenSaverStyleViaHttp(int style);
    QCoro::Task<> refreshSettingsAfterLanguageChange(std::optional<QString> key, QString name);
    QCoro::Task<bool> pollAudioOutputConfirmation(QString output, QString key);
    bool shouldUseLegacyOutputHttpFallback(const QString& output, const AudioOutputRouteSetResult& result) const;
    bool isOutputConfirmed(const QString& output) const;
    bool ambientLightSupported() const;
    QCoro::Task<bool> sendAmbientLightChange(std::function<void(DeviceDisplaySettings&)> write, OrderedJson command,
                                             bool confirm);
    bool keyIs(const std::optional<QString>& key) const { return !m_disposed && m_deviceKey == key; }
    QCoro::Task<> runVolumeCommand(QueuedVolumeCommand queued);


    Services m_services;
    std::function<bool()> m_httpMainConnectionChecker;
    std::unique_ptr<LatestWinsAsyncScheduler<QueuedVolumeCommand>> m_volumeQueue;
    std::optional<QString> m_deviceKey;
    bool m_disposed = false;

    std::optional<DeviceSettingsInfo> m_settings;
    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_modifyDeviceNameResult;
    std::optional<QString> m_deviceTimeZoneId;
    std::optional<QString> m_deviceTimeZone;
    DeviceAudioState m_audio;

    std::optional<int> m_lastSentVolumeValue;
    std::optional<qint64> m_lastSentVolumeAt;

    std::shared_ptr<AsyncLatch> m_audioStatusRead;
    std::optional<QString> m_audioStatusReadKey;
    quint64 m_audioStatusGeneration = 0;
    quint64 m_lastMusicMuteWriteToken = 0;
    quint64 m_musicMuteWriteToken = 0;  // the running music-mute change; 0 when none
    DeviceSettingsReadObserver* m_readObserver = nullptr;

    QMetaObject::Connection m_statusConnection;
    QMetaObject::Connection m_messageConnection;
};
