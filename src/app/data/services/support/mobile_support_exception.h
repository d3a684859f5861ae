#pragma once
#include "app_export.h"
#include <QString>
#include <exception>
#include <optional>

// A support request that failed, with a message for the user, the platform's
// error code when there is one and how long to wait before retrying.
class APP_EXPORT MobileSupportException : public std::exception {
public:
    MobileSupportException(QString message, std::optional<QString> code = std::nullopt,
                           std::optional<int> retryAfterSeconds = std::nullopt)
        : m_message(std::move(message)), m_code(std::move(code)), m_retryAfterSeconds(retryAfterSeconds),
          m_what(m_message.toUtf8()) {}

    const QString& message() const { return m_message; }
    const std::optional<QString>& code() const { return m_code; }
    std::optional<int> retryAfterSeconds() const { return m_retryAfterSeconds; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    std::optional<QString> m_code;
    std::optional<int> m_retryAfterSeconds;
    QByteArray m_what;
};
