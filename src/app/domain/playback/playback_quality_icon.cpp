/*
 * Chooses a quality badge by trying evidence in a fixed order: AirPlay, the third-party resolver,
 * format words, sample rate, then weaker format words. The first hit returns, so reordering the
 * checks changes the badge.
 */
#include "domain/playback/playback_quality_icon.h"
#include "domain/streaming/third_party_audio_quality.h"
#include "data/models/library/music_model.h"
#include "data/models/streaming/third_party_music_info.h"

QString playbackQualityIcon(const StreamingPlaybackHookSet& hooks, bool isAirPlay, const MusicModel* currentTrack,
                            const ThirdPartyMusicInfo* thirdParty, qint64 outputSampleRateHz) {
    using I = ThirdPartyQualityIcon;
    if (isAirPlay) return thirdPartyQualityIconAsset(I::standard);
    if (thirdParty) return ThirdPartyAudioQuality::resolve(hooks, *thirdParty, outputSampleRateHz).iconAsset();
    const QString f = currentTrack ? currentTrack->format.value_or(QString()).toLower() : QString();
    for (const char* word : {"master", "hires", "hi-res", "jyeffect"})
        if (f.contains(QLatin1String(word))) return thirdPartyQualityIconAsset(I::master);
    const double r = currentTrack ? double(currentTrack->sampleRate.value_or(0)) : 0;
    // 44100 becomes 44.1 and just reaches lossless, 96 stays 96, and 192000 becomes 192 and earns
    // master.
    const double khz = r < 10'000 ? r : r / 1'000;  // small values are kilohertz already
    if (khz >= 192) return thirdPartyQualityIconAsset(I::master);
    if (khz >= 44.1) return thirdPartyQualityIconAsset(I::lossless);
    if (khz > 0) return thirdPartyQualityIconAsset(I::standard);
    // Reached only without a positive rate: a FLAC track at 32000 Hz has already returned standard
    // above.
    for (const QString& word : {QStringLiteral("lossless"), QStringLiteral("无损"), QStringLiteral("flac"), QStringLiteral("alac")})
        if (f.contains(word)) return thirdPartyQualityIconAsset(I::lossless);
    return thirdPartyQualityIconAsset(I::standard);
}
