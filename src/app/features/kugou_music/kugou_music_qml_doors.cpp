#include "features/kugou_music/kugou_music_service.h"
#include "core/log/log_categories.h"
#include "presentation/navigation/streaming_service_for_qml.h"
#include <QJSEngine>

// The doors QML opens to this service's pieces: each singleton is the one the
// service built, found through the registry; the pieces themselves do not
// know the service.

KugouSongSheet* KugouSongSheet::create(QQmlEngine*, QJSEngine*) {
    auto* service = streamingServiceForQml<KugouMusicService>();
    if (!service) {
        qCWarning(lcStreaming).noquote() << QStringLiteral("[KugouSongSheet] QML asked for the sheet before the Kugou service exists");
        return nullptr;
    }
    KugouSongSheet* sheet = &service->songSheet();
    QJSEngine::setObjectOwnership(sheet, QJSEngine::CppOwnership);
    return sheet;
}

KugouMineServices* KugouMineServices::create(QQmlEngine*, QJSEngine*) {
    auto* service = streamingServiceForQml<KugouMusicService>();
    if (!service) {
        qCWarning(lcStreaming).noquote() << QStringLiteral("[KugouMineServices] QML asked for the account's lists before the Kugou service exists");
        return nullptr;
    }
    KugouMineServices* services = &service->mineServices();
    services->useRootPieces({MyApp::pieceForQml(&MyApp::searchPlayCommands), MyApp::pieceForQml(&MyApp::preferenceStore),
                             MyApp::pieceForQml(&MyApp::musicProvider)});
    QJSEngine::setObjectOwnership(services, QJSEngine::CppOwnership);
    return services;
}
