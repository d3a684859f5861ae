#include "window/scene_graph_setup.h"
#include <QQuickGraphicsConfiguration>
#include <QQuickWindow>
#include <QSurfaceFormat>

namespace {
QSurfaceFormat withoutDepthOrStencil(QSurfaceFormat format) {
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(0);
    return format;
}
}  // namespace

void SceneGraphSetup::useForEveryWindow() {
    // Qt Quick's own switch: each window's graphics configuration then starts
    // without the depth buffer for 2D, so no window draws as if it had one.
    if (qEnvironmentVariableIsEmpty("QSG_NO_DEPTH_BUFFER")) qputenv("QSG_NO_DEPTH_BUFFER", "1");
    QSurfaceFormat::setDefaultFormat(withoutDepthOrStencil(QSurfaceFormat::defaultFormat()));
}

void SceneGraphSetup::applyTo(QQuickWindow& window) {
    window.setFormat(withoutDepthOrStencil(window.format()));
    QQuickGraphicsConfiguration config = window.graphicsConfiguration();
    config.setDepthBufferFor2D(false);
    window.setGraphicsConfiguration(config);
}
