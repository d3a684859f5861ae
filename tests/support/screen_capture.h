#pragma once
#include <QString>

class QQuickWindow;

// Screenshots of screen states, kept in the build folder as artefacts.
// Screen tests (tests/**/tst_screen_*.cpp) run in a real X window under Xvfb;
// the folder comes from VSN_SCREENSHOT_DIR, set by CMake.
namespace ScreenCapture {

// Waits, up to `settleMs`, for the window to come to rest (nothing slides,
// fades or animates; a spinner never does, so it is shot at the cap), then
// grabs it and writes <folder>/<name>.png. Returns the file path, or an empty
// text when the grab failed.
QString save(QQuickWindow* window, const QString& name, int settleMs = 300);

// Where the pictures go.
QString folder();

}  // namespace ScreenCapture
