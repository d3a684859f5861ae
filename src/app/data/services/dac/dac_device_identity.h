#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

// What a DAC's identity text ("DAC-X1 V1.2.3") says: its model, the family
// that model belongs to and its firmware version.
struct APP_EXPORT DacDeviceIdentity {
    QString rawText;
    QString modelName;
    std::optional<QString> modelFamily;
    QString firmwareVersion;
    bool operator==(const DacDeviceIdentity&) const = default;

    // None when the text names no DAC: without a version the model must begin with "DAC-".
    static std::optional<DacDeviceIdentity> parse(const QString& text,
                                                  const std::optional<QString>& fallbackFirmwareVersion = std::nullopt);
    // The upper-case family a text names, or none.
    static std::optional<QString> modelFamilyFor(const QString& text);
    bool hasReliableModel() const { return modelName.trimmed().toUpper().startsWith(QLatin1String("DAC-")); }
};
