#pragma once
#include "app_export.h"
#include "data/models/library/recent_played_record.h"
#include <QList>

// One page of "/music/recently_played".
struct APP_EXPORT RecentPlayedPage {
    QList<RecentPlayedRecord> records;
    bool hasMore = false;
    std::optional<QString> nextCursor;

    // None with the format error when the reply cannot serve; a single bad
    // entry is logged and skipped unless no entry could be read at all.
    static std::optional<RecentPlayedPage> tryFromResponseJson(const QJsonObject& json, QString* error = nullptr);

    bool operator==(const RecentPlayedPage&) const = default;
};
