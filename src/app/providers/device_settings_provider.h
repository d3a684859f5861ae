#pragma once
#include "data/services/session/realtime_link_on_demand.h"
#include "app_export.h"
#include "core/json/ordered_json.h"
#include "data/models/device/device_settings_info.h"
#include "data/services/device_api/device_settings_records.h"
#include "data/services/realtime/web_socket_connection_status.h"
#include <QCoroTask>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class ApiService;
class Clock;
class CurrentDeviceSource;
struct CurrentDevice;
class DeviceSettingsApi;
class QJSEngine;
class QQmlEngine;
class WebSocketService;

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

// The one owner of the current player's settings record. Bound to a device by
// its audio device key; every answer that arrives after the key changed is
// dropped. The audio (status, routes, volume), the output switches, PCM
// upsampling and the split-screen input method are providers of their own that
// follow this binding. Commands go over HTTP when the main connection is usable
// and as one WebSocket frame otherwise.
class APP_EXPORT DeviceSettingsProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString deviceKey READ deviceKey NOTIFY changed)
    Q_PROPERTY(bool hasSettings READ hasSettings NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QString modifyDeviceNameResult READ modifyDeviceNameResult NOTIFY changed)

public:
    struct Services {
        DeviceSettingsApi& api;
        ApiService& transport;  // asked whether a device endpoint is active when no checker is set
        WebSocketService& webSocket;
        Clock& clock;
    };

    explicit DeviceSettingsProvider(Services services, QObject* parent = nullptr);
    ~DeviceSettingsProvider() override;
    static DeviceSettingsProvider* create(QQmlEngine*, QJSEngine*);

    // The root's answer to "is the HTTP main connection to the current
    // device usable": a device is set, no attempt runs, it is online.
    void setHttpMainConnectionChecker(std::function<bool()> checker) { m_httpMainConnectionChecker = std::move(checker); }
    bool hasUsableHttpMainConnection() const;
    bool isWebSocketConnected() const;

    // The session's realtime link, opened on demand for a frame with no HTTP
    // form and for the WebSocket fallback while the link is down.
    using RealtimeLinkOnDemand = ::RealtimeLinkOnDemand;
    static constexpr qint64 kRealtimeLinkBudgetMs = RealtimeLinkOnDemand::kBudgetMs;
    void setRealtimeLinkOnDemand(RealtimeLinkOnDemand link) { m_realtimeLink = std::move(link); }

    // --- binding ---
    // Binds to every new current player (telling sessionDeviceBound) and
    // clears the binding when there is none.
    void followSession(CurrentDeviceSource& session);
    // The name the player reports in its settings, when they are `device`'s; none before
    // they are read or while they belong to another player.
    std::optional<QString> reportedNameOf(const CurrentDevice& device) const;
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
    // The WebSocket up; otherwise its own message is shown.
    bool checkWebSocketOnlyConnection();
    // A settings command over HTTP, then as a WebSocket frame; any other
    // message as a WebSocket frame only.
    void sendCommand(const OrderedJson& command, const QString& description);
    // One settings command, HTTP first; true when either channel took it.
    QCoro::Task<bool> sendSettingsCommand(OrderedJson command, QString description);
    // The one error message the settings and their jobs show.
    void showError(const QString& message);
    void clearError();
    // Writes into the held record and notifies; false when none is held.
    bool editRecord(const std::function<void(DeviceInfoData&)>& write);
    // One at most; null clears it.
    void setSettingsReadObserver(DeviceSettingsReadObserver* observer) { m_readObserver = observer; }
    // The MQA state the switch read, kept in the record; notifies only on a change.
    void adoptMqaUnfold(bool supported, std::optional<bool> enabled);

    // --- values ---
    QString deviceKey() const { return m_deviceKey.value_or(QString()); }
    const std::optional<DeviceSettingsInfo>& settings() const { return m_settings; }
    bool hasSettings() const { return m_settings.has_value(); }
    bool isLoading() const { return m_isLoading; }
    QString errorMessage() const { return m_errorMessage.value_or(QString()); }
    QString modifyDeviceNameResult() const { return m_modifyDeviceNameResult.value_or(QString()); }
    std::optional<QString> deviceTimeZoneId() const { return m_deviceTimeZoneId; }
    std::optional<QString> deviceTimeZone() const { return m_deviceTimeZone; }

    // --- settings read ---
    Q_INVOKABLE void refreshSettings(const QString& reason = QStringLiteral("manual"));
    QCoro::Task<bool> requestDeviceSettings();

    // --- commands (each writes its value first, then sends) ---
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
    Q_INVOKABLE void updateRememberPlay(bool enabled);
    Q_INVOKABLE void updateFileJumpSong(bool enabled);
    Q_INVOKABLE void updateScreenSaverStyle(int style);
    // Whether the player took the style: 0 to 4 once handed to the command
    // path, 5 to 7 only when the settings read back show it.
    QCoro::Task<bool> applyScreenSaverStyle(int style);
    // Over the WebSocket only, the link opened for them when it is down.
    Q_INVOKABLE void sendCloseCommand();
    // Answers through restoreFactoryFinished.
    Q_INVOKABLE void restoreFactory();
    // True once the frame went out over the realtime link.
    QCoro::Task<bool> sendRealtimeOnlyMessage(QString type);
    // The close frame before the user's disconnect: over the link as it is
    // or opened for it, with no error shown when it cannot go.
    QCoro::Task<bool> sendCloseBeforeDisconnect();
    // One frame over the link opened on demand for it; false when unsent.
    // `lingerMs` keeps the link for the player's answer.
    QCoro::Task<bool> sendOnDemand(QString frame, QString reason, qint64 lingerMs = 0);
    QCoro::Task<bool> changeLanguage(int index, QString name);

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
    // The session's current player was bound; `address` is where it answers.
    void sessionDeviceBound(const QString& address);
    // A settings read of the bound player was taken: settings() holds it.
    void settingsRead();
    // Whether the reset reached the player's realtime link.
    void restoreFactoryFinished(bool sent);

