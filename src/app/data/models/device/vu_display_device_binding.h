#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>

// The device a VU style sheet was opened for: a later command is only sent
// while this is still the current device on the same connection.
struct VuDisplayDeviceBinding {
    QString address;
    quint64 connectionGeneration = 0;
    std::optional<QString> serialNumber;
};
