#pragma once
#include <QList>
#include <QString>
#include <array>
#include <utility>

// The picture of every other maker's app the player can list, in one place:
// each draws the same picture on Home's quick apps, in Discover and as the
// player's source. The app's own streaming services name theirs in their
// entries (StreamingEntry), the one place each service's looks are kept.
enum class AppIcon {
    genericMusic,
    amazonMusic,
    soundCloud,
    deezer,
    qobuz,
    spotify,
    tidal,
    kkbox,
    sonyHires,
    prestoMusic,
    yandexMusic,
    joox,
    soundInstants,
    kuwoMusic,
    huaweiMusic,
    ximalaya,
    sodaMusic,
    xiaoyuzhou,
    foobar2000,
    viperHifi,
    baiduNetdisk,
    aliyunDrive,
    quarkDrive,
    cloud115,
    oneDrive,
    mega,
    synologyDrive,
    veLink,
    webDav,
    googleDrive,
    mangoTv,
    tencentVideo,
    bilibili,
    iqiyi,
    youku,
};

namespace AppIcons {

inline constexpr std::array<std::pair<AppIcon, const char*>, 35> kAppIcons{{
    {AppIcon::genericMusic, "apps/app_icon_generic_music.svg"},
    {AppIcon::amazonMusic, "apps/app_icon_amazon_music.svg"},
    {AppIcon::soundCloud, "apps/app_icon_soundcloud.svg"},
    {AppIcon::deezer, "apps/app_icon_deezer.svg"},
    {AppIcon::qobuz, "apps/app_icon_qobuz.svg"},
    {AppIcon::spotify, "apps/app_icon_spotify.svg"},
    {AppIcon::tidal, "apps/app_icon_tidal.svg"},
    {AppIcon::kkbox, "apps/app_icon_kkbox.svg"},
    {AppIcon::sonyHires, "apps/app_icon_sony_hires.svg"},
    {AppIcon::prestoMusic, "apps/app_icon_presto_music.svg"},
    {AppIcon::yandexMusic, "apps/app_icon_yandex_music.svg"},
    {AppIcon::joox, "apps/app_icon_joox.svg"},
    {AppIcon::soundInstants, "apps/app_icon_soundinstants.svg"},
    {AppIcon::kuwoMusic, "apps/app_icon_kuwo_music.svg"},
    {AppIcon::huaweiMusic, "apps/app_icon_huawei_music.svg"},
    {AppIcon::ximalaya, "apps/app_icon_ximalaya.svg"},
    {AppIcon::sodaMusic, "apps/app_icon_soda_music.svg"},
    {AppIcon::xiaoyuzhou, "apps/app_icon_xiaoyuzhou.svg"},
    {AppIcon::foobar2000, "apps/app_icon_foobar2000.svg"},
    {AppIcon::viperHifi, "apps/app_icon_viper_hifi.svg"},
    {AppIcon::baiduNetdisk, "apps/app_icon_baidu_netdisk.svg"},
    {AppIcon::aliyunDrive, "apps/app_icon_aliyun_drive.svg"},
    {AppIcon::quarkDrive, "apps/app_icon_quark_drive.svg"},
    {AppIcon::cloud115, "apps/app_icon_115_cloud.svg"},
    {AppIcon::oneDrive, "apps/app_icon_onedrive.svg"},
    {AppIcon::mega, "apps/app_icon_mega.svg"},
    {AppIcon::synologyDrive, "apps/app_icon_synology_drive.svg"},
    {AppIcon::veLink, "apps/app_icon_velink.svg"},
    {AppIcon::webDav, "apps/app_icon_webdav.svg"},
    {AppIcon::googleDrive, "apps/app_icon_google_drive.svg"},
    {AppIcon::mangoTv, "apps/app_icon_mango_tv.svg"},
    {AppIcon::tencentVideo, "apps/app_icon_tencent_video.svg"},
    {AppIcon::bilibili, "apps/app_icon_bilibili.svg"},
    {AppIcon::iqiyi, "apps/app_icon_iqiyi.svg"},
    {AppIcon::youku, "apps/app_icon_youku.svg"},
}};

// The asset path ("assets/images/…") of `icon`.
inline QString asset(AppIcon icon) {
    for (const auto& [id, path] : kAppIcons)
        if (id == icon) return QStringLiteral("assets/images/") + QLatin1String(path);
    return QStringLiteral("assets/images/") + QLatin1String(kAppIcons.front().second);
}

// Every icon of the table, in its order.
inline QList<AppIcon> all() {
    QList<AppIcon> icons;
    for (const auto& row : kAppIcons) icons.append(row.first);
    return icons;
}

}  // namespace AppIcons
