/*
 * Turns an app name into an icon path or a display name through fixed tables for streaming,
 * network drive and video apps. Each icon or display name getter looks up an optional row and
 * hands it to a shared helper, which also supplies the fallback when there is no row. Streaming
 * lookups ask the caller's service rows before the table; the drive lookups use their table alone,
 * and the video table only answers whether a name is known. The tables are built on first use and
 * do not change afterwards.
 */
#include "domain/streaming/streaming_app_mapper.h"
#include "domain/streaming/app_icons.h"
#include <QHash>
#include <optional>

namespace {

// The tables fill this by position: icon, display name, English name. StreamingAppMapper::Row has
// the name in front, so the two initializer orders are not interchangeable.
struct StreamingAppTableRow {
    QString icon;
    QString displayName;
    QString englishName;
};
using StreamingAppTable = QHash<QString, StreamingAppTableRow>;

// Keys match exactly, including case: "Amazon music" finds its row, while "Amazon Music" finds
// none and gets the default icon and its own name back. An empty third value means there is no
// separate English name.
const StreamingAppTable& streamApps() {
    static const StreamingAppTable t{
        {"Amazon music", {AppIcons::asset(AppIcon::amazonMusic), "Amazon Music", {}}},
        {"SoundCloud", {AppIcons::asset(AppIcon::soundCloud), "SoundCloud", {}}},
        {"Deezer", {AppIcons::asset(AppIcon::deezer), "Deezer", {}}},
        {"Qobuz", {AppIcons::asset(AppIcon::qobuz), "Qobuz", {}}},
        {"Spotify", {AppIcons::asset(AppIcon::spotify), "Spotify", {}}},
        {"Tidal", {AppIcons::asset(AppIcon::tidal), "Tidal", {}}},
        {"KKBOX", {AppIcons::asset(AppIcon::kkbox), "KKBOX", {}}},
        {"Sony Hi-Res", {AppIcons::asset(AppIcon::sonyHires), "Sony Hi-Res", {}}},
        {"Presto Music", {AppIcons::asset(AppIcon::prestoMusic), "PrestoMusic", {}}},
        {"Yandex Music", {AppIcons::asset(AppIcon::yandexMusic), "Yandex Music", {}}},
        {"JOOX", {AppIcons::asset(AppIcon::joox), "JOOX", {}}},
        {"SoundInstants", {AppIcons::asset(AppIcon::soundInstants), "SoundInstants", {}}},
        {"酷我音乐", {AppIcons::asset(AppIcon::kuwoMusic), "酷我音乐", "Kuwo Music"}},
        {"华为音乐", {AppIcons::asset(AppIcon::huaweiMusic), "华为音乐", "Huawei Music"}},
        {"喜马拉雅", {AppIcons::asset(AppIcon::ximalaya), "喜马拉雅", "Ximalaya"}},
        {"汽水音乐", {AppIcons::asset(AppIcon::sodaMusic), "汽水音乐", "Soda Music"}},
        {"小宇宙", {AppIcons::asset(AppIcon::xiaoyuzhou), "小宇宙", "Xiaoyuzhou"}},
        {"FooBar2000", {AppIcons::asset(AppIcon::foobar2000), "FooBar2000", {}}},
        {"VIPER HIFI", {AppIcons::asset(AppIcon::viperHifi), "VIPER HIFI", {}}},
    };
    return t;
}

const StreamingAppTable& netfileApps() {
    static const StreamingAppTable t{
        {"百度网盘", {AppIcons::asset(AppIcon::baiduNetdisk), "百度网盘", "Baidu Netdisk"}},
        {"阿里云盘", {AppIcons::asset(AppIcon::aliyunDrive), "阿里云盘", "Aliyun Drive"}},
        {"夸克网盘", {AppIcons::asset(AppIcon::quarkDrive), "夸克网盘", "Quark Cloud Drive"}},
        {"115网盘", {AppIcons::asset(AppIcon::cloud115), "115网盘", "115 Cloud"}},
        {"OneDrive", {AppIcons::asset(AppIcon::oneDrive), "OneDrive", {}}},
        {"Mega", {AppIcons::asset(AppIcon::mega), "Mega", {}}},
        {"Synology Drive", {AppIcons::asset(AppIcon::synologyDrive), "Synology Drive", {}}},
        {"Ve-link", {AppIcons::asset(AppIcon::veLink), "Ve-link", {}}},
        {"WebDAV", {AppIcons::asset(AppIcon::webDav), "WebDAV", {}}},
        {"Google Drive", {AppIcons::asset(AppIcon::googleDrive), "Google Drive", {}}},
    };
    return t;
}

// Only the keys are read, by isKnownVideoApp; the icons and names of these rows reach no getter
// here.
const StreamingAppTable& videoApps() {
    static const StreamingAppTable t{
        {"芒果TV", {AppIcons::asset(AppIcon::mangoTv), "芒果TV", "Mango TV"}},
        {"腾讯视频", {AppIcons::asset(AppIcon::tencentVideo), "腾讯视频", "Tencent Video"}},
        {"哔哩哔哩", {AppIcons::asset(AppIcon::bilibili), "哔哩哔哩", "Bilibili"}},
        {"爱奇艺", {AppIcons::asset(AppIcon::iqiyi), "爱奇艺", "iQIYI"}},
        {"优酷", {AppIcons::asset(AppIcon::youku), "优酷", "Youku"}},
    };
    return t;
}

// The first service row with the name wins, even over a table row of the same name. The result is
// a copy, so it does not depend on the caller's list staying alive.
std::optional<StreamingAppTableRow> streamingAppTableRow(const StreamingAppTable& table, const QString& name,
                                const QList<StreamingAppMapper::Row>& serviceRows = {}) {
    for (const StreamingAppMapper::Row& row : serviceRows)
        if (row.name == name) return StreamingAppTableRow{row.icon, row.displayName, row.englishName};
    const auto it = table.constFind(name);
    return it == table.constEnd() ? std::nullopt : std::optional<StreamingAppTableRow>(*it);
}

QString appIcon(const std::optional<StreamingAppTableRow>& row) { return row ? row->icon : StreamingAppMapper::kDefaultIcon; }

// Picks the preferred name by language, then the other one, then the reported name, so a row with
// an empty field still shows something. For "en", "酷我音乐" gives "Kuwo Music", while "Spotify" has
// no English name and falls back to its display name. A language code starting with "zh", such as
// "zh_CN", reverses the preference. The prefix test is case-sensitive.
QString localizedDisplayName(const std::optional<StreamingAppTableRow>& row, const QString& name, const QString& languageCode) {
    if (!row) return name;
    const QString& first = languageCode.startsWith(QLatin1String("zh")) ? row->displayName : row->englishName;
    const QString& second = languageCode.startsWith(QLatin1String("zh")) ? row->englishName : row->displayName;
    return !first.isEmpty() ? first : !second.isEmpty() ? second : name;
}

}  // namespace

// Set during static initialization, unlike the tables, so an initializer in another source file
// must not count on it being ready.
const QString StreamingAppMapper::kDefaultIcon = AppIcons::asset(AppIcon::genericMusic);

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

// Neither trims nor folds case, so the caller has to pass the name exactly as the table spells it.
bool StreamingAppMapper::isKnownVideoApp(const QString& name) { return videoApps().contains(name); }
