/*
 * Maps the device's source strings to a MusicSourceType, and that type plus an optional package to
 * an icon path and a display name. The player app table is the shared base: the classifier, the
 * icon lookup and the name lookup all search it through one helper, so a new row takes effect in
 * all three. The functions are static and keep no state between calls. Absent or unrecognised
 * input ends at the local source rather than an error.
 */
#include "domain/playback/music_source_policy.h"
#include "domain/streaming/app_icons.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include <array>

namespace {
// One row ties an exact package to its icon and both names. The names are read back as UTF-8.
struct PlayerAppRow {
    const char* package;
    AppIcon icon;
    const char* englishName;
    const char* chineseName;
};

// Other makers' player apps the device may run, keyed exactly (case kept).
constexpr std::array<PlayerAppRow, 11> kMusicSourcePlayerApps{{
    {"com.hiresmusic.tv", AppIcon::sonyHires, "Sony Hi-Res", "Sony Hi-Res"},
    {"cn.kuwo.kwmusiccar", AppIcon::kuwoMusic, "Kuwo Music", "酷我音乐"},
    {"com.petal.music", AppIcon::huaweiMusic, "Huawei Music", "华为音乐"},
    {"com.ximalaya.ting.android.car", AppIcon::ximalaya, "Himalaya", "喜马拉雅"},
    {"com.luna.music", AppIcon::sodaMusic, "Soda Music", "汽水音乐"},
    {"app.podcast.cosmos", AppIcon::xiaoyuzhou, "Xiao Yuzhou", "小宇宙"},
    {"com.qobuz.music", AppIcon::qobuz, "Qobuz", "Qobuz"},
    {"com.spotify.music", AppIcon::spotify, "Spotify", "Spotify"},
    {"com.aspiro.tidal", AppIcon::tidal, "Tidal", "Tidal"},
    {"com.prestomusic.app", AppIcon::prestoMusic, "Presto Music", "Presto Music"},
    {"com.foobar2000.foobar2000", AppIcon::foobar2000, "Foobar2000", "Foobar2000"},
}};

// The result points into the constant table, so it stays valid for the whole run; null means the
// package is not listed.
const PlayerAppRow* findMusicSourcePlayerApp(const QString& package) {
    for (const auto& row : kMusicSourcePlayerApps)
        if (package == QLatin1String(row.package)) return &row;
    return nullptr;
}

const QString kLocalSourceIcon = QStringLiteral("assets/images/icon_player_source_local.png");
}  // namespace

bool MusicSourcePolicy::isKnownPlayerApp(const QString& package) { return findMusicSourcePlayerApp(package) != nullptr; }

// The order of tests matters. The table is compared with the original case, the rest in lower
// case. The three packages with a type of their own come before the marker loop, because
// "com.vessany.vsncd" also contains "com." and would otherwise end as thirdParty instead of cd. A
// listed package in other letter case misses the table but is still caught by its marker.
MusicSourceType MusicSourcePolicy::fromString(const std::optional<QString>& value) {
    using T = MusicSourceType;
    if (!value) return T::local;
    if (isKnownPlayerApp(*value)) return T::thirdParty;
    const QString v = value->toLower();
    if (v == u"com.vessany.vsncd") return T::cd;
    if (v == u"com.vessany.vsnplayer") return T::local;
    if (v == u"com.vessany.alist") return T::velink;
    // A marker counts anywhere in the value, not just at its start. The short names below are
    // reached only by values with no marker in them.
    for (const char* marker : {"com.", "org.", "cn.", "app.", "net."})
        if (v.contains(QLatin1String(marker))) return T::thirdParty;
    if (v == u"cd") return T::cd;
    if (v == u"dlna") return T::dlna;
    if (v == u"airplay") return T::airplay;
    if (v == u"qplay" || v == u"q_play" || v == u"q-play") return T::qplay;
    if (v == u"baidu_netdisk" || v == u"baidu") return T::baiduNetdisk;
    if (v == u"webdav") return T::webdav;
    if (v == u"velink" || v == u"ve-link" || v == u"ve_link") return T::velink;
    return T::local;
}

// Case matters here, unlike in fromString(): "cd" gives cd, but "CD" gives local. Network drives
// and packages are not looked for.
MusicSourceType MusicSourcePolicy::fromAudioInput(const std::optional<QString>& input) {
    using T = MusicSourceType;
    if (!input) return T::local;
    const QString& v = *input;
    if (v == u"cd") return T::cd;
    if (v == u"dlna") return T::dlna;
    if (v == u"airplay") return T::airplay;
    if (v == u"qplay" || v == u"q_play" || v == u"q-play") return T::qplay;
    return T::local;
}

