#include "features/qq_music/qq_music_service.h"
#include "core/log/log_categories.h"
#include "features/qq_music/presentation/qq_music_screens.h"
#include "presentation/navigation/streaming_service_for_qml.h"
#include <QJSEngine>

// The doors QML opens to this service's pieces: each singleton is the one the
// service built, found through the registry; the pieces themselves do not
// know the service.

QqMusicScreens* QqMusicScreens::create(QQmlEngine*, QJSEngine*) {
    auto* qq = streamingServiceForQml<QqMusicService>();
    QqMusicScreens* screens = qq ? qq->screens() : nullptr;
    if (!screens) {
        qCWarning(lcStreaming) << "[QqMusicScreens] QML asked before the QQ Music service stands";
        return nullptr;
    }
    QJSEngine::setObjectOwnership(screens, QJSEngine::CppOwnership);
    return screens;
}
