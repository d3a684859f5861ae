#pragma once
#include <QString>
#include <optional>

// Where one NetRemote request of the DAC provider goes. Without a scheme the
// client walks its candidate endpoints.
struct DacNetRemoteTarget {
    QString host;
    int port = 443;
    std::optional<QString> scheme;
    QString fsapiPath = QStringLiteral("/fsapi");
};
