#pragma once
#include "app_export.h"
#include "providers/device_settings_provider.h"
#include <QCoroTask>
#include <QObject>
#include <optional>
#include <qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
struct AudioSwitchState;

// The player's output switches (relay mute and MQA unfold), written over HTTP
// and confirmed only by reading them back. Follows the settings provider's
// binding: a new player starts with nothing known.
class APP_EXPORT DeviceOutputSwitchesProvider : public QObject, private DeviceSettingsReadObserver {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // A switch shows only what the device reported: a write never changes
    // `enabled` itself, the read-back after it does.
    struct OutputSwitch {
        bool supported = false;
        std::optional<bool> enabled;  // none unless the device sent a boolean
        bool loaded = false;          // supported and a boolean state known
        bool loading = false;
        quint64 writeToken = 0;       // the running write; 0 when none
        quint64 generation = 0;       // moved by reads, write start and end, resets
        bool writing() const { return writeToken != 0; }
    };
    enum class OutputSwitchKind { relayMute, mqaUnfold };

    explicit DeviceOutputSwitchesProvider(DeviceSettingsProvider& settings, QObject* parent = nullptr);
    ~DeviceOutputSwitchesProvider() override;
    static DeviceOutputSwitchesProvider* create(QQmlEngine*, QJSEngine*);

    const OutputSwitch& relayMute() const { return m_relayMute; }
    const OutputSwitch& mqaUnfold() const { return m_mqaUnfold; }
    const OutputSwitch& outputSwitch(OutputSwitchKind kind) const;
    bool canToggleRelayMute() const { return canToggleOutputSwitch(OutputSwitchKind::relayMute); }
    bool canToggleMqaUnfold() const { return canToggleOutputSwitch(OutputSwitchKind::mqaUnfold); }
    bool canToggleOutputSwitch(OutputSwitchKind kind) const;
    QCoro::Task<bool> refreshRelayMuteSettings() { return refreshOutputSwitch(OutputSwitchKind::relayMute); }
    QCoro::Task<bool> refreshMqaUnfoldSettings() { return refreshOutputSwitch(OutputSwitchKind::mqaUnfold); }
    QCoro::Task<bool> refreshOutputSwitch(OutputSwitchKind kind);
    // Both switches from one settings read; a switch being written or read keeps its own.
    // True when every switch read is loaded.
    QCoro::Task<bool> refreshOutputSwitches();
    // True only when the device took the write and the read-back shows `enabled`.
    QCoro::Task<bool> setRelayMute(bool enabled) { return setOutputSwitch(OutputSwitchKind::relayMute, enabled); }
    QCoro::Task<bool> setMqaUnfold(bool enabled) { return setOutputSwitch(OutputSwitchKind::mqaUnfold, enabled); }
    QCoro::Task<bool> setOutputSwitch(OutputSwitchKind kind, bool enabled);

signals:
    void changed();

private:
    quint64 settingsReadStarting() override { return m_mqaUnfold.generation; }
    void settingsReadTaken(const DeviceSettingsRead& read, quint64 startMark, DeviceSettingsInfo& record) override;

    OutputSwitch& outputSwitchRef(OutputSwitchKind kind);
    QCoro::Task<bool> readOutputSwitch(OutputSwitchKind kind);
    void applyOutputSwitch(OutputSwitchKind kind, const AudioSwitchState& state);
    void resetOutputSwitches();
    void notify();

    DeviceSettingsProvider& m_settings;
    OutputSwitch m_relayMute;
    OutputSwitch m_mqaUnfold;
    quint64 m_lastWriteToken = 0;
};
