#pragma once
#include <optional>
#include "app_export.h"
#include <QJsonObject>
#include <QString>

// One storage of the device's storage-link feature (own storage or a cloud drive).
struct APP_EXPORT VeLinkStorage {
    QString id;
    QString name;
    QString kind;  // "local", "baidu", "pan115" are shown
    bool available = false;

    // None when "name" or "kind" is not text.
    static std::optional<VeLinkStorage> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    bool isShownKind() const;
    bool operator==(const VeLinkStorage&) const = default;
};
