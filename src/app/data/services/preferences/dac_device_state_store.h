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

    // Values a save names beside the entry; one left out comes from the
    // entry's "dac…" attributes, one given empty is not written at all.
    struct SaveValues {
        std::optional<QString> bleRemoteId, bluetoothName, displayAlias, modelName, modelFamily, firmwareVersion, ssid;
    };

    // Records naming the same DAC are merged (the later save's keys win) and
    // the shorter list is written back. A stored
    // value that is not the JSON it should be is an error, not an empty list.
    Expected<QList<QJsonObject>, QString> getConfiguredDeviceInfos() const;
    // The records as entries for the device lists, seen `now` (the caller's clock) where a record has no
    // time of its own; records without an address are skipped.
    Expected<QList<ServiceInfo>, QString> getConfiguredDevices(const QDateTime& now) const;
    // The first stored record the entry names; none for an entry that is not a DAC.
    Expected<std::optional<QJsonObject>, QString> findConfiguredDeviceInfo(const ServiceInfo& entry) const;
    // Stores the entry as the newest record, over the record it replaces (keys
    // the new one lacks survive); false for an entry that is not a DAC.
    Expected<bool, QString> saveConfiguredDevice(const ServiceInfo& entry, const QString& fsapiPath,
                                                 const std::optional<QString>& netRemoteScheme, const SaveValues& values,
                                                 const QDateTime& now) const;
    // The record a save writes for the entry.
    static QJsonObject recordFor(const ServiceInfo& entry, const QString& fsapiPath, const std::optional<QString>& netRemoteScheme,
                                 const SaveValues& values, const QDateTime& now);
    // Merges records that name the same DAC, keeping the first one's place.
    static QList<QJsonObject> deduplicate(const QList<QJsonObject>& records);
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
