#include "data/services/ble/wifi_setup_types.h"

SetupState WifiSetupValues::setupStateFromValue(qint64 v) {
    return v >= 0 && v <= 5 ? SetupState(v) : SetupState::NotDone;
}

bool WifiSetupValues::isSetupMode(SetupState s) {
    return int(s) >= 2 && int(s) <= 5;
}

WifiConnectionStatus WifiSetupValues::connectionStatusFromValue(qint64 v) {
    return v >= 0 && v <= 3 ? WifiConnectionStatus(v) : WifiConnectionStatus::Idle;
}

QString WifiSetupValues::label(WifiConnectionStatus s) {
    switch (s) {
    case WifiConnectionStatus::Idle: return QStringLiteral("空闲");
    case WifiConnectionStatus::Connecting: return QStringLiteral("正在连接");
    case WifiConnectionStatus::Connected: return QStringLiteral("已连接");
    case WifiConnectionStatus::Failed: return QStringLiteral("连接失败");
    }
    return {};
}

QString WifiSetupValues::name(WifiConnectionStatus s) {
    switch (s) {
    case WifiConnectionStatus::Idle: return QStringLiteral("WifiConnectionStatus.idle");
    case WifiConnectionStatus::Connecting: return QStringLiteral("WifiConnectionStatus.connecting");
    case WifiConnectionStatus::Connected: return QStringLiteral("WifiConnectionStatus.connected");
    case WifiConnectionStatus::Failed: return QStringLiteral("WifiConnectionStatus.failed");
    }
    return {};
}
