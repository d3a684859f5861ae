#include "domain/streaming/streaming_app_mapper.h"
#include <QHash>
#include <optional>

namespace {

struct StreamingAppTableRow {
    QString icon;
    QString displayName;
    QString englishName;
};
using StreamingAppTable = QHash<QString, StreamingAppTableRow>;

const QString kThirdParty = QStringLiteral("assets/images/third_party/");

const StreamingAppTable& streamApps() {
    static const StreamingAppTable t{
        {"Amazon music", {kThirdParty + "app_icon_amazon_music.png", "Amazon Music", {}}},
        {"SoundCloud", {kThirdParty + "app_icon_soundcloud.png", "SoundCloud", {}}},
        {"Deezer", {kThirdParty + "app_icon_deezer.png", "Deezer", {}}},
        {"Qobuz", {kThirdParty + "app_icon_qobuz.png", "Qobuz", {}}},
        {"Spotify", {"assets/images/app_icon_spotify_player.png", "Spotify", {}}},
        {"Tidal", {kThirdParty + "app_icon_tidal.png", "Tidal", {}}},
        {"KKBOX", {kThirdParty + "app_icon_kkbox.png", "KKBOX", {}}},
        {"Sony Hi-Res", {kThirdParty + "app_icon_sonyhires_tv.png", "Sony Hi-Res", {}}},
        {"Presto Music", {kThirdParty + "app_icon_prestomusic.png", "PrestoMusic", {}}},
        {"Yandex Music", {kThirdParty + "app_icon_yandex_music.svg", "Yandex Music", {}}},
        {"JOOX", {"assets/images/svg/app_icon_joox.svg", "JOOX", {}}},
        {"SoundInstants", {kThirdParty + "app_icon_soundinstants.png", "SoundInstants", {}}},
        {"酷我音乐", {kThirdParty + "app_icon_kuwomusic.png", "酷我音乐", "Kuwo Music"}},
        {"华为音乐", {kThirdParty + "app_icon_huawei_music.png", "华为音乐", "Huawei Music"}},
        {"喜马拉雅", {kThirdParty + "app_icon_ximalaya.png", "喜马拉雅", "Ximalaya"}},
        {"汽水音乐", {kThirdParty + "app_icon_sodamusic.png", "汽水音乐", "Soda Music"}},
        {"小宇宙", {kThirdParty + "app_icon_podcastmusic.png", "小宇宙", "Xiaoyuzhou"}},
        {"FooBar2000", {"assets/images/icon_music_foobar.png", "FooBar2000", {}}},
        {"VIPER HIFI", {kThirdParty + "app_icon_viperhifi.png", "VIPER HIFI", {}}},
    };
    return t;
}

const StreamingAppTable& netfileApps() {
    static const StreamingAppTable t{
        {"百度网盘", {kThirdParty + "app_icon_baidunetdisk.png", "百度网盘", "Baidu Netdisk"}},
        {"阿里云盘", {kThirdParty + "app_icon_alicloud.png", "阿里云盘", "Aliyun Drive"}},
        {"夸克网盘", {kThirdParty + "app_icon_quarknetdisk.png", "夸克网盘", "Quark Cloud Drive"}},
        {"115网盘", {kThirdParty + "app_icon_115tv.png", "115网盘", "115 Cloud"}},
        {"OneDrive", {kThirdParty + "app_icon_onedrive.png", "OneDrive", {}}},
        {"Mega", {kThirdParty + "app_icon_mega.png", "Mega", {}}},
        {"Synology Drive", {kThirdParty + "app_icon_synologydrive.png", "Synology Drive", {}}},
        {"Ve-link", {kThirdParty + "app_icon_velink.png", "Ve-link", {}}},
        {"WebDAV", {kThirdParty + "app_icon_webdav.svg", "WebDAV", {}}},
        {"Google Drive", {kThirdParty + "app_icon_googledrive.png", "Google Drive", {}}},
    };
    return t;
}

const StreamingAppTable& videoApps() {
    static const StreamingAppTable t{
        {"芒果TV", {kThirdParty + "app_icon_mangotv.png", "芒果TV", "Mango TV"}},
        {"腾讯视频", {kThirdParty + "app_icon_tencentvideo.png", "腾讯视频", "Tencent Video"}},
        {"哔哩哔哩", {kThirdParty + "app_icon_bilibili.png", "哔哩哔哩", "Bilibili"}},
        {"爱奇艺", {kThirdParty + "app_icon_iqiyi.png", "爱奇艺", "iQIYI"}},
        {"优酷", {kThirdParty + "app_icon_youku.png", "优酷", "Youku"}},
    };
    return t;
}

std::optional<StreamingAppTableRow> streamingAppTableRow(const StreamingAppTable& table, const QString& name,
                                const QList<StreamingAppMapper::Row>& serviceRows = {}) {
    for (const StreamingAppMapper::Row& row : serviceRows)
        if (row.name == name) return StreamingAppTableRow{row.icon, row.displayName, row.englishName};
    const auto it = table.constFind(name);
    return it == table.constEnd() ? std::nullopt : std::optional<StreamingAppTableRow>(*it);
}

QString appIcon(const std::optional<StreamingAppTableRow>& row) { return row ? row->icon : StreamingAppMapper::kDefaultIcon; }

QString localizedDisplayName(const std::optional<StreamingAppTableRow>& row, const QString& name, const QString& languageCode) {
    if (!row) return name;
    const QString& first = languageCode.startsWith(QLatin1String("zh")) ? row->displayName : row->englishName;
    const QString& second = languageCode.startsWith(QLatin1String("zh")) ? row->englishName : row->displayName;
    return !first.isEmpty() ? first : !second.isEmpty() ? second : name;
}

}  // namespace

const QString StreamingAppMapper::kDefaultIcon = QStringLiteral("assets/images/icon_music_no.png");

QString StreamingAppMapper::getStreamAppIcon(const QString& name, const QList<Row>& serviceRows) {
    return appIcon(streamingAppTableRow(streamApps(), name, serviceRows));
}
QString StreamingAppMapper::getNetfileAppIcon(const QString& name) { return appIcon(streamingAppTableRow(netfileApps(), name)); }

QString StreamingAppMapper::getStreamAppDisplayName(const QString& name, const QString& languageCode,
                                                    const QList<Row>& serviceRows) {
    return localizedDisplayName(streamingAppTableRow(streamApps(), name, serviceRows), name, languageCode);
}

QString StreamingAppMapper::getNetfileAppDisplayName(const QString& name, const QString& languageCode) {
    return localizedDisplayName(streamingAppTableRow(netfileApps(), name), name, languageCode);
}

bool StreamingAppMapper::isKnownVideoApp(const QString& name) { return videoApps().contains(name); }
