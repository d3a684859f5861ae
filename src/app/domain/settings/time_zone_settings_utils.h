/*
 * Offers stateless helpers that work on one settings snapshot. initialGroupKey expects the groups
 * that buildGroups made from the same settings, and matchesCurrent then tells whether a single row
 * is the selected one.
 */
#pragma once
#include "app_export.h"
#include "domain/settings/time_zone_option_group.h"
#include <QLocale>
#include <optional>

// A forward declaration is enough for the references below; code that creates or reads the
// settings needs the full type.
struct DeviceCommonSettings;

// Turns the player's parallel time-zone lists into the grouped, localised
// options of the time-zone sheet. `uiLocale` is the app's shown locale.
class APP_EXPORT TimeZoneSettingsUtils {
public:
    static QList<TimeZoneOption> buildOptions(const std::optional<DeviceCommonSettings>& settings, const QLocale& uiLocale);
    static QList<TimeZoneOptionGroup> buildGroups(const std::optional<DeviceCommonSettings>& settings,
                                                  const QLocale& uiLocale);
    static QString initialGroupKey(const std::optional<DeviceCommonSettings>& settings,
                                   const QList<TimeZoneOptionGroup>& groups);
    static bool matchesCurrent(const TimeZoneOption& option, const std::optional<DeviceCommonSettings>& settings);

    // Never returns "favorites", since that group is chosen by a fixed list and not by prefix.
    static QString groupKeyForTimeZoneId(const QString& id);
    static QString localizationKey(const QLocale& uiLocale, const QString& deviceLanguage);
    static std::optional<QString> deviceLanguageLocalizationKey(const QString& deviceLanguage);
    static QString localizedHeaderLabel(const QString& label, const QLocale& uiLocale, const QString& deviceLanguage);
    static bool isHeaderLabel(const QString& label);
};
