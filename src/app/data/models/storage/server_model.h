#pragma once
#include <optional>
#include "app_export.h"
#include <QJsonObject>
#include <QString>

// A network server the device knows. Names and addresses are kept trimmed.
struct APP_EXPORT ServerModel {
    QString servername;
    QString serveradd;
    qint64 isLogin = 0;
    QString serverType = QStringLiteral("NFS");

    // None when "isLogin" is not a whole number (within 64 bits) or
    // "serverType" is not text.
    static std::optional<ServerModel> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;
    QString toString() const;
    bool operator==(const ServerModel&) const = default;
};
