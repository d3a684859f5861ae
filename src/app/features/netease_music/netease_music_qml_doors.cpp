#include "features/netease_music/netease_music_service.h"
#include "core/log/log_categories.h"
#include "features/netease_music/presentation/netease_sheet_screens.h"
#include "presentation/navigation/streaming_service_for_qml.h"
#include <QJSEngine>

// The doors QML opens to this service's pieces: each singleton is the one the
// service built, found through the registry; the pieces themselves do not
// know the service.

NetEaseSheetScreens* NetEaseSheetScreens::create(QQmlEngine*, QJSEngine*) {
    auto* service = streamingServiceForQml<NeteaseMusicService>();
    NetEaseSheetScreens* screens = service ? service->screens() : nullptr;
    if (!screens) {
        qCWarning(lcStreaming, "[NetEaseSheetScreens] QML asked for the service's screens before the service exists");
        return nullptr;
    }
    QJSEngine::setObjectOwnership(screens, QJSEngine::CppOwnership);
    return screens;
}
