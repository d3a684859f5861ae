#include "providers/playback_audio_info_text.h"
#include "data/models/library/music_model.h"
#include "data/models/streaming/third_party_music_info.h"
#include "providers/music_provider.h"
#include <QStringList>

namespace {
QString audioInfoRateText(double khz, const std::optional<QString>& format) {
    if (auto dsd = PlaybackAudioInfoText::dsdFormatName(khz, format)) return *dsd;
    return QString::number(khz, 'f', 1) + QStringLiteral("kHz");
}
}  // namespace

std::optional<double> PlaybackAudioInfoText::sampleRateKhz(std::optional<double> rate) {
    if (!rate || !(*rate > 0)) return std::nullopt;
    return *rate >= 10000 ? *rate / 1000 : *rate;
}

std::optional<QString> PlaybackAudioInfoText::dsdFormatName(std::optional<double> khz,
                                                           const std::optional<QString>& formatHint) {
    if (!khz || !(*khz > 0)) return std::nullopt;
    const double k = *khz;
    if (k >= 2800 && k <= 2900) return QStringLiteral("DSD64");
    if (k >= 5600 && k <= 5700) return QStringLiteral("DSD128");
    if (k >= 11200 && k <= 11300) return QStringLiteral("DSD256");
    if (k >= 22500 && k <= 22600) return QStringLiteral("DSD512");
    const QString hint = formatHint.value_or(QString()).toLower();
    if (hint.contains(QLatin1String("dsd")) || hint.contains(QLatin1String("dff")) || hint.contains(QLatin1String("dsf")))
        return QStringLiteral("DSD64");
    return std::nullopt;
}

std::optional<qint64> PlaybackAudioInfoText::displayedSourceBitDepth(std::optional<double> trackRateKhz,
                                                                    std::optional<qint64> trackChannels,
                                                                    std::optional<qint64> trackBitDepth,
                                                                    const MusicProvider& provider) {
    std::optional<qint64> candidate;
    if (provider.reads().isLocalSource() || !provider.httpNowPlayingV2Enabled())
        candidate = trackBitDepth;
    else if (provider.hasActivePlayback())
        candidate = provider.state().contract.nowPlayingSourceBitDepth;
    if (candidate.value_or(0) > 0) return candidate;
    if (!provider.reads().isAirPlaySource()) return std::nullopt;
    if (trackRateKhz.value_or(0) > 0) return 16;
    if (trackChannels.value_or(0) < 1 && provider.outputSampleRate() < 1 && provider.outputChannels() < 1)
        return std::nullopt;
    return 16;
}

QString PlaybackAudioInfoText::forAppTrack(const ThirdPartyMusicInfo& info, const MusicProvider& provider) {
    QStringList parts;
    const std::optional<double> khz = info.sampleRateKhz.value_or(0) > 0 ? info.sampleRateKhz : std::nullopt;
    if (khz) parts << audioInfoRateText(*khz, info.format);
    const auto bits = displayedSourceBitDepth(sampleRateKhz(info.sampleRateKhz), info.channels, info.bitDepth, provider);
    if (bits.value_or(0) > 0) parts << QString::number(*bits) + QStringLiteral("bit");
    if (info.channels.value_or(0) > 0) parts << QString::number(*info.channels) + QStringLiteral("ch");
    return parts.join(u' ');
}

QString PlaybackAudioInfoText::forLibraryTrack(const MusicModel& track, const MusicProvider& provider) {
    QStringList parts;
    const auto khz = sampleRateKhz(track.sampleRate ? std::optional<double>(double(*track.sampleRate)) : std::nullopt);
    if (khz) parts << audioInfoRateText(*khz, track.format);
    if (track.channels.value_or(0) > 0) parts << QString::number(*track.channels) + QStringLiteral("ch");
    const auto bits = displayedSourceBitDepth(khz, track.channels, track.bitDepth, provider);
    if (bits.value_or(0) > 0) parts << QString::number(*bits) + QStringLiteral("bit");
    return parts.join(u' ');
}
