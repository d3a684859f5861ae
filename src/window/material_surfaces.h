#pragma once
#include "window/window_export.h"

class QQmlEngine;

// Qt Quick Controls' Material style draws a raised control's surface (a
// button, a popup, a dialog, a menu) through a shadow shader inside a layer.
// Qt Quick's software renderer runs no shaders, so that whole surface was
// left out and only the texts showed. Under that renderer the engine takes an
// elevation effect of the app's own instead, which draws the surface and a
// soft shadow of plain rounded layers; any other renderer keeps the style's.
// That renderer also placed the style's hover highlight and press wave of a
// control (its ripple) at the window's top left corner, away from the
// control; under it, each ripple a control shows is kept in its place.
namespace MaterialSurfaces {
// Whether the windows opened from now on draw with the software renderer.
WINDOW_EXPORT bool softwareRendererInUse();
// On `engine`, before it loads anything that uses the style.
WINDOW_EXPORT void fitTo(QQmlEngine& engine);
}  // namespace MaterialSurfaces
