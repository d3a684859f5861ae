/*
 * Compares and prints device endpoints made of transport, host, port and an optional serial. The
 * serial is kept as given and normalised on each use, so equality, hash and text agree on its
 * form.
 */
#include "data/services/session/device_endpoint_identity.h"
#include "core/net/normalize_device_identifier.h"

DeviceEndpointIdentity::DeviceEndpointIdentity(QString transport, QString host, qint64 port, std::optional<QString> sn)
    : m_transport(std::move(transport)), m_host(std::move(host)), m_port(port), m_sn(std::move(sn)) {}

std::optional<QString> DeviceEndpointIdentity::normalizedSn() const {
    return m_sn ? normalizeDeviceIdentifier(*m_sn) : std::nullopt;
}

QString DeviceEndpointIdentity::endpointKey() const {
    return m_transport + QStringLiteral("://") + m_host + u':' + QString::number(m_port);
}

DeviceEndpointIdentity DeviceEndpointIdentity::updateWith(const std::optional<QString>& sn) const {
    const auto fresh = sn ? normalizeDeviceIdentifier(*sn) : std::nullopt;
    // A new serial that is missing or normalises to none does not erase the known one.
    return DeviceEndpointIdentity(m_transport, m_host, m_port, fresh ? fresh : normalizedSn());
}

bool DeviceEndpointIdentity::isDifferentDeviceFrom(const std::optional<DeviceEndpointIdentity>& other) const {
    // With nothing to compare against, no difference is claimed.
    if (!other) return false;
    if (m_transport != other->m_transport || m_host != other->m_host || m_port != other->m_port) return true;
    const auto a = normalizedSn();
    const auto b = other->normalizedSn();
    // Only two known serials can prove a change: at one endpoint, none against a known serial
    // gives false here, yet operator== finds them unequal.
    return a && b && *a != *b;
}

bool DeviceEndpointIdentity::operator==(const DeviceEndpointIdentity& other) const {
    return m_transport == other.m_transport && m_host == other.m_host && m_port == other.m_port &&
           normalizedSn() == other.normalizedSn();
}

QString DeviceEndpointIdentity::toString() const {
    return endpointKey() + QStringLiteral("(sn: ") + normalizedSn().value_or(QStringLiteral("null")) + u')';
}

size_t qHash(const DeviceEndpointIdentity& identity, size_t seed) noexcept {
    // Hashes the normalised serial as operator== compares it, so equal identities get equal
    // hashes.
    return qHashMulti(seed, identity.transport(), identity.host(), identity.port(),
                      identity.normalizedSn().value_or(QString()));
}
