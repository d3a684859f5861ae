#include "platform/web_view_plugin.h"
#include "core/log/log_categories.h"
#include "platform/plugin_registry.h"
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <unistd.h>

namespace {
QStringList qmlImportFolders() {
    QStringList folders;
    for (const char* variable : {"QML_IMPORT_PATH", "QML2_IMPORT_PATH"})
        folders += qEnvironmentVariable(variable).split(QDir::listSeparator(), Qt::SkipEmptyParts);
    folders << QLibraryInfo::path(QLibraryInfo::QmlImportsPath);
    return folders;
}
}  // namespace

void WebViewPlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<WebViewPlugin>());
}

bool WebViewPlugin::isAvailable() const {
    for (const QString& folder : qmlImportFolders())
        if (QFileInfo::exists(folder + QStringLiteral("/QtWebEngine/qmldir"))) return true;
    return false;
}

bool WebViewPlugin::turnSandboxOffForRoot(bool runningAsRoot) {
    static constexpr char kSandboxVariable[] = "QTWEBENGINE_DISABLE_SANDBOX";
    if (!runningAsRoot || qEnvironmentVariableIsSet(kSandboxVariable)) return false;
    qCWarning(lcPlatform).noquote()
        << "[WebViewPlugin] running as root: the web engine's sandbox refuses root, so it starts without it";
    qputenv(kSandboxVariable, "1");
    return true;
}

QQuickItem* WebViewPlugin::createView(QQuickItem* parent, const QUrl& url) {
    QQmlEngine* engine = parent ? qmlEngine(parent) : nullptr;
    if (!engine || !isAvailable()) return nullptr;
    // Read once, when the first view starts the engine.
    turnSandboxOffForRoot(geteuid() == 0);
    // Built from text, not a file of the module: the import is resolved only here.
    QQmlComponent component(engine);
    component.setData(QByteArrayLiteral("import QtQuick\nimport QtWebEngine\nWebEngineView { anchors.fill: parent }\n"),
                      QUrl(QStringLiteral("qrc:/Vessany/platform/EmbeddedWebView.qml")));
    QObject* object = component.createWithInitialProperties({{QStringLiteral("url"), url}}, qmlContext(parent));
    auto* view = qobject_cast<QQuickItem*>(object);
    if (!view) {
        qCWarning(lcPlatform).noquote() << "[WebViewPlugin] cannot create the web view:" << component.errorString();
        delete object;
        return nullptr;
    }
    view->setParent(parent);
    view->setParentItem(parent);
    return view;
}
