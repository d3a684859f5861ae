#pragma once
#include "app_export.h"

// Whether a failed start-up auto-connect sends the user to the Devices tab
// now (foreground) or on the next resume (background). Pure.
struct APP_EXPORT StartupAutoConnectNavigationPolicy {
    static bool shouldOpenDeviceTab(bool foreground, bool autoConnectSucceeded, bool hadDeviceHistory,
                                    bool currentDeviceReachable) {
        return foreground && needsDeviceTab(autoConnectSucceeded, hadDeviceHistory, currentDeviceReachable);
    }
    static bool shouldDeferDeviceTab(bool foreground, bool autoConnectSucceeded, bool hadDeviceHistory,
                                     bool currentDeviceReachable) {
        return !foreground && needsDeviceTab(autoConnectSucceeded, hadDeviceHistory, currentDeviceReachable);
    }

private:
    static bool needsDeviceTab(bool succeeded, bool hadHistory, bool reachable) {
        return hadHistory && !succeeded && !reachable;
    }
};
