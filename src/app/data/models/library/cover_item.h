#pragma once
#include <optional>
#include "app_export.h"
#include <QJsonObject>
#include <QString>

// One cover of the cover request's reply (both keys required).
struct APP_EXPORT CoverItem {
    QString songName;
    QString coverContent;  // Base64 image
    // The cover path of the requested song this cover was matched to by title;
    // the covers client fills it, the reply never carries it.
    std::optional<QString> path;

    static std::optional<CoverItem> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;
    bool operator==(const CoverItem&) const = default;
};
