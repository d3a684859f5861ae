#pragma once
#include <optional>
#include "app_export.h"
#include "data/models/library/cover_item.h"
#include <QList>

// Reply of the cover request (strict: "data" must be a list).
struct APP_EXPORT CoverResponse {
    qint64 code = 0;
    QString message;
    QList<CoverItem> data;

    static std::optional<CoverResponse> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    static CoverResponse defaultValue();
    QJsonObject toJson() const;
    bool operator==(const CoverResponse&) const = default;
};
