#include "features/kugou_music/data/kugou_music_settings.h"

QList<StreamingSettingKey> KugouMusicSettings::keys() {
    return {
        {kApiHost, {}},
        {kAnonymousToken, kDefaultAnonymousToken, true},
    };
}
