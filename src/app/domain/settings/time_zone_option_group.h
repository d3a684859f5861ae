#pragma once
#include "domain/settings/time_zone_option.h"
#include <QList>
#include <QString>

// A chip of the time-zone sheet ("favorites", "asia", ... "other") and its rows.
struct TimeZoneOptionGroup {
    QString key;
    QString label;
    QList<TimeZoneOption> options;

    bool operator==(const TimeZoneOptionGroup&) const = default;
};
