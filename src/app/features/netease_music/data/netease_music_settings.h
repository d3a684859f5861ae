#pragma once
#include "app_export.h"
#include "data/services/preferences/streaming_service_settings.h"

// NetEase Cloud Music's built-in values, read through StreamingServiceSettings.
// The OpenAPI host, app id and app secret ship empty: calls that need them
// fail as "not configured" until the preference store gives them.
struct APP_EXPORT NeteaseMusicSettings {
    static inline const QString kOpenApiHost = QStringLiteral("netease_music_openapi_host");
    static inline const QString kAppId = QStringLiteral("netease_music_app_id");
    static inline const QString kAppSecret = QStringLiteral("netease_music_app_secret");
    static inline const QString kOpenApiKeyFile = QStringLiteral("netease_music_openapi_key_file");
    static inline const QString kImageDomain = QStringLiteral("netease_music_image_domain");
    static inline const QString kWebOrigin = QStringLiteral("netease_music_web_origin");

    static QList<StreamingSettingKey> keys();
};
