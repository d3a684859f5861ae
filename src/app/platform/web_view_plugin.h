#pragma once
#include "platform/platform_plugin.h"
#include <QUrl>

class PluginRegistrar;
class QQuickItem;

// An embedded web view (QtWebEngine's WebEngineView). The web engine is a
// QML module loaded by name on the first view, so the library never links
// it and the start-up never pays for it; without the module installed the
// plug-in reports itself unavailable.
class APP_EXPORT WebViewPlugin : public PlatformPlugin {
    Q_OBJECT
public:
    // Trusted: our own pages (the default profile). Outside: pages a service
    // hands us, run with scripts in an engine meant for trusted content, so
    // they get as little as a page can work with: an off-the-record profile
    // of their own, top-level navigation to http(s) and about:blank only
    // (see WebNavigationGuard), no downloads, no file picker, no permissions,
    // no windows of their own, no links handed to other apps.
    enum class Kind { Trusted, Outside };

    using PlatformPlugin::PlatformPlugin;
    static void registerWith(PluginRegistrar* registrar);
    QString pluginName() const override { return QStringLiteral("WebViewPlugin"); }
    // Whether the web engine's QML module is installed (looked up on disk).
    bool isAvailable() const override;
    // A view showing `url` that fills `parent` and is owned by it; null when
    // the engine is missing or `parent` belongs to no QML engine.
    virtual QQuickItem* createView(QQuickItem* parent, const QUrl& url, Kind kind = Kind::Trusted);
    // Chromium's sandbox refuses to run as root and takes the whole app down
    // with it: as root, unless the user chose otherwise, the engine starts
    // with the sandbox off. True when this call turned it off.
    static bool turnSandboxOffForRoot(bool runningAsRoot);
};

// What an outside view lets a page do, asked by the view for every
// navigation; refusals are silent to the user and logged without query.
class APP_EXPORT WebNavigationGuard : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The page itself goes only to http(s) with a host or to about:blank; a
    // frame inside it also to about:srcdoc. data:, blob:, javascript:, file:
    // and every other scheme (other apps' links among them) stay where they are.
    static bool allows(const QUrl& url, bool mainFrame);
    // `url` as a log line may show it: scheme, host, port and path of a web
    // address; of anything else the scheme alone. Never user, query or fragment.
    static QString loggable(const QUrl& url);
    // The view's question; logs what it refuses.
    Q_INVOKABLE bool check(const QUrl& url, bool mainFrame) const;
    // For a page a streaming platform named: its web addresses only over
    // https, to the public web, with no login in them.
    void setPublicHttpsOnly(bool only) { m_publicHttpsOnly = only; }
    // A page's own window (target="_blank", window.open): only one the user
    // asked for, to an address the page itself could go to, opens in place.
    Q_INVOKABLE bool opensInPlace(const QUrl& url, bool userInitiated) const;

private:
    bool m_publicHttpsOnly = false;
};
