#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <optional>

class Clock;
class PreferencesPlugin;

// Typed access to the preference keys the app shell owns: the device
// connected last, the remembered devices, the current serial, the
// connection history, the home layout lists and the last play type (a
// streaming service's own keys live in its folder). A damaged value reads as absent and is logged;
// it never takes the other keys with it.
class APP_EXPORT PreferencesUtils {
public:
    static constexpr int kMaxConnectionHistory = 20;
    // Remembered devices are verified one by one at start-up, so the list
    // is kept to the newest ones.
    static constexpr int kMaxRecentDevices = 50;

    explicit PreferencesUtils(PreferencesPlugin& store, Clock& clock);
    PreferencesPlugin& store() const { return m_store; }

    void init();

    // A SavedDeviceRecord: "name", "address", "port", "lastConnectedTime",
    // optional "model" and "sn".
    std::optional<QJsonObject> getLastConnectedDevice();
    bool saveLastConnectedDevice(const QString& name, const QString& address, int port,
                                 const std::optional<QString>& model = {}, const std::optional<QString>& sn = {});
    bool clearLastConnectedDevice();
    QList<QJsonObject> getRecentDevices();
    bool saveRecentDevices(const QList<QJsonObject>& devices);
    bool updateDeviceName(const QString& address, const QString& name, const std::optional<QString>& sn = {});

    bool saveDeviceSn(const QString& sn);
    std::optional<QString> getDeviceSn();

    bool addDeviceConnectionHistory(const QString& entry);
    QStringList getDeviceConnectionHistory();

    QStringList getHomeSectionsConfig();
    bool saveHomeSectionsConfig(const QStringList& config);
    QStringList getHomeShortcutsConfig();
    bool saveHomeShortcutsConfig(const QStringList& config);
    QStringList getHomeQuickAppsSelection();
    bool saveHomeQuickAppsSelection(const QStringList& selection);

    bool savePlayType(const QString& type);
    QString getPlayType();


    // The stored JSON text of a record, members in their fixed order.
    static QString savedDeviceJson(const QJsonObject& record);

private:
    std::optional<QString> readText(const QString& key);
    QStringList readList(const QString& key);
    void updateRecentDevices(const QJsonObject& record);

    PreferencesPlugin& m_store;
    Clock& m_clock;
    bool m_initialized = false;
};
