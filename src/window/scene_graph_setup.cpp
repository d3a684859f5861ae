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
    // Qt Quick's texture atlas takes the powers of two above the window's size
    // (2048 x 1024 for 1180 x 820), allocated whole for the first small picture:
    // in Mesa's software renderer 8 MiB of the process's memory for a few dozen
    // icons. A quarter of that holds them; a picture of 512 pixels or more gets
    // a texture of its own, as one above the atlas's limit always did.
    if (qEnvironmentVariableIsEmpty("QSG_ATLAS_WIDTH")) qputenv("QSG_ATLAS_WIDTH", "1024");
    if (qEnvironmentVariableIsEmpty("QSG_ATLAS_HEIGHT")) qputenv("QSG_ATLAS_HEIGHT", "512");
    QSurfaceFormat::setDefaultFormat(withoutDepthOrStencil(QSurfaceFormat::defaultFormat()));
}

void SceneGraphSetup::applyTo(QQuickWindow& window) {
    window.setFormat(withoutDepthOrStencil(window.format()));
    QQuickGraphicsConfiguration config = window.graphicsConfiguration();
    config.setDepthBufferFor2D(false);
    window.setGraphicsConfiguration(config);
}
