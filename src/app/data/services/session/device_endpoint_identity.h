#pragma once
#include "app_export.h"
#include <QHashFunctions>
#include <QString>
#include <optional>

// Which endpoint the session talks to and which player it should be there.
// Serials are compared normalised; a missing serial never makes two
// endpoints different players.
class APP_EXPORT DeviceEndpointIdentity {
public:
    DeviceEndpointIdentity(QString transport, QString host, qint64 port, std::optional<QString> sn);

    QString transport() const { return m_transport; }
    QString host() const { return m_host; }
    qint64 port() const { return m_port; }
    std::optional<QString> sn() const { return m_sn; }
    std::optional<QString> normalizedSn() const;
    // transport "://" host ":" port
    QString endpointKey() const;
    // Same endpoint with the new serial, or the old one when the new is blank.
    DeviceEndpointIdentity updateWith(const std::optional<QString>& sn) const;
    bool isDifferentDeviceFrom(const std::optional<DeviceEndpointIdentity>& other) const;
    bool operator==(const DeviceEndpointIdentity& other) const;
    QString toString() const;

private:
    QString m_transport;
    QString m_host;
    qint64 m_port = 0;
    std::optional<QString> m_sn;
};

APP_EXPORT size_t qHash(const DeviceEndpointIdentity& identity, size_t seed = 0) noexcept;
