#pragma once
#include "app_export.h"
#include "data/models/device/service_info.h"
#include <QList>
#include <QString>
#include <optional>

class S;

// The decisions of the Devices tab's DAC cards, from plain inputs: the name,
// model and picture chosen from an entry's attributes, the status line, the
// shown volume and its dB label.
class APP_EXPORT DacCardRules {
public:
    enum class Status { configured, online, offline };

    // The first value that is non-empty after trimming, trimmed.
    static std::optional<QString> firstNonEmptyText(const QList<std::optional<QString>>& values);
    static std::optional<QString> modelName(const ServiceInfo& entry);
    // Never empty: "DAC" when nothing else names it.
    static QString displayName(const ServiceInfo& entry);
    static std::optional<QString> iconModel(const ServiceInfo& entry);
    // The picture of the model; the generic player without one.
    static QString imageSource(const ServiceInfo& entry);
    // A configured DAC reads "configured" whether online or not.
    static Status status(bool configured, bool online);
    // The idle card hides a model equal to the name; the connected card shows it.
    static bool showModelOnIdleCard(const ServiceInfo& entry);
    // Whole dB nearest to v/100*60-60 (halves away from zero), v clamped to 0…100.
    static QString volumeDbLabel(double volume);
    // The drag value while dragging, else the service's; always within 0…100.
    static double shownVolume(bool dragging, double dragValue, double serviceVolume);
    // address ":" port ":" serial (empty without one).
    static QString settingsPageKey(const ServiceInfo& entry);
    // What a failed DAC step shows: the DAC service's own reasons in the
    // catalogue's language, the fallback for none or a cancelled step, and any
    // other reason (the DAC's own words) as given, for the toast gate.
    static QString failureText(const std::optional<QString>& reason, const QString& fallback, const S& catalogue);
};
