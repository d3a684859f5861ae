#pragma once
#include "window/window_export.h"

class QQuickWindow;

// The app's windows are drawn without a depth or a stencil buffer. Its scenes
// are flat: Qt Quick then draws every item back to front, as it would anyway
// for translucent ones, and never needs the depth buffer's early rejection. In
// Mesa's software renderer (no GPU, virtual machines, remote desktops) the
// depth-stencil buffer is a large share of a frame: the now-playing page, a
// window-sized backdrop, draws in about a third less. Only a clip on a rotated item
// needs a stencil buffer: the app crops such a picture with a layer instead.
namespace SceneGraphSetup {
// Every window the process opens from now on: before the application object,
// which makes the shared context with the same format.
WINDOW_EXPORT void useForEveryWindow();
// One window, before it is first shown.
WINDOW_EXPORT void applyTo(QQuickWindow& window);
}  // namespace SceneGraphSetup