private:
    void notify();

    bool sendWebSocketMessage(const OrderedJson& message, const QString& description);
    QCoro::Task<> runSettingsCommand(OrderedJson command, QString description);
    void completeSettingsCommandResult(const OrderedJson& command, bool succeeded);
    // The common shape of a settings change: connected and read first, the
    // value written for the screen at once, then the command sent.
    // `optional`: without a settings record the command still goes out.
    enum class RecordNeed { required, optional };
    void writeAndSend(const std::function<void(DeviceInfoData&)>& write, const OrderedJson& command,
                      const QString& description, RecordNeed need = RecordNeed::required);
    void forgetBoundDevice();

    void onWebSocketStatus(WebSocketConnectionStatus status);
    void handleWebSocketMessage(const QString& text);
    void forgetDeviceReadings();

    QCoro::Task<bool> updateNewScreenSaverStyleViaHttp(int style);
    QCoro::Task<> refreshSettingsAfterLanguageChange(std::optional<QString> key, QString name);
    bool ambientLightSupported() const;
    QCoro::Task<bool> sendAmbientLightChange(std::function<void(DeviceDisplaySettings&)> write, OrderedJson command,
                                             bool confirm);
    bool keyIs(const std::optional<QString>& key) const { return !m_disposed && m_deviceKey == key; }

    Services m_services;
    std::function<bool()> m_httpMainConnectionChecker;
    RealtimeLinkOnDemand m_realtimeLink;
    std::optional<QString> m_deviceKey;
    bool m_disposed = false;

    std::optional<DeviceSettingsInfo> m_settings;
    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_modifyDeviceNameResult;
    std::optional<QString> m_deviceTimeZoneId;
    std::optional<QString> m_deviceTimeZone;
    DeviceSettingsReadObserver* m_readObserver = nullptr;

    QMetaObject::Connection m_statusConnection;
    QMetaObject::Connection m_messageConnection;
};
