#pragma once
#include "app_export.h"
#include <QList>
#include <QString>
#include <optional>

// One of the fourteen built-in genres: its Chinese name, the key the
// device's genre lists use, and its two pictures.
struct APP_EXPORT GenreCategoryDefinition {
    QString displayName;
    QString jsonKey;
    QString iconAsset;
    QString detailAsset;

    static const QList<GenreCategoryDefinition>& builtIn();
    bool operator==(const GenreCategoryDefinition&) const = default;
};

// Exact key match: "pop" is not "Pop".
APP_EXPORT std::optional<GenreCategoryDefinition> findGenreCategoryDefinition(const QString& jsonKey);
