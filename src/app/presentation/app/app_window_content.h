#pragma once
#include "app_export.h"
#include <QUrl>

class QQuickWindow;

// The app's pages inside the program's window (VessanyWindow's AppWindow):
// the window is up before the App library is loaded; its content comes after.
namespace AppWindowContent {
APP_EXPORT QUrl contentUrl();
// Loads the pages into `window`; false (logged) when they do not load.
APP_EXPORT bool fill(QQuickWindow& window);
}  // namespace AppWindowContent
