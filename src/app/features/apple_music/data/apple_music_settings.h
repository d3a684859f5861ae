#pragma once
#include "app_export.h"
#include "data/services/preferences/streaming_service_settings.h"

// Apple Music's built-in values, read through StreamingServiceSettings. Its
// tokens are not here: the player hands them over after its login.
struct APP_EXPORT AppleMusicSettings {
    static inline const QString kApiHost = QStringLiteral("apple_music_api_host");

    static QList<StreamingSettingKey> keys();
};
