#pragma once
#include "app_export.h"
#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <optional>

// One remembered search keyword, as stored in the "search_history" table.
struct APP_EXPORT SearchHistoryModel {
    std::optional<qint64> id;
    QString keyword;
    QDateTime createdAt;

    // None when "created_at" is missing or is not an ISO-8601 time, or
    // "keyword" is present but not text.
    static std::optional<SearchHistoryModel> fromMap(const QVariantMap& row);
    QString toString() const;
    bool operator==(const SearchHistoryModel&) const = default;
};
