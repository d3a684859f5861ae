#include "features/netease_music/data/netease_music_settings.h"

QList<StreamingSettingKey> NeteaseMusicSettings::keys() {
    return {
        {kOpenApiHost, {}},
        {kAppId, {}},
        {kAppSecret, {}, true},
        // Where the local signing key is read from, not the key itself.
        {kOpenApiKeyFile, QStringLiteral("assets/data/netease_openapi_private_key.pem")},
        {kImageDomain, QStringLiteral("music.126.net")},
        {kWebOrigin, QStringLiteral("https://music.163.com/")},
    };
}
