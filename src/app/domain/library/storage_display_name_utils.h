#pragma once
#include "app_export.h"
#include <QString>

// Recognises the device's internal shared storage in storage listings.
class APP_EXPORT StorageDisplayNameUtils {
public:
    static bool isInternalSharedStorage(const QString& name, const QString& path);
};
