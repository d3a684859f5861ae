#pragma once
#include "app_export.h"
#include "core/async/latest_wins_async_scheduler.h"
#include "core/json/ordered_json.h"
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

class AsyncLatch;
class Clock;
class DeviceSettingsProvider;
class QJSEngine;
class QQmlEngine;
class WebSocketService;
struct AudioOutputRouteSetResult;

// The current player's audio: its audio status, the input and output routes
// and their switching, the volume (a latest-wins queue, so a drag sends only
// what is still needed), output gain, music mute, DSD output, the digital
// filter and the fixed sampling output. Follows the settings provider's
// binding; its commands take the settings provider's command path, and its
// failures show in the settings provider's error message.
class APP_EXPORT DeviceAudioProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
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
        DeviceSettingsProvider& settings;
        WebSocketService& webSocket;
        Clock& clock;
    };

    static constexpr qint64 kSameVolumeWindowMs = 250;
    static constexpr qint64 kAfterCommandReadMs = 300;
    static constexpr qint64 kInputConfirmWaitMs = 500;
    static constexpr qint64 kUsbInputOutputDelayMs = 200;
    static constexpr qint64 kDsdResultReadMs = 100;

    explicit DeviceAudioProvider(Services services, QObject* parent = nullptr);
    ~DeviceAudioProvider() override;
    static DeviceAudioProvider* create(QQmlEngine*, QJSEngine*);

    // --- values ---
    // The player whose audio this is (the settings provider's binding).
    QString deviceKey() const;
    const DeviceAudioState& audio() const { return m_audio; }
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
    // Digital signal volume control: the settings record's, else the audio status's.
    std::optional<bool> digitalVolumeControl() const;
    bool outputGainVisible() const { return m_audio.outputGainVisible; }
    bool isUpdatingOutputGain() const { return m_audio.isUpdatingOutputGain; }

    // --- volume ---
    // `send` false only updates the shown value.
    Q_INVOKABLE void updateDeviceVolume(bool send, double rawVolume);
    // {"canAdjust": bool, "message": text or empty}.
    Q_INVOKABLE QVariantMap checkCanAdjustVolumeSync() const;
    VolumeAdjustPolicy::Verdict canAdjustVolume() const { return VolumeAdjustPolicy::check(m_audio); }
    bool currentOutputSupportsLocalVolume() const { return VolumeAdjustPolicy::outputSupportsLocalVolume(m_audio); }
    bool canAdjustMaxVolume() const;
    Q_INVOKABLE void updateMaxVolume(const QString& limit);
    Q_INVOKABLE void modifyDigitalSignalVolumeControlStatus(bool enabled);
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
    // The fixed sampling rate, kept in the settings record.
    Q_INVOKABLE void updateDecoderNumFilterMode(const QString& rate);

    // Music mute of the current output, as the audio status reports it. A
    // change waits for the volume queue, holds back new volume calls while it
    // runs and shows only what the player confirms.
    bool musicMutedShown() const { return m_audio.musicMuted.value_or(false); }
    bool musicMutePending() const { return m_musicMuteWriteToken != 0; }
    bool canToggleMusicMute() const;
    // True only when the player took it and its audio status now shows `muted`.
    QCoro::Task<bool> setMusicMuted(bool muted);

signals:
    void changed();

private:
    struct QueuedVolumeCommand {
        OrderedJson command;
        QString description;
        std::optional<QString> deviceKey;
        QString volumeValue() const;
    };
    // What this shows from the settings record; a change of it is a change here.
    struct RecordView {
        std::optional<QString> maxVolumeLimit;
        std::optional<bool> digitalVolumeControl;
        bool operator==(const RecordView&) const = default;
    };

    void notify();
    bool disposed() const;
    bool keyIs(const std::optional<QString>& key) const;
    RecordView recordView() const;
    void afterDelay(qint64 ms, std::function<void()> fn);
    void forgetBoundDevice();
    void forgetLinkReadings();
    void takeSettingsRead();
    void onWebSocketStatus(WebSocketConnectionStatus status);
    void handleWebSocketMessage(const QString& text);

    QCoro::Task<> runVolumeCommand(QueuedVolumeCommand queued);
    QCoro::Task<bool> requestAudioStatusViaHttp(QString deviceIp, std::optional<QString> expectedKey, bool exposeError);
    QCoro::Task<> runSharedAudioStatusRead(std::shared_ptr<AsyncLatch> latch, QString deviceIp, QString key);
    QCoro::Task<bool> runInputSwitchSteps(QString input, std::optional<QString> key);
    QCoro::Task<bool> runOutputSwitch(QString output, std::optional<QString> key);
    QCoro::Task<bool> pollAudioOutputConfirmation(QString output, QString key);
    bool shouldUseLegacyOutputHttpFallback(const QString& output, const AudioOutputRouteSetResult& result) const;
    bool isOutputConfirmed(const QString& output) const;

    Services m_services;
    DeviceSettingsProvider& m_settings;
    std::unique_ptr<LatestWinsAsyncScheduler<QueuedVolumeCommand>> m_volumeQueue;
    DeviceAudioState m_audio;
    RecordView m_recordView;

    std::optional<int> m_lastSentVolumeValue;
    std::optional<qint64> m_lastSentVolumeAt;

    std::shared_ptr<AsyncLatch> m_audioStatusRead;
    std::optional<QString> m_audioStatusReadKey;
    quint64 m_audioStatusGeneration = 0;
    quint64 m_lastMusicMuteWriteToken = 0;
    quint64 m_musicMuteWriteToken = 0;  // the running music-mute change; 0 when none
};
