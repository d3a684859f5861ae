#include "features/kugou_music/presentation/kugou_account_links.h"
#include "core/log/log_categories.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "features/kugou_music/data/kugou_music_package.h"
#include "features/kugou_music/kugou_music_service.h"
#include "my_app.h"
#include "platform/photo_library_plugin.h"
#include "platform/plugin_registry.h"

KugouAccountLinks::KugouAccountLinks(KugouMusicService* service, PreferencesPlugin& preferences, QObject* parent)
    : QObject(parent), m_service(service), m_preferences(preferences) {}

// One per QML engine, over the root's service; the root knows nothing of it.
KugouAccountLinks* KugouAccountLinks::create(QQmlEngine*, QJSEngine*) {
    MyApp* root = MyApp::current();
    if (!root) {
        qCWarning(lcStreaming).noquote() << QStringLiteral("[KugouAccountLinks] QML asked for the Kugou screens before the app root exists");
        return nullptr;
    }
    auto* service = dynamic_cast<KugouMusicService*>(root->streamingServices().byPackage(KugouMusicPackage::kName));
    return new KugouAccountLinks(service, root->preferenceStore());
}

PhotoLibraryPlugin* KugouAccountLinks::photoLibrary() const {
    PluginRegistry* registry = PluginRegistry::current();
    return registry ? registry->find<PhotoLibraryPlugin>() : nullptr;
}
#include "moc_kugou_account_links.cpp"
