#pragma once
#include <QString>

// Why a NetRemote call failed. The text names a request by scheme, host, port
// and path only: it never carries the query, which holds the PIN.
struct DacNetRemoteError {
    enum class Kind { invalidArgument, socket, timeout, tls, http, format, status };
    Kind kind = Kind::status;
    QString message;
    // The HTTP status of an "HTTP nnn" failure, else 0.
    int httpStatus = 0;

    // Connection refused, no route, a connect time-out or an unreachable probe.
    bool isSocketLevel() const { return kind == Kind::socket || kind == Kind::timeout; }
};
