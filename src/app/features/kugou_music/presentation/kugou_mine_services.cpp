#include "features/kugou_music/presentation/kugou_mine_services.h"
#include "core/log/log_categories.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "features/kugou_music/kugou_music_service.h"
#include "my_app.h"
#include <QJSEngine>

KugouMineServices* KugouMineServices::create(QQmlEngine*, QJSEngine*) {
    MyApp* root = MyApp::current();
    auto* service = root ? dynamic_cast<KugouMusicService*>(root->streamingServices().byPackage(QStringLiteral("com.vessany.kugouhifi")))
                         : nullptr;
    if (!service) {
        qCWarning(lcStreaming).noquote() << QStringLiteral("[KugouMineServices] QML asked for the account's lists before the Kugou service exists");
        return nullptr;
    }
    KugouMineServices* services = &service->mineServices();
    services->useRootPieces({&root->searchPlayCommands(), &root->preferenceStore(), &root->clock()});
    QJSEngine::setObjectOwnership(services, QJSEngine::CppOwnership);
    return services;
}
#include "moc_kugou_mine_services.cpp"
