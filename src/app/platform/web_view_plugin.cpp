/*
 * Builds web views from QML text at run time and decides where outside pages may navigate.
 * createView() checks that the module is on disk, settles the sandbox variable, compiles one of
 * two QML texts and parents the result. An outside view also gets a WebNavigationGuard, which its
 * QML handlers ask about each navigation and each new window; a trusted view has none. The guard's
 * static functions hold the address rules, while check() adds the optional https-only rule and the
 * logging.
 */
#include "platform/web_view_plugin.h"
#include "domain/streaming/platform_address_policy.h"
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
// Folders named in the environment come before Qt's own import folder. An unset variable adds
// nothing, because empty parts are skipped.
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
    // Looks only for the module's qmldir file. A module that is present but broken passes here and
    // fails later in createView(), which then returns null.
    for (const QString& folder : qmlImportFolders())
        if (QFileInfo::exists(folder + QStringLiteral("/QtWebEngine/qmldir"))) return true;
    return false;
}

bool WebViewPlugin::turnSandboxOffForRoot(bool runningAsRoot) {
    static constexpr char kSandboxVariable[] = "QTWEBENGINE_DISABLE_SANDBOX";
    // A variable that is already set, whatever its value, is the user's choice and stays as it is.
    // A second call therefore returns false, because the first one set it.
    if (!runningAsRoot || qEnvironmentVariableIsSet(kSandboxVariable)) return false;
    qCWarning(lcPlatform).noquote()
        << "[WebViewPlugin] running as root: the web engine's sandbox refuses root, so it starts without it";
    qputenv(kSandboxVariable, "1");
    return true;
}

namespace {
// Qt 6.4's QtWebEngine module registers three request types QML cannot build
// and says so at every first import; the lines tell the user nothing.
QtMessageHandler g_beforeWebEngineImport = nullptr;
// Drops a message only when both the type and the text match; everything else goes on to the
// handler that was installed before.
void dropWebEngineRegistrationNoise(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.contains(u"is neither a QObject, nor default- and copy-constructible")) return;
    if (g_beforeWebEngineImport) g_beforeWebEngineImport(type, context, message);
}

constexpr char kTrustedView[] = "import QtQuick\nimport QtWebEngine\nWebEngineView { anchors.fill: parent }\n";

// Every request of an outside page that would reach beyond the page is
// answered here, in the view, before the engine's default could act.
constexpr char kOutsideView[] = R"qml(import QtQuick
import QtWebEngine
WebEngineView {
    id: view
    anchors.fill: parent
    required property QtObject guard
    profile: WebEngineProfile {
        offTheRecord: true
        httpCacheType: WebEngineProfile.MemoryHttpCache
        persistentCookiesPolicy: WebEngineProfile.NoPersistentCookies
        onDownloadRequested: download => download.cancel()
    }
    settings.javascriptCanOpenWindows: false
    settings.javascriptCanAccessClipboard: false
    settings.javascriptCanPaste: false
    settings.localContentCanAccessFileUrls: false
    settings.localContentCanAccessRemoteUrls: false
    settings.pluginsEnabled: false
    settings.screenCaptureEnabled: false
    settings.webRTCPublicInterfacesOnly: true
    settings.allowRunningInsecureContent: false
    settings.allowGeolocationOnInsecureOrigins: false
    settings.navigateOnDropEnabled: false
    settings.hyperlinkAuditingEnabled: false
    // A failed load shows the page's own failure, not the engine's error document.
    settings.errorPageEnabled: false
    settings.unknownUrlSchemePolicy: WebEngineSettings.DisallowUnknownUrlSchemes
    onNavigationRequested: request => {
        if (!guard.check(request.url, request.isMainFrame)) request.action = WebEngineNavigationRequest.IgnoreRequest
    }
    onNewWindowRequested: request => {
        if (guard.opensInPlace(request.requestedUrl, request.userInitiated)) view.url = request.requestedUrl
    }
    onFeaturePermissionRequested: (origin, feature) => view.grantFeaturePermission(origin, feature, false)
    onFileDialogRequested: request => { request.accepted = true; request.dialogReject() }
    onAuthenticationDialogRequested: request => { request.accepted = true; request.dialogReject() }
    onRegisterProtocolHandlerRequested: request => request.reject()
    onFullScreenRequested: request => request.reject()
    // The page's console stays out of the app's log: its lines carry addresses with their queries.
    onJavaScriptConsoleMessage: (level, message, line, source) => {}
}
)qml";
}  // namespace

