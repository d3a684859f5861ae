#include "domain/playback/mixed_playback_skip_control_policy.h"
#include "domain/playback/managed_music_source_policy.h"
#include <QRegularExpression>
#include <QSet>

namespace {
const QString kOwnPlayerPackage = QStringLiteral("com.vessany.vsnplayer");
}

std::optional<QString> MixedPlaybackSkipControlPolicy::normalizePlaylistSource(const QString& value) {
    const QString v = value.trimmed().toLower();
    if (v.isEmpty()) return std::nullopt;
    if (const auto managed = ManagedMusicSourcePolicy::resolveValue(v)) return managedMusicSourceAppId(*managed);
    if (v == u"com.vessany.vsncloudmusic" || v == u"com.netease.cloudmusic.iot" || v == u"netease")
        return QStringLiteral("com.vessany.vsncloudmusic");
    if (v == u"com.apple.android.music" || v == u"com.apple.android.music.classical" || v == u"applemusic")
        return QStringLiteral("com.vessany.vsnapplemusic");
    if (v == u"com.kugou.playerhd" || v == u"kugou") return QStringLiteral("com.vessany.kugouhifi");
    if (v == u"local" || v == u"local_music" || v == u"this_device") return kOwnPlayerPackage;
    return v;
}

std::optional<QString> MixedPlaybackSkipControlPolicy::resolvePlaylistItemSource(const QString& songPath,
                                                                                const QString& sourcePlatform) {
    if (const auto platform = normalizePlaylistSource(sourcePlatform)) return platform;
    const QString p = songPath.trimmed().toLower();
    if (p.isEmpty()) return std::nullopt;
    if (const auto managed = ManagedMusicSourcePolicy::resolveValue(p)) return managedMusicSourceAppId(*managed);
    const qsizetype colon = p.indexOf(u':');
    if (p.startsWith(QLatin1String("external_")) && colon >= 10) return normalizePlaylistSource(p.mid(9, colon - 9));
    static const QRegularExpression drive(QStringLiteral("^[a-z]:[\\\\/]"));
    if (p.startsWith(u'/') || p.startsWith(u'\\') || p.startsWith(QLatin1String("file:"))
        || p.startsWith(QLatin1String("content:")) || drive.match(p).hasMatch())
        return kOwnPlayerPackage;
    return std::nullopt;
}

bool MixedPlaybackSkipControlPolicy::hasMixedPlaylistSources(const QList<std::optional<QString>>& sources) {
    std::optional<QString> first;
    for (const auto& s : sources) {
        if (!s) continue;
        const auto canonical = normalizePlaylistSource(*s);
        if (!canonical) continue;
        if (!first) first = canonical;
        else if (*first != *canonical) return true;
    }
    return false;
}

bool MixedPlaybackSkipControlPolicy::isManagedSkipSource(const QString& value) {
    const QString v = value.trimmed().toLower();
    if (v.isEmpty()) return false;
    if (ManagedMusicSourcePolicy::resolveValue(v)) return true;
    return v == u"com.vessany.vsncloudmusic" || v == u"com.netease.cloudmusic.iot" || v == u"com.apple.android.music"
           || v == u"com.apple.android.music.classical" || v == u"com.kugou.playerhd";
}

MixedPlaybackSkipCommandRoute MixedPlaybackSkipControlPolicy::resolveCommandRoute(const QString& currentSource,
                                                                                 bool queueIsMixed) {
    // In a mixed queue the device's own player takes a skip away from a managed app's track.
    if (queueIsMixed && isManagedSkipSource(currentSource)) return {kOwnPlayerPackage, false};
    return {currentSource, true};
}

bool MixedPlaybackSkipControlPolicy::isSkipControlEnabled(bool queueBrowsable, bool controlsAvailable,
                                                          bool nowPlayingV2, bool localSource, bool queueIsMixed,
                                                          bool directionAllowed, const QString& currentSource) {
    if (!controlsAvailable) return false;
    if (localSource && queueBrowsable) return true;
    if (queueIsMixed && isManagedSkipSource(currentSource)) return true;
    if (nowPlayingV2) return directionAllowed;
    return true;
}
