#pragma once
#include "app_export.h"
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// Facts about the player a report concerns, from its device settings.
struct APP_EXPORT MobileSupportDeviceInfo {
    std::optional<QString> model;
    std::optional<QString> androidVersion;
    std::optional<QString> softwareVersion;
    std::optional<QString> firmwareVersion;

    // The known facts, in order; blank, "未知" and "Unknown" are left out.
    QList<QPair<QString, QString>> toMetadata() const;
    static void addKnownValue(QList<QPair<QString, QString>>& metadata, const QString& key,
                              const std::optional<QString>& value);
};
