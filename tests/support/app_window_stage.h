#pragma once
#include "presentation/app/app_window_content.h"
#include "window/app_start.h"
#include "window/material_surfaces.h"
#include <QQmlApplicationEngine>
#include <QQuickWindow>

// The program's window with the app's pages in it, as the program and then
// the App library build it; null when either does not load.
inline QQuickWindow* loadAppWindow(QQmlApplicationEngine& engine) {
    engine.addImportPath(QStringLiteral("qrc:/"));
    MaterialSurfaces::fitTo(engine);
    engine.load(QUrl(QString::fromLatin1(kAppWindowUrl)));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    return window && AppWindowContent::fill(*window) ? window : nullptr;
}
