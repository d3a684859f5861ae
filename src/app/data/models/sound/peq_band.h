#pragma once
#include "app_export.h"
#include "core/json/ordered_json.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// One filter of an EQ editor preset. Every way of making one (reading,
// copyWith, make) clamps it, so a band held anywhere is always in range.
struct APP_EXPORT PeqBand {
    static constexpr double kMinFrequencyHz = 20.0;
    static constexpr double kMaxFrequencyHz = 20000.0;
    static constexpr double kGainLimitDb = 12.0;
    static constexpr double kMinQ = 0.1;
    static constexpr double kMaxQ = 10.0;

    bool enabled = false;
    QString type = QStringLiteral("PK");  // PK, LS, HS, HP, LP or NO
    double frequencyHz = kMinFrequencyHz;
    double gainDb = 0.0;
    double q = 1.0;

    static PeqBand make(bool enabled, const QString& type, double frequencyHz, double gainDb, double q);
    static PeqBand fromJson(const QJsonObject& o);
    OrderedJson toJson() const;

    struct Change {
        std::optional<bool> enabled;
        std::optional<double> frequencyHz;
        std::optional<double> gainDb;
        std::optional<double> q;
        std::optional<QString> type;
    };
    PeqBand copyWith(const Change& change) const;

    // The upper-cased code when known, else "PK".
    static QString normalizedType(const QString& type);
    // High pass, low pass and notch have no gain.
    static bool carriesGain(const QString& type);

    bool operator==(const PeqBand&) const = default;
};
