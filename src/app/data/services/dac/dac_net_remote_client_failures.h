#pragma once
#include "data/services/dac/dac_net_remote_error.h"
#include <QString>

// The NetRemote client's failure values and endpoint text, shared by its
// transport and its node operations.
inline DacNetRemoteError dacClientError(DacNetRemoteError::Kind kind, QString message, int httpStatus = 0) {
    return DacNetRemoteError{kind, std::move(message), httpStatus};
}

inline QString dacEndpointText(const QString& scheme, const QString& host, int port) {
    return scheme + QStringLiteral("://") + host + u':' + QString::number(port);
}
