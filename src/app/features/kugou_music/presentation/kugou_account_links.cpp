#include "features/kugou_music/presentation/kugou_account_links.h"
#include "my_app.h"
#include "platform/photo_library_plugin.h"
#include "platform/plugin_registry.h"

KugouAccountLinks::KugouAccountLinks(KugouMusicService* service, PreferencesPlugin& preferences, QObject* parent)
    : QObject(parent), m_service(service), m_preferences(preferences) {}

KugouAccountLinks* KugouAccountLinks::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::kugouAccountLinks); }

PhotoLibraryPlugin* KugouAccountLinks::photoLibrary() const {
    PluginRegistry* registry = PluginRegistry::current();
    return registry ? registry->find<PhotoLibraryPlugin>() : nullptr;
}
