#pragma once
#include "app_export.h"
#include "data/services/support/mobile_support_cooldown_store.h"
#include "data/services/support/mobile_support_service.h"
#include <QCoroTask>
#include <QObject>
#include <optional>
#include <qqmlregistration.h>

class Clock;
class CurrentDeviceSource;
class DeviceSettingsProvider;
class QJSEngine;
class QQmlEngine;

// What the support page needs of the app: the support client, the cooldown
// store, the player a report is about and what its settings say of it.
class APP_EXPORT MobileSupportSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr int kDeviceInfoRefreshMs = 3000;

    MobileSupportSource(MobileSupportService& service, MobileSupportCooldownStore& cooldowns, CurrentDeviceSource& session,
                        DeviceSettingsProvider& settings, QObject* parent = nullptr);
    static MobileSupportSource* create(QQmlEngine*, QJSEngine*);

    MobileSupportService& service() const { return m_service; }
    MobileSupportCooldownStore& cooldowns() const { return m_cooldowns; }

    // The current player's serial, else the stored one when no player is current.
    QCoro::Task<MobileSupportService::Outcome<MobileDeviceIdentity>> loadDeviceIdentity();
    // From the about section of the settings held; none before a read.
    std::optional<MobileSupportDeviceInfo> connectedDeviceInfo() const;
    // As above, after one settings read of at most 3 s when nothing is held.
    QCoro::Task<std::optional<MobileSupportDeviceInfo>> loadConnectedDeviceInfo(Clock& clock);

private:
    MobileSupportService& m_service;
    MobileSupportCooldownStore& m_cooldowns;
    CurrentDeviceSource& m_session;
    DeviceSettingsProvider& m_settings;
};
