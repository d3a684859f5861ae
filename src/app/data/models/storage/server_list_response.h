#pragma once
#include <optional>
#include "app_export.h"
#include "data/models/storage/server_model.h"
#include <QJsonValue>
#include <QList>

// The device's network servers. The reader takes any decoded value (older
// firmware sends a bare list) and answers none on a bad entry.
struct APP_EXPORT ServerListResponse {
    bool success = false;
    QString message;
    QList<ServerModel> data;

    static std::optional<ServerListResponse> tryFromJson(const QJsonValue& value, QString* error = nullptr);
    static ServerListResponse defaultValue();
    bool operator==(const ServerListResponse&) const = default;
};
