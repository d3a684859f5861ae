/*
 * Loads the app's pages by calling the window's `loadContent` method by name.
 */
#include "presentation/app/app_window_content.h"
#include "core/log/log_categories.h"
#include <QQuickWindow>

QUrl AppWindowContent::contentUrl() { return QUrl(QStringLiteral("qrc:/Vessany/AppContent.qml")); }

bool AppWindowContent::fill(QQuickWindow& window) {
    // Stays false when the window has no matching `loadContent`, so a failed call is logged and
    // returned like a failed load.
    bool loaded = false;
    QMetaObject::invokeMethod(&window, "loadContent", Q_RETURN_ARG(bool, loaded),
                              Q_ARG(QUrl, contentUrl()));
    if (!loaded) qCWarning(lcApp).noquote() << "[Main] the app's pages did not load into the window";
    return loaded;
}
