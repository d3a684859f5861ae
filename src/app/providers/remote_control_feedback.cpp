#include "providers/remote_control_feedback.h"

void RemoteControlFeedback::play(bool medium) {
    // No haptic device on a desktop: light and medium impacts do nothing.
    (void)medium;
}
