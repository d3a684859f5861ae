#pragma once
#include "app_export.h"

// The in-app updater. The desktop app does not download or install updates
// itself, so it has no operations; it exists for the download state to own.
class APP_EXPORT AppUpdateService {
public:
    static AppUpdateService& instance() {
        static AppUpdateService service;
        return service;
    }
};
