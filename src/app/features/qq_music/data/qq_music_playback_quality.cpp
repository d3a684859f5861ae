/*
 * Turns the player's loosely typed quality replies into normalised keys and a failure kind. Both
 * the current key and the options pass through normalizeKey, so they can be compared as plain
 * strings.
 */
#include "features/qq_music/data/qq_music_playback_quality.h"
#include "features/qq_music/data/qq_music_values.h"

namespace qv = QqMusicValues;

QString QqMusicPlaybackQualityState::normalizeKey(const QJsonValue& value) {
    return qv::text(value).toLower().replace(u'-', u'_');
}

QqMusicPlaybackQualityState QqMusicPlaybackQualityState::fromJson(const QJsonObject& data) {
    QqMusicPlaybackQualityState s;
    // The fallback depends on the field being present, not filled: a null or empty
    // currentQualityKey gives an empty key and qualityKey is not read.
    s.currentQualityKey = normalizeKey(data.contains(u"currentQualityKey") ? data.value(u"currentQualityKey")
                                                                          : data.value(u"qualityKey"));
    for (const QJsonObject& option : qv::maps(data.value(u"options")))
        if (const QString key = normalizeKey(option.value(u"qualityKey")); !key.isEmpty()) s.options.append(key);
    return s;
}

QqMusicPlaybackQualityFailure QqMusicPlaybackQualityError::failureOf(const QString& key, const QJsonObject& data,
                                                                     std::optional<qint64> code,
                                                                     const QString& message) {
    using F = QqMusicPlaybackQualityFailure;
    // The player's QQ Music component does not know the Dolby key.
    if (key == u"dolby" && code == 400 && message.toLower().contains(u"qualitykey")) return F::deviceUnsupported;
    // The named reason outranks the numeric code: "device_not_supported" with code 205 gives
    // deviceUnsupported.
    const QString reason = qv::text(data.value(u"failureReason"));
    if (reason == u"current_song_unsupported") return F::unsupportedForCurrentSong;
    if (reason == u"device_not_supported") return F::deviceUnsupported;
    // An absent or unreadable code reads as 0 and ends in the default case; the text "207" counts
    // like the number.
    switch (qv::integer(data.value(u"sdkErrorCode"))) {
    case 205: return F::unsupportedForCurrentSong;
    case 207: return F::deviceUnsupported;
    case 200: return F::requiresVip;
    case 208: return F::requiresSuperVip;
    case 500: return F::permissionUnavailable;
    default: return F::failed;
    }
}
