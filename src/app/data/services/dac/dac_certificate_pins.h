#pragma once
#include "app_export.h"
#include <QByteArray>
#include <QHash>
#include <QString>

// The certificates DACs presented over https, one per endpoint: a DAC serves
// its own self-signed certificate, so the first one seen for an endpoint is
// trusted and any other one later is refused (trust on first use).
class APP_EXPORT DacCertificatePins {
public:
    // True when `digest` is the endpoint's pinned certificate, or the first one seen there.
    bool accept(const QString& endpoint, const QByteArray& digest);

private:
    QHash<QString, QByteArray> m_pins;
};
