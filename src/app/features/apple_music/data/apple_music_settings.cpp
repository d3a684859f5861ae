#include "features/apple_music/data/apple_music_settings.h"

QList<StreamingSettingKey> AppleMusicSettings::keys() {
    return {
        {kApiHost, QStringLiteral("api.music.apple.com")},
    };
}
