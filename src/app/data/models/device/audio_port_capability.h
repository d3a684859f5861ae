#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>

// One selectable audio port of a route side.
struct APP_EXPORT AudioPortCapability {
    QString id;      // not trimmed
    QString uiType;  // kind of port, for icons and labels
    bool available = false;

    static AudioPortCapability fromJson(const QJsonObject& json);
    bool operator==(const AudioPortCapability&) const = default;
};
