#include "window/material_surfaces.h"
#include <QQmlAbstractUrlInterceptor>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>

namespace {
class SoftwareElevation final : public QQmlAbstractUrlInterceptor {
public:
    QUrl intercept(const QUrl& url, DataType type) override {
        if (type == QmlFile && url.path().endsWith(QLatin1String("/QtQuick/Controls/Material/impl/ElevationEffect.qml")))
            return QUrl(QStringLiteral("qrc:/VessanyWindow/FlatElevationEffect.qml"));
        return url;
    }
};
}  // namespace

bool MaterialSurfaces::softwareRendererInUse() {
    return QQuickWindow::graphicsApi() == QSGRendererInterface::Software ||
           QQuickWindow::sceneGraphBackend() == u"software" || qEnvironmentVariable("QT_QUICK_BACKEND") == u"software";
}

void MaterialSurfaces::fitTo(QQmlEngine& engine) {
    if (!softwareRendererInUse()) return;
    // Stateless: one for every engine of the process.
    static SoftwareElevation interceptor;
    if (!engine.urlInterceptors().contains(&interceptor)) engine.addUrlInterceptor(&interceptor);
}
