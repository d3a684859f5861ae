/*
 * Turns a track's reported quality words and sample rate into a label and a badge. resolve() first
 * asks the hooks whether the rate alone decides; resolveQuality() then tries AirPlay, the rate
 * steps and the words, in that order. Words pass through sourceFormat(), which drops values that
 * say nothing about quality.
 */
#include "domain/streaming/third_party_audio_quality.h"
#include "data/models/streaming/third_party_music_info.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include <functional>
#include <QSet>

namespace {

// A rate of 10,000 or more is in hertz.
double qualityKhz(double rate) { return rate >= 10'000 ? rate / 1'000 : rate; }

// Values that name a source or a link rather than a quality are dropped.
using ServiceWord = std::function<bool(const QString&)>;

std::optional<QString> sourceFormat(const std::optional<QString>& value, const ServiceWord& isServiceWord) {
    if (!value) return std::nullopt;
    const QString t = value->trimmed();
    // Compared after trimming and lowercasing, so " PCM " is dropped, while a kept value is
    // returned with its own capitals.
    static const QSet<QString> notQuality{"",        "pcm",  "stream", "stream_music", "stream music", "streaming",
                                          "unknown", "unknown_format", "null", "未知", "未知格式"};
    if (notQuality.contains(t.toLower()) || isServiceWord(t.toLower())) return std::nullopt;
    // One such mark drops the whole value: "audio/flac" is not cut down to "flac".
    for (const char* linkMark : {"://", "/", "?", "&"})
        if (t.contains(QLatin1String(linkMark))) return std::nullopt;
    return t;
}

ThirdPartyAudioQuality resolveQuality(const ThirdPartyMusicInfo& track, qint64 outputSampleRateHz, bool isAirPlay,
                                      bool ratesBySampleRate, const ServiceWord& isServiceWord) {
    using I = ThirdPartyQualityIcon;
    if (isAirPlay) return {QStringLiteral("pcm"), I::standard};
    const double own = track.sampleRateKhz.value_or(0);
    if (ratesBySampleRate) {
        // A track without a positive rate of its own takes the output's, which is in hertz: 44100
        // becomes 44.1 and just reaches lossless. The steps run from the highest down because 192
        // would also pass the 96 and 44.1 checks.
        const double khz = own > 0 ? qualityKhz(own) : double(outputSampleRateHz) / 1'000;
        if (khz >= 192) return {QStringLiteral("超母带"), I::master};
        if (khz >= 96) return {QStringLiteral("母带"), I::master};
        if (khz >= 44.1) return {QStringLiteral("lossless"), I::lossless};
        return {QStringLiteral("pcm"), I::standard};
    }
    auto label = sourceFormat(track.qualityLabel, isServiceWord);
    // The format counts only when the quality label is missing or was dropped.
    if (!label) label = sourceFormat(track.format, isServiceWord);
    if (!label) return {QStringLiteral("standard"), I::standard};
    // Only the lookup key is folded: "Hi-Res" is found as "hi_res" but still shown as "Hi-Res".
    const QString key = label->toLower().replace(u'-', u'_');
    static const QSet<QString> standardKeys{"standard", "标准", "exhigh", "高品质", "mp3", "aac", "ogg", "wma", "m4a", "opus"};
    static const QSet<QString> masterKeys{"master", "jymaster", "jyeffect", "hires", "hi_res", "hires2", "hi_res2",
                                          "tape_192khz", "tape_96khz", "super_master", "super", "dsd", "dsf", "dff",
                                          "dop", "dsd_over_pcm", "母带", "超母带", "超清母带"};
    static const QSet<QString> losslessKeys{"lossless", "无损", "无损音质", "flac", "alac", "wav", "ape", "aiff", "aif"};
    if (standardKeys.contains(key)) return {*label, I::standard};
    if (masterKeys.contains(key)) return {*label, I::master};
    // A lossless word rises to the master badge from 192 kHz: flac at 192 or 192000 gets it, flac
    // at 96 or without a rate stays lossless.
    if (losslessKeys.contains(key)) return {*label, own > 0 && qualityKhz(own) >= 192 ? I::master : I::lossless};
    // An unlisted word keeps its text and gets the standard badge.
    return {*label, I::standard};
}

}  // namespace

QString thirdPartyQualityIconAsset(ThirdPartyQualityIcon icon) {
    switch (icon) {
    case ThirdPartyQualityIcon::lossless: return QStringLiteral("assets/images/icon_lossless.png");
    case ThirdPartyQualityIcon::master: return QStringLiteral("assets/images/icon_master.png");
    case ThirdPartyQualityIcon::standard: break;
    }
    // Placed after the switch so that a value outside the enum also gets the standard image.
    return QStringLiteral("assets/images/icon_standard.png");
}

ThirdPartyAudioQuality ThirdPartyAudioQuality::resolve(const StreamingPlaybackHookSet& hooks,
                                                       const ThirdPartyMusicInfo& track, qint64 outputSampleRateHz,
                                                       bool isAirPlay) {
    // One hook that both owns the track and rates by sample rate is enough; once the flag is true
    // the later hooks are not asked.
    bool byRate = false;
    for (const auto* h : hooks.all()) byRate = byRate || (h->ratesQualityBySampleRate() && h->ownsTrack(track));
    // Words are tested against all the hooks, not just those that own the track.
    return resolveQuality(track, outputSampleRateHz, isAirPlay, byRate, [&](const QString& word) {
        for (const auto* h : hooks.all())
            if (h->isServiceWord(word)) return true;
        return false;
    });
}
