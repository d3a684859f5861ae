#pragma once
#include "app_export.h"
#include "data/models/streaming/streaming_app.h"
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Hides the apps offered only in mainland China, Hong Kong and Taiwan when
// the player is set to a time zone elsewhere.
class APP_EXPORT StreamingAppRegionPolicy {
public:
    struct DeviceTimeZone {
        std::optional<QString> timeZone;
        std::optional<QString> timeZoneId;
        bool operator==(const DeviceTimeZone&) const = default;
    };

    static DeviceTimeZone readDeviceTimeZoneFromSettingsResponse(const QJsonObject& reply);
    static bool isGreaterChinaTimeZone(const QString& timeZone, const QString& timeZoneId);
    // An unresolved zone is "not known yet", not "outside China".
    static bool hasResolvedDeviceTimeZone(const QString& timeZone, const QString& timeZoneId);
    // `serviceApps`: the names the streaming services' China-only apps are
    // listed under (StreamingEntry::greaterChinaOnlyApps); the shared table holds the others.
    static QList<StreamingApp> filterForDeviceTimeZone(const QList<StreamingApp>& apps, const QString& timeZone,
                                                       const QString& timeZoneId, const QStringList& serviceApps);
};
