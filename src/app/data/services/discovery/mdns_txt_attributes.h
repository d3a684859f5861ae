#pragma once
#include "app_export.h"
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// The TXT record of a player as both scanners read it.
struct APP_EXPORT MdnsTxtAttributes {
    QMap<QString, QString> attributes;

    // "key=value" pieces: trimmed, a piece without "=" skipped, the value
    // keeps any further "="; a later key replaces an earlier one.
    static MdnsTxtAttributes fromStrings(const QList<QByteArray>& strings);
    // The same from one text whose pieces are separated by line feeds.
    static MdnsTxtAttributes fromText(const QString& text);

    std::optional<QString> model() const;   // "device_model"
    std::optional<QString> serial() const;  // "sn", else "device_sn"
    std::optional<QString> commonIp() const;  // "commonIp", else "common_ip"
    // The address to reach the device at: the TXT override when it is a
    // valid IPv4 address in a private range or in the same /24 as the
    // address the device was heard at, else that address.
    QString preferredAddress(const QString& heardAddress) const;
    // "model=..., txt_device_model=..., sn=..., commonIp=..." for logs.
    static QString details(const std::optional<QString>& model, const std::optional<QString>& sn,
                           const QMap<QString, QString>& attributes);
};
