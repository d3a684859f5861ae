#pragma once
#include "window/window_export.h"
#include <QString>
#include <optional>

// Which renderer draws the app's windows. Mesa's software rasterisers draw a
// window-sized OpenGL scene at several times the cost of Qt Quick's own
// software renderer, which paints with QPainter and redraws only what changed;
// a real GPU draws the same scene for next to nothing and keeps OpenGL.
namespace RendererChoice {
enum class Renderer { OpenGL, Software };

// The user's VSN_RENDERER: "software" or "opengl" (any case); none for anything else.
WINDOW_EXPORT std::optional<Renderer> asked(const QString& wish);
// `glRenderer` is the OpenGL driver's GL_RENDERER text, empty where no context
// could be made; what `wish` asks for wins over the driver.
WINDOW_EXPORT Renderer choose(const QString& glRenderer, const QString& wish);

// Whether `devices` (the machine's /dev) has a node a GPU driver opens: a DRM
// card or render node, NVIDIA's own, WSL's GPU.
WINDOW_EXPORT bool hasGpuDevice(const QString& devices);
// What can be chosen before the application opens the display: software where
// asked for or where no GPU can draw; none where only the driver can tell.
WINDOW_EXPORT std::optional<Renderer> chooseWithoutDriver(const QString& wish, bool gpuDevice);

// The GL_RENDERER of the display's default OpenGL, empty for none. Needs the
// application object.
WINDOW_EXPORT QString probeGlRenderer();

// Before the application: where the software renderer is chosen already, Qt's
// X11 OpenGL is left unloaded (an OpenGL context opens Mesa's rasteriser and
// LLVM, 50 MiB resident for a renderer that never draws). Keeps a backend the
// user set (QT_QUICK_BACKEND, QSG_RHI_BACKEND). Hand the answer on to
// applyForEveryWindow.
WINDOW_EXPORT std::optional<Renderer> beforeApplication();

// Before the first window: keeps a backend the user set, else takes what was
// chosen before the application, else probes the driver, and switches Qt Quick
// to its software renderer where that is the cheaper one. Answers the renderer used.
WINDOW_EXPORT Renderer applyForEveryWindow(std::optional<Renderer> chosenBefore = std::nullopt);
}  // namespace RendererChoice
