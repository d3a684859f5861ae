#pragma once
#include "app_export.h"
#include <QString>
#include <stdexcept>

// A storage-link failure with the machine-readable code the browser shows
// ("DISCONNECTED", "BACKEND_UNAVAILABLE", "INVALID_RESPONSE", ... or the device's).
class APP_EXPORT VeLinkBrowseException : public std::runtime_error {
public:
    explicit VeLinkBrowseException(const QString& errorCode)
        : std::runtime_error(("VeLinkBrowseException(" + errorCode + ")").toStdString()), m_errorCode(errorCode) {}
    const QString& errorCode() const { return m_errorCode; }
    QString toString() const { return QStringLiteral("VeLinkBrowseException(") + m_errorCode + u')'; }

private:
    QString m_errorCode;
};
