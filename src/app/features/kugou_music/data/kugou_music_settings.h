#pragma once
#include "app_export.h"
#include "data/services/preferences/streaming_service_settings.h"

// Kugou's built-in values, read through StreamingServiceSettings. The partner
// id and key are not here: the player hands them over at run time.
struct APP_EXPORT KugouMusicSettings {
    static inline const QString kApiHost = QStringLiteral("kugou_music_api_host");
    static inline const QString kAnonymousToken = QStringLiteral("kugou_music_anonymous_token");

    static QList<StreamingSettingKey> keys();
};
