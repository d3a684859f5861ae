#pragma once
#include "app_export.h"
#include "core/result/expected.h"
#include "data/models/device/service_info.h"
#include <QJsonObject>
#include <QList>
#include <QString>

class PreferencesPlugin;

// The configured DACs as stored by the DAC setup: a JSON list under
// "dac_configured_devices", else the one record under "dac_last_configured_device".
class APP_EXPORT DacDeviceStateStore {
public:
    explicit DacDeviceStateStore(PreferencesPlugin& store) : m_store(store) {}

    // Duplicates are dropped and the shorter list is written back. A stored
    // value that is not the JSON it should be is an error, not an empty list.
    Expected<QList<QJsonObject>, QString> getConfiguredDeviceInfos() const;
    // The records as entries for the device lists; records without an address are skipped.
    Expected<QList<ServiceInfo>, QString> getConfiguredDevices() const;
    // The first stored record the entry names; none for an entry that is not a DAC.
    Expected<std::optional<QJsonObject>, QString> findConfiguredDeviceInfo(const ServiceInfo& entry) const;
    // Drops every record the entry names; both keys go when none is left.
    Expected<bool, QString> removeConfiguredDevice(const ServiceInfo& entry) const;
    // Stores `alias` as the display name of every record the entry names (a
    // record is added when none does); answers the entry under its new name.
    // Nothing is sent to the DAC. Fails when the entry has no address.
    Expected<ServiceInfo, QString> saveDisplayAlias(const ServiceInfo& entry, const QString& alias) const;

    // A DAC: its model begins with "DAC-", or its name holds "DAC-" (both trimmed, upper-cased).
    static bool isDacEntry(const ServiceInfo& entry);
    // The lookup probe of an entry: its name, address, port, model and serial.
    static QJsonObject probeRecord(const ServiceInfo& entry);
    // Whether `a` names the same DAC as `b`: Bluetooth id, then serial decide
    // when both have them; else Bluetooth name, address or name agree.
    static bool matches(const QJsonObject& a, const QJsonObject& b);
    // A string non-empty after trimming, trimmed.
    static std::optional<QString> textValue(const QJsonObject& record, const QString& key);
    // An integer, or a string that reads as one.
    static std::optional<qint64> intValue(const QJsonObject& record, const QString& key);
    // A leading "Control" dropped, lower-cased.
    static std::optional<QString> normalizeMatchName(const std::optional<QString>& name);
    static std::optional<ServiceInfo> deviceFromInfo(const QJsonObject& record, const QDateTime& now);

private:
    Expected<QList<QJsonObject>, QString> readRecords() const;
    void writeRecords(const QList<QJsonObject>& records) const;

    PreferencesPlugin& m_store;
};
