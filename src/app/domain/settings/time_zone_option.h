#pragma once
#include <QString>
#include <optional>

// One row of the player's time-zone list.
struct TimeZoneOption {
    QString rawValue;      // as the device sent it
    QString displayLabel;  // a header's translation, else rawValue
    std::optional<QString> timeZoneId;  // trimmed; none when empty
    bool isHeader = false;

    bool operator==(const TimeZoneOption&) const = default;
};
