#include "platform/web_rtc_plugin.h"
#include "core/log/log_categories.h"
#include "platform/plugin_registry.h"
#include <QFileInfo>
#include <dlfcn.h>

namespace {
const char kLibraryName[] = "libVessanyRemoteScreen.so";
}

QString WebRtcPlugin::defaultLibraryPath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&WebRtcPlugin::defaultLibraryPath), &info) == 0 || !info.dli_fname)
        return QString::fromLatin1(kLibraryName);
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + u'/' + QLatin1String(kLibraryName);
}

WebRtcPlugin::WebRtcPlugin(QString libraryPath, QObject* parent) : PlatformPlugin(parent), m_library(libraryPath) {}

WebRtcPlugin::~WebRtcPlugin() = default;

void WebRtcPlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<WebRtcPlugin>());
}

bool WebRtcPlugin::isAvailable() const { return !m_failed && QFileInfo::exists(m_library.fileName()); }

QFunctionPointer WebRtcPlugin::resolve(const char* symbol) {
    if (m_failed) return nullptr;
    if (!m_library.isLoaded()) {
        qCInfo(lcPlatform) << "[WebRtcPlugin] loading" << m_library.fileName();
        if (!m_library.load()) {
            qCWarning(lcPlatform) << "[WebRtcPlugin] not loaded:" << m_library.errorString();
            m_failed = true;
            return nullptr;
        }
    }
    QFunctionPointer f = m_library.resolve(symbol);
    if (!f) qCWarning(lcPlatform) << "[WebRtcPlugin] no" << symbol << "in" << m_library.fileName();
    return f;
}
