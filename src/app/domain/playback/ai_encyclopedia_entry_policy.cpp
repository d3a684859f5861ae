/*
 * Chooses the title, artist and identity for the encyclopedia from two descriptions of the current
 * track, the library's and the app's, and builds the device and language parts of its keys.
 * Whether a service hook claims the app's track sets which side is asked first, and the other side
 * fills a gap. Titles and artists pass through the same clean-up before the choice, so a
 * placeholder on the preferred side can't hide a real name on the other.
 */
#include "domain/playback/ai_encyclopedia_entry_policy.h"

std::optional<QString> AiEncyclopediaEntryPolicy::normalize(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QString t = text->trimmed();
    if (t.isEmpty()) return std::nullopt;
    static const QStringList placeholders{"null", "missing_title", "unknown song", "unknown singer",
                                          "no music playing", "未知歌曲", "未知歌手", "暂无音乐播放"};
    // Only the comparison is lower-cased; the returned text keeps its own case. " NULL " gives no
    // value, while " Hello " gives "Hello".
    if (placeholders.contains(t.toLower())) return std::nullopt;
    return t;
}

namespace {
using EntryAppTrack = AiEncyclopediaEntryPolicy::Info;

// The flag sets only the order. With externalFirst and no external text, the local one is still
// used, and the result is empty only when both are.
std::optional<QString> preferredText(bool externalFirst, const std::optional<QString>& local,
                                 const std::optional<QString>& external) {
    if (externalFirst) return external ? external : local;
    return local ? local : external;
}

std::optional<QString> libraryTitleText(const AiEncyclopediaEntryPolicy::Track& track) {
    return track ? AiEncyclopediaEntryPolicy::normalize(track->displayTitle()) : std::nullopt;
}

std::optional<QString> appTitleText(const EntryAppTrack& info) {
    return info ? AiEncyclopediaEntryPolicy::normalize(info->title) : std::nullopt;
}

std::optional<QString> appArtistText(const EntryAppTrack& info) {
    if (!info) return std::nullopt;
    // A blank or placeholder artist counts as missing here, so "Unknown Singer" gives way to the
    // album artist.
    if (auto artist = AiEncyclopediaEntryPolicy::normalize(info->artist)) return artist;
    return AiEncyclopediaEntryPolicy::normalize(info->albumArtist);
}

QString encyclopediaIdentity(bool externalFirst, const AiEncyclopediaEntryPolicy::Track& track, const EntryAppTrack& info) {
    const QString own = track ? track->playbackIdentity().trimmed() : QString();
    const QString path = info ? info->songPath.value_or(QString()).trimmed() : QString();
    const QString& first = externalFirst ? path : own;
    const QString& second = externalFirst ? own : path;
    // Here an empty string marks a missing side. The result is itself empty when neither the
    // library identity nor the app's song path has text.
    return first.isEmpty() ? second : first;
}
}  // namespace

bool AiEncyclopediaEntryPolicy::isManagedExternal(const HookSet& hooks, const EntryAppTrack& info) {
    if (!info) return false;
    for (const auto* h : hooks.all())
        if (h->namesTrackFirstInEncyclopedia() && h->ownsTrack(*info)) return true;
    return false;
}

std::optional<QString> AiEncyclopediaEntryPolicy::songTitle(const HookSet& hooks, const Track& track, const EntryAppTrack& info) {
    return preferredText(isManagedExternal(hooks, info), libraryTitleText(track), appTitleText(info));
}

std::optional<QString> AiEncyclopediaEntryPolicy::artistName(const HookSet& hooks,
                                                             const std::optional<QString>& localArtist,
                                                             const Track& track, const EntryAppTrack& info) {
    // The local artist counts only while there is a library track; otherwise the text is ignored
    // and the app's artist is used.
    return preferredText(isManagedExternal(hooks, info), track ? normalize(localArtist) : std::nullopt,
                     appArtistText(info));
}

QString AiEncyclopediaEntryPolicy::trackIdentity(const HookSet& hooks, const Track& track, const EntryAppTrack& info) {
    return encyclopediaIdentity(isManagedExternal(hooks, info), track, info);
}

// Prefers the capability serial, then the device serial, and uses the network endpoint only when
// both are blank.
QString AiEncyclopediaEntryPolicy::deviceKey(const std::optional<QString>& capabilitySerial,
                                             const std::optional<QString>& deviceSerial,
                                             const std::optional<QString>& address, int port) {
    QString serial = capabilitySerial.value_or(QString()).trimmed();
    if (serial.isEmpty()) serial = deviceSerial.value_or(QString()).trimmed();
    // Lower-casing makes "AB12" and "ab12" share the key "sn:ab12".
    if (!serial.isEmpty()) return QStringLiteral("sn:") + serial.toLower();
    const QString host = address ? address->trimmed().toLower() : QStringLiteral("unknown");
    // Without an address the port is ignored too, giving "endpoint:unknown:0".
    return QStringLiteral("endpoint:") + host + u':' + QString::number(address ? port : 0);
}

QString AiEncyclopediaEntryPolicy::language(const std::optional<QString>& deviceLanguage) {
    const QString l = deviceLanguage.value_or(QString()).trimmed();
    return l.isEmpty() ? QStringLiteral("unknown") : l;
}
