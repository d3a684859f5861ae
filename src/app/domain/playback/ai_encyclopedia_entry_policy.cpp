#include "domain/playback/ai_encyclopedia_entry_policy.h"

std::optional<QString> AiEncyclopediaEntryPolicy::normalize(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QString t = text->trimmed();
    if (t.isEmpty()) return std::nullopt;
    static const QStringList placeholders{"null", "missing_title", "unknown song", "unknown singer",
                                          "no music playing", "未知歌曲", "未知歌手", "暂无音乐播放"};
    if (placeholders.contains(t.toLower())) return std::nullopt;
    return t;
}

bool AiEncyclopediaEntryPolicy::isManagedExternal(const Info& info) {
    return info && (info->isKugouHifi() || info->isCloudMusic() || info->isAppleMusic());
}

std::optional<QString> AiEncyclopediaEntryPolicy::songTitle(const Track& track, const Info& info) {
    const auto local = track ? normalize(track->displayTitle()) : std::nullopt;
    const auto external = info ? normalize(info->title) : std::nullopt;
    if (isManagedExternal(info)) return external ? external : local;
    return local ? local : external;
}

std::optional<QString> AiEncyclopediaEntryPolicy::artistName(const std::optional<QString>& localArtist, const Track& track,
                                                             const Info& info) {
    const auto local = track ? normalize(localArtist) : std::nullopt;
    std::optional<QString> external;
    if (info) {
        external = normalize(info->artist);
        if (!external) external = normalize(info->albumArtist);
    }
    if (isManagedExternal(info)) return external ? external : local;
    return local ? local : external;
}

QString AiEncyclopediaEntryPolicy::deviceKey(const std::optional<QString>& capabilitySerial,
                                             const std::optional<QString>& deviceSerial,
                                             const std::optional<QString>& address, int port) {
    QString serial = capabilitySerial.value_or(QString()).trimmed();
    if (serial.isEmpty()) serial = deviceSerial.value_or(QString()).trimmed();
    if (!serial.isEmpty()) return QStringLiteral("sn:") + serial.toLower();
    const QString host = address ? address->trimmed().toLower() : QStringLiteral("unknown");
    return QStringLiteral("endpoint:") + host + u':' + QString::number(address ? port : 0);
}

QString AiEncyclopediaEntryPolicy::trackIdentity(const Track& track, const Info& info) {
    const QString identity = track ? track->playbackIdentity().trimmed() : QString();
    const QString path = info ? info->songPath.value_or(QString()).trimmed() : QString();
    const QString& first = isManagedExternal(info) ? path : identity;
    const QString& second = isManagedExternal(info) ? identity : path;
    return first.isEmpty() ? second : first;
}

QString AiEncyclopediaEntryPolicy::language(const std::optional<QString>& deviceLanguage) {
    const QString l = deviceLanguage.value_or(QString()).trimmed();
    return l.isEmpty() ? QStringLiteral("unknown") : l;
}
