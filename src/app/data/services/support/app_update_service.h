#pragma once
#include "app_export.h"

// The in-app updater. The desktop app does not download or install updates
// itself, so it has no operations; the app root owns the one instance.
class APP_EXPORT AppUpdateService {};
