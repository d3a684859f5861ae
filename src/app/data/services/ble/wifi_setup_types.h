#pragma once
#include "app_export.h"
#include <QDateTime>
#include <QString>
#include <QtGlobal>

// "netRemote.sys.setup.state": where the DAC is in its set-up.
enum class SetupState { NotDone = 0, WaitForKeyPress = 1, WaitForWifi = 2, WifiFailInvalidKey = 3, WifiFailRetry = 4, WifiDone = 5 };

// "netRemote.sys.net.wlan.connectionstatus".
enum class WifiConnectionStatus { Idle = 0, Connecting = 1, Connected = 2, Failed = 3 };

struct APP_EXPORT WifiSetupValues {
    static SetupState setupStateFromValue(qint64 v);
    // The user confirmed with the key on the DAC: any state from 2 to 5.
    static bool isSetupMode(SetupState s);
    static WifiConnectionStatus connectionStatusFromValue(qint64 v);
    static QString label(WifiConnectionStatus s);  // "已连接", ...
    static QString name(WifiConnectionStatus s);   // "WifiConnectionStatus.connected"
};

struct WifiConnectionState {
    WifiConnectionStatus status = WifiConnectionStatus::Idle;
    QDateTime at;
    QString toString() const { return QStringLiteral("WifiConnectionState(status: ") + WifiSetupValues::label(status) + QLatin1Char(')'); }
};

// One network the DAC sees, in the DAC's order.
struct WifiNetwork {
    QString ssid;
    qint64 privacy = 0;
    qint64 wpsCapability = 0;
    bool encrypted = false;
    quint32 key = 0;
    bool operator==(const WifiNetwork&) const = default;
};
