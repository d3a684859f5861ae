/*
 * Renders a set-up error as text; only Fsapi and Timeout get a prefix, and 10000 ms prints as 10s.
 */
#include "data/services/ble/ble_setup_error.h"

QString BleSetupError::text() const {
    switch (kind) {
    case Kind::Fsapi:
        return QStringLiteral("FsapiException: ") + message;
    case Kind::Timeout:
        return QStringLiteral("TimeoutException: %1 (timeout: %2s)").arg(message).arg(timeoutMs / 1000);
    case Kind::State:
    case Kind::Format:
    case Kind::Platform:
        break;
    }
    return message;
}
