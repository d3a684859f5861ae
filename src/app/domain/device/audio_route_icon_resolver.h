#pragma once
#include "app_export.h"
#include <QList>
#include <QString>
#include <optional>

struct AudioPortCapability;

// The icon of an output route: by the matching port's kind, else by the route id.
class APP_EXPORT AudioRouteIconResolver {
public:
    static std::optional<QString> outputAsset(const QString& routeId, const QList<AudioPortCapability>& ports);
};
