/*
 * Refuses an empty digest before the lookup, so it cannot become an endpoint's pin.
 */
#include "data/services/dac/dac_certificate_pins.h"

bool DacCertificatePins::accept(const QString& endpoint, const QByteArray& digest) {
    if (digest.isEmpty()) return false;
    const auto it = m_pins.constFind(endpoint);
    if (it == m_pins.constEnd()) {
        m_pins.insert(endpoint, digest);
        return true;
    }
    return *it == digest;
}
