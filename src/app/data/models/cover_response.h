#pragma once
#include "app_export.h"
#include "cover_item.h"
#include <QList>

// The reply of the cover request.
struct APP_EXPORT CoverResponse {
    qint64 code = -1;  // 1: success
    QString message;
    QList<CoverItem> data;

    static CoverResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    // Stands in for a failed request.
    static CoverResponse defaultValue() { return {-1, QStringLiteral("获取封面失败"), {}}; }
    bool operator==(const CoverResponse&) const = default;
};
