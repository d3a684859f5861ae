#pragma once
#include "app_export.h"

// The tap felt on remote-control keys. Desktops have no haptic motor, so
// both are silent here; the calls stay so the touchpad reads the same.
class APP_EXPORT RemoteControlFeedback {
public:
    static void direction() { play(false); }
    static void confirm() { play(true); }

private:
    static void play(bool medium);
};
