#include "features/kugou_music/presentation/kugou_mine_services.h"
#include "core/log/log_categories.h"
#include "features/kugou_music/kugou_music_service.h"
#include "presentation/navigation/streaming_service_for_qml.h"
#include <QJSEngine>

KugouMineServices* KugouMineServices::create(QQmlEngine*, QJSEngine*) {
    auto* service = streamingServiceForQml<KugouMusicService>();
    if (!service) {
        qCWarning(lcStreaming).noquote() << QStringLiteral("[KugouMineServices] QML asked for the account's lists before the Kugou service exists");
        return nullptr;
    }
    KugouMineServices* services = &service->mineServices();
    services->useRootPieces({MyApp::pieceForQml(&MyApp::searchPlayCommands), MyApp::pieceForQml(&MyApp::preferenceStore),
                             MyApp::pieceForQml(&MyApp::clock)});
    QJSEngine::setObjectOwnership(services, QJSEngine::CppOwnership);
    return services;
}
#include "moc_kugou_mine_services.cpp"