// The hooks receive the value trimmed and in lower case. The first service in the set that accepts
// it wins, so the set's order settles overlaps.
QString MusicSourcePolicy::playlistSourceFromValue(const StreamingPlaybackHookSet& hooks, const std::optional<QString>& value) {
    const QString v = value.value_or(QString()).trimmed().toLower();
    if (v.isEmpty()) return {};
    for (const StreamingPlaybackHooks* h : hooks.all())
        if (h->isSourceAppValue(v)) return h->package();
    return {};
}

std::optional<QString> MusicSourcePolicy::activeSourceForDisplay(const std::optional<QString>& active,
                                                                 const std::optional<QString>& actual) {
    // The actual source normally wins. The active package overrides it only when it is a
    // third-party app and the actual source is blank or classified as local: active
    // "com.spotify.music" with actual "local" shows the app, with actual "cd" it shows "cd". An
    // unrecognised actual source counts as local too. Two blanks give nullopt.
    const QString a = active.value_or(QString()).trimmed();
    const QString s = actual.value_or(QString()).trimmed();
    if (!a.isEmpty() && fromString(a) == MusicSourceType::thirdParty &&
        (s.isEmpty() || fromString(s) == MusicSourceType::local))
        return a;
    if (!s.isEmpty()) return s;
    if (!a.isEmpty()) return a;
    return std::nullopt;
}

// Three forms are accepted: "assets/a.png" stays as it is, "svg/a.svg" becomes
// "assets/images/svg/a.svg", and a bare "a.png" becomes "assets/images/third_party/a.png".
QString MusicSourcePolicy::resolveThirdPartySourceIconPath(const QString& iconName) {
    if (iconName.startsWith(u"assets/")) return iconName;
    if (iconName.contains(u'/')) return QStringLiteral("assets/images/") + iconName;
    return QStringLiteral("assets/images/third_party/") + iconName;
}

QString MusicSourcePolicy::sourceIconAsset(MusicSourceType kind, const std::optional<QString>& package) {
    using T = MusicSourceType;
    // The package is read for thirdParty only. One that is not in the table falls through to the
    // switch and gets the local icon.
    if (kind == T::thirdParty && package)
        if (const auto* row = findMusicSourcePlayerApp(*package))
            return AppIcons::asset(row->icon);
    switch (kind) {
    case T::webdav: return AppIcons::asset(AppIcon::webDav);
    case T::velink: return AppIcons::asset(AppIcon::veLink);
    case T::dlna: return QStringLiteral("assets/images/svg/icon_player_source_dlna.svg");
    case T::cd: return QStringLiteral("assets/images/icon_player_source_cd.png");
    case T::airplay: return QStringLiteral("assets/images/svg/icon_player_source_airplay.svg");
    case T::qplay: return QStringLiteral("assets/images/svg/icon_player_source_qplay.svg");
    // baiduNetdisk lands here as well, although sourceName() gives it a name of its own.
    default: return kLocalSourceIcon;
    }
}

// Exactly one of the two fields is filled: `key` for names to be looked up in the catalogue,
// `text` for names shown as they are. `chinese` affects only apps found in the table.
MusicSourcePolicy::SourceName MusicSourcePolicy::sourceName(MusicSourceType kind, const std::optional<QString>& package,
                                                          bool chinese) {
    using T = MusicSourceType;
    if (kind == T::thirdParty && package)
        if (const auto* row = findMusicSourcePlayerApp(*package))
            return {{}, QString::fromUtf8(chinese ? row->chineseName : row->englishName)};
    switch (kind) {
    case T::baiduNetdisk: return {QStringLiteral("favoriteSourceBaidu"), {}};
    case T::webdav: return {{}, QStringLiteral("WebDAV")};
    case T::velink: return {{}, QStringLiteral("Ve-Link")};
    case T::dlna: return {{}, QStringLiteral("DLNA")};
    case T::cd: return {{}, QStringLiteral("CD")};
    case T::airplay: return {{}, QStringLiteral("AirPlay")};
    case T::qplay: return {{}, QStringLiteral("QPlay")};
    default: return {QStringLiteral("localMusic"), {}};  // what the local icon stands for
    }
}

QString MusicSourcePolicy::name(MusicSourceType kind) {
    // Indexed by the enum's value, so the order must match MusicSourceType: cd is 5 and yields
    // "MusicSourceType.cd". A new enumerator needs its entry at the same position.
    static const char* const names[] = {"local", "baiduNetdisk", "webdav", "velink", "dlna", "cd", "airplay", "qplay", "thirdParty"};
    return QStringLiteral("MusicSourceType.") + QLatin1String(names[int(kind)]);
}
