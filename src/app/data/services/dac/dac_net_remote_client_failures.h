#pragma once
#include "data/services/dac/dac_net_remote_error.h"
#include <QString>

// The NetRemote client's failure values and endpoint text, shared by its
// transport and its node operations.
inline DacNetRemoteError dacClientError(DacNetRemoteError::Kind kind, QString message, int httpStatus = 0) {
    return DacNetRemoteError{kind, std::move(message), httpStatus};
}

// What a call over several endpoints reports: the first endpoint that
// answered (its reply is the DAC's own word, and another port would only
// hide it behind a refusal), else the first endpoint's failure.
class DacEndpointFailure {
public:
    // Keeps one endpoint's failure; true when the call must try no other endpoint.
    bool add(const DacNetRemoteError& error) {
        const bool answered = error.kind == DacNetRemoteError::Kind::http || error.kind == DacNetRemoteError::Kind::format ||
                              error.kind == DacNetRemoteError::Kind::status;
        if (!m_kept || answered) m_error = error;
        m_kept = true;
        return answered;
    }
    // The kept failure with the call's name before it.
    DacNetRemoteError reported(const QString& prefix) const {
        DacNetRemoteError out = m_error;
        out.message = prefix + out.message;
        return out;
    }

private:
    DacNetRemoteError m_error;
    bool m_kept = false;
};

inline QString dacEndpointText(const QString& scheme, const QString& host, int port) {
    return scheme + QStringLiteral("://") + host + u':' + QString::number(port);
}
