#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QStringList>
#include <optional>

enum class VuDisplayStylesStatus { available, unsupported, failed };
APP_EXPORT QString textOf(VuDisplayStylesStatus status);

// The device's catalogue of VU meter style ids.
struct APP_EXPORT VuDisplayStylesResult {
    VuDisplayStylesStatus status = VuDisplayStylesStatus::failed;
    QStringList styles;  // device order, no repeats; empty unless available
    std::optional<QString> lastSelectedStyleId;
    std::optional<QString> errorCode;

    static VuDisplayStylesResult fromResponse(const QJsonObject& reply);
    // "^[a-z][a-z0-9_]{0,63}$"
    static bool isStyleId(const QString& id);
    bool operator==(const VuDisplayStylesResult&) const = default;
};
