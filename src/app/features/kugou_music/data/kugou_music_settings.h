#pragma once
#include "app_export.h"
#include "data/services/preferences/streaming_service_settings.h"

// Kugou's built-in values, read through StreamingServiceSettings. The partner
// id and key are not here: the player hands them over at run time.
struct APP_EXPORT KugouMusicSettings {
    // The open platform's host (bare: over https); it also serves the login requests.
    static inline const QString kApiHost = QStringLiteral("kugou_api_host");
    // The token requests carry while no one is signed in.
    static inline const QString kAnonymousToken = QStringLiteral("kugou_anonymous_token");
    static inline const QString kDefaultAnonymousToken = QStringLiteral("mintcove");

    static QList<StreamingSettingKey> keys();
};
