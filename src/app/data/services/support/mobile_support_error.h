#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

// A support request that failed, with a message for the user, the platform's
// error code when there is one and how long to wait before retrying.
class APP_EXPORT MobileSupportError {
public:
    MobileSupportError(QString message, std::optional<QString> code = std::nullopt,
                       std::optional<int> retryAfterSeconds = std::nullopt)
        : m_message(std::move(message)), m_code(std::move(code)), m_retryAfterSeconds(retryAfterSeconds) {}

    const QString& message() const { return m_message; }
    const std::optional<QString>& code() const { return m_code; }
    std::optional<int> retryAfterSeconds() const { return m_retryAfterSeconds; }

private:
    QString m_message;
    std::optional<QString> m_code;
    std::optional<int> m_retryAfterSeconds;
};
