#include "features/kugou_music/presentation/kugou_account_links.h"
#include "core/log/log_categories.h"
#include "features/kugou_music/kugou_music_service.h"
#include "presentation/navigation/streaming_service_for_qml.h"
#include "platform/photo_library_plugin.h"
#include "platform/plugin_registry.h"

KugouAccountLinks::KugouAccountLinks(KugouMusicService* service, PreferencesPlugin& preferences, QObject* parent)
    : QObject(parent), m_service(service), m_preferences(preferences) {}

// One per QML engine, over the root's service; the root knows nothing of it.
KugouAccountLinks* KugouAccountLinks::create(QQmlEngine*, QJSEngine*) {
    PreferencesPlugin* preferences = MyApp::pieceForQml(&MyApp::preferenceStore);
    if (!preferences) {
        qCWarning(lcStreaming).noquote() << QStringLiteral("[KugouAccountLinks] QML asked for the Kugou screens before the app root exists");
        return nullptr;
    }
    return new KugouAccountLinks(streamingServiceForQml<KugouMusicService>(), *preferences);
}

PhotoLibraryPlugin* KugouAccountLinks::photoLibrary() const {
    PluginRegistry* registry = PluginRegistry::current();
    return registry ? registry->find<PhotoLibraryPlugin>() : nullptr;
}
#include "moc_kugou_account_links.cpp"
