#pragma once
#include "app_export.h"
#include "core/result/expected.h"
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

private:
    PreferencesPlugin& m_store;
};
