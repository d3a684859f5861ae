#pragma once
#include "app_export.h"
#include "data/services/dac/dac_net_remote_list_item.h"
#include <QString>
#include <optional>

// One input the DAC offers: an entry of "netRemote.sys.caps.validModes";
// its key is the value "netRemote.sys.mode" takes for that input.
struct APP_EXPORT DacSourceMode {
    qint64 key = 0;
    QString id;     // trimmed, empty when absent
    QString label;  // trimmed, empty when absent
    bool selectable = false;
    bool streamable = false;
    std::optional<qint64> modeType;
    bool operator==(const DacSourceMode&) const = default;

    static DacSourceMode fromListItem(const DacNetRemoteListItem& item);
    // The label, else the id, else the key in decimal.
    QString displayLabel() const;

    // A label worth looking up again in a fresh list: none, no letters or digits, or an auxiliary input.
    static bool shouldProbeLabel(const std::optional<QString>& label);
    static bool isBluetoothLabel(const std::optional<QString>& label);
};
