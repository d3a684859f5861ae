#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// The answer to a streaming app song's favourite.
struct APP_EXPORT ExternalFavoriteReply {
    // "success" or "data" true, or "code" 1 (number or text; 200 does not count).
    bool accepted = false;
    // "isFavorite", else "collect", as a boolean or a number; none when absent.
    std::optional<bool> isFavorite;
    QString text;  // the reply as it came, for the refusal's log line

    static ExternalFavoriteReply fromReply(const QJsonObject& reply);
    // The state the device reports, the requested one when it names none;
    // none when it refused.
    std::optional<bool> stateFor(int collect) const;
};