QQuickItem* WebViewPlugin::createView(QQuickItem* parent, const QUrl& url, Kind kind) {
    // Without a parent there is no engine to compile in and no owner for the view, so nothing is
    // built.
    QQmlEngine* engine = parent ? qmlEngine(parent) : nullptr;
    if (!engine || !isAvailable()) return nullptr;
    // Read once, when the first view starts the engine.
    turnSandboxOffForRoot(geteuid() == 0);
    // Built from text, not a file of the module: the import is resolved only here.
    QQmlComponent component(engine);
    const bool outside = kind == Kind::Outside;
    // The module registers its types on its first import, here, on the GUI thread.
    static bool imported = false;
    // The message handler is shared by the whole process, so the filter is in place only around
    // the first setData(), which resolves the import, and the earlier handler is put back right
    // after it.
    if (!imported) g_beforeWebEngineImport = qInstallMessageHandler(dropWebEngineRegistrationNoise);
    component.setData(outside ? QByteArray(kOutsideView) : QByteArray(kTrustedView),
                      QUrl(outside ? QStringLiteral("qrc:/Vessany/platform/OutsideWebView.qml")
                                   : QStringLiteral("qrc:/Vessany/platform/EmbeddedWebView.qml")));
    if (!imported) {
        qInstallMessageHandler(g_beforeWebEngineImport);
        // Set even when the import failed, so the filter is installed at most once.
        imported = true;
    }
    QVariantMap properties{{QStringLiteral("url"), url}};
    auto* guard = outside ? new WebNavigationGuard : nullptr;
    // The outside view declares guard as a required property, so it has to be among the initial
    // properties; set after creation it would come too late.
    if (guard) properties.insert(QStringLiteral("guard"), QVariant::fromValue<QObject*>(guard));
    QObject* object = component.createWithInitialProperties(properties, qmlContext(parent));
    auto* view = qobject_cast<QQuickItem*>(object);
    // Covers both a failed creation and an object that is not an item. The guard has no parent
    // yet, so it must be deleted by hand here.
    if (!view) {
        qCWarning(lcPlatform).noquote() << "[WebViewPlugin] cannot create the web view:" << component.errorString();
        delete object;
        delete guard;
        return nullptr;
    }
    // From here the view owns the guard, which keeps it alive as long as the handlers that call
    // it.
    if (guard) guard->setParent(view);
    // Two different parents: the QObject parent deletes the view, the parent item places it in the
    // scene and gives anchors.fill its target.
    view->setParent(parent);
    view->setParentItem(parent);
    return view;
}

// For example, about:srcdoc is refused for the page but allowed in a frame, about:blank is allowed
// in both, and "https:foo" is refused in both because it has no host.
bool WebNavigationGuard::allows(const QUrl& url, bool mainFrame) {
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https") return !url.host().isEmpty();
    if (scheme != u"about") return false;
    const QString page = url.path();
    return page == u"blank" || (!mainFrame && page == u"srcdoc");
}

QString WebNavigationGuard::loggable(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
    // Other about: pages fall through to the scheme alone, so about:srcdoc is logged as "about:".
    // An address without a scheme becomes "(no address)".
    if (scheme == u"about" && url.path() == u"blank") return QStringLiteral("about:blank");
    return scheme.isEmpty() ? QStringLiteral("(no address)") : scheme + u':';
}

// Two layers: allows() must agree first, then, with m_publicHttpsOnly set, a web address must also
// pass PlatformAddressPolicy. About pages skip the second layer, so about:blank still works in
// that mode while a plain http address is refused.
bool WebNavigationGuard::check(const QUrl& url, bool mainFrame) const {
    const QString scheme = url.scheme().toLower();
    const bool web = scheme == u"http" || scheme == u"https";
    if (allows(url, mainFrame) &&
        (!m_publicHttpsOnly || !web || PlatformAddressPolicy::isPublicWebUrl(url, PlatformAddressPolicy::Schemes::HttpsOnly)))
        return true;
    qCInfo(lcPlatform).noquote() << "[WebViewPlugin] navigation ignored:" << loggable(url) << (mainFrame ? "(page)" : "(frame)");
    return false;
}

bool WebNavigationGuard::opensInPlace(const QUrl& url, bool userInitiated) const {
    if (!userInitiated) {
        qCInfo(lcPlatform).noquote() << "[WebViewPlugin] window the user did not ask for ignored:" << loggable(url);
        return false;
    }
    // Asked as a main-frame navigation because the address would replace the page in this view;
    // about:srcdoc is therefore refused here.
    return check(url, true);
}
#include "moc_web_view_plugin.cpp"
