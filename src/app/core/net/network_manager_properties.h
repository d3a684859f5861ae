#pragma once
#include "app_export.h"
#include <QString>
#include <QVariant>

// Read-only properties of NetworkManager's objects. Values arrive plain: an
// object path as QString, a list of paths as QStringList, bytes as
// QByteArray, numbers and text as they are. Any failure is an invalid
// QVariant. Calls block for at most `timeoutMs`, so callers run them off the
// GUI thread.
class APP_EXPORT NetworkManagerProperties {
public:
    virtual ~NetworkManagerProperties();
    virtual QVariant get(const QString& objectPath, const QString& interfaceName, const QString& property,
                         int timeoutMs) = 0;
};
