/*
 * Maps free-form source values to one of four streaming entries, and those entries to page names
 * and back. A value goes through the managed-source policy first, and a fixed alias table catches
 * what that policy does not recognise. The page-name switch serves both directions, so the reverse
 * lookup cannot drift from it.
 */
#include "domain/playback/player_streaming_entry_resolver.h"
#include "domain/playback/managed_music_source_policy.h"
#include <QHash>

std::optional<PlayerStreamingEntry> PlayerStreamingEntryResolver::resolve(const QString& value) {
    using E = PlayerStreamingEntry;
    // Lower-casing here is why the table below can hold lower-case keys alone: " QQ Music "
    // becomes "qq music" and finds qqMusic. A key added with a capital letter would not match.
    const QString v = value.trimmed().toLower();
    if (v.isEmpty()) return std::nullopt;
    if (const auto managed = ManagedMusicSourcePolicy::resolveValue(v)) {
        switch (*managed) {
        case ManagedMusicSource::vsnAppleMusic: return E::appleMusic;
        case ManagedMusicSource::vsnCloudMusic: return E::netease;
        case ManagedMusicSource::kugouHifi: return E::kugouHifi;
        case ManagedMusicSource::vsnQqMusic: return E::qqMusic;
        }
    }
    static const QHash<QString, E> byValue{
        {"com.apple.android.music", E::appleMusic}, {"com.apple.android.music.classical", E::appleMusic},
        {"applemusic", E::appleMusic}, {"apple music", E::appleMusic},
        {"com.netease.cloudmusic.iot", E::netease}, {"com.netease.cloudmusic", E::netease}, {"netease", E::netease},
        {"netease_music", E::netease}, {"网易云音乐", E::netease},
        {"kugouhifi", E::kugouHifi}, {"kugou_hifi", E::kugouHifi}, {"rodaz ovav", E::kugouHifi},
        {"com.tencent.qqmusicpad", E::qqMusic}, {"com.tencent.qqmusic", E::qqMusic}, {"qqmusic", E::qqMusic},
        {"qq music", E::qqMusic}, {"qq音乐", E::qqMusic}};
    // The whole value must equal a key; a longer string that merely contains an alias resolves to
    // nothing.
    const auto it = byValue.constFind(v);
    return it == byValue.constEnd() ? std::nullopt : std::optional<E>(*it);
}

QString PlayerStreamingEntryResolver::routeName(PlayerStreamingEntry entry) {
    switch (entry) {
    case PlayerStreamingEntry::appleMusic: return QStringLiteral("AppleMusicPage");
    case PlayerStreamingEntry::netease: return QStringLiteral("NetEaseMusicPage");
    case PlayerStreamingEntry::kugouHifi: return QStringLiteral("KugouMusicPage");
    case PlayerStreamingEntry::qqMusic: return QStringLiteral("QqMusicPage");
    }
    return {};
}

std::optional<PlayerStreamingEntry> PlayerStreamingEntryResolver::ofRoute(const QString& routeName) {
    // The entries are listed by hand, so a new enum value must be added here too, or its page name
    // will not lead back to it. The comparison is case-sensitive.
    for (const auto entry : {PlayerStreamingEntry::appleMusic, PlayerStreamingEntry::netease, PlayerStreamingEntry::kugouHifi,
                             PlayerStreamingEntry::qqMusic})
        if (PlayerStreamingEntryResolver::routeName(entry) == routeName) return entry;
    return std::nullopt;
}
