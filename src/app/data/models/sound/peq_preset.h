#pragma once
#include "app_export.h"
#include "core/json/ordered_json.h"
#include "data/models/sound/peq_band.h"
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// A ten-band EQ editor preset as the player stores and sends it. Written in
// the player's key order; builtIn and displayName are only ever read.
struct APP_EXPORT PeqPreset {
    static constexpr int kBandCount = 10;
    static constexpr double kMinPreampDb = -24.0;
    static constexpr double kMaxPreampDb = 12.0;

    QString name;
    double preampDb = 0.0;
    QList<PeqBand> bands;
    bool builtIn = false;
    std::optional<QString> displayName;

    // First ten object bands, padded with disabled default bands.
    static PeqPreset fromJson(const QJsonObject& o);
    OrderedJson toJson() const;

    struct Change {
        std::optional<QList<PeqBand>> bands;
        std::optional<QString> name;
        std::optional<double> preampDb;
    };
    PeqPreset copyWith(const Change& change) const;

    static double clampPreamp(double db);
    // The player's display name when it gives one, else the name.
    QString shownName() const { return displayName.value_or(name); }

    bool operator==(const PeqPreset&) const = default;
};
