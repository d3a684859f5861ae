#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

class MusicProvider;
struct MusicModel;
struct ThirdPartyMusicInfo;

// The parameter badges under the now-playing title (rate, bit depth, channels)
// as the track itself describes them. Pure; the provider only supplies the
// source bit depth the device reports.
class APP_EXPORT PlaybackAudioInfoText {
public:
    // Hz values (10000 or more) become kHz; none when missing or not above 0.
    static std::optional<double> sampleRateKhz(std::optional<double> rate);
    // "DSD64" … "DSD512" for the DSD rates; any other rate "DSD64" only with a DSD format hint.
    static std::optional<QString> dsdFormatName(std::optional<double> khz, const std::optional<QString>& formatHint);
    // The source bit depth worth showing: the track's own for local playback,
    // the snapshot's under the v2 contract; AirPlay counts as 16 bit once
    // anything about the stream is known.
    static std::optional<qint64> displayedSourceBitDepth(std::optional<double> trackRateKhz,
                                                         std::optional<qint64> trackChannels,
                                                         std::optional<qint64> trackBitDepth,
                                                         const MusicProvider& provider);
    // App track: rate, bit, ch. Library track: rate, ch, bit. "" when nothing is known.
    static QString forAppTrack(const ThirdPartyMusicInfo& info, const MusicProvider& provider);
    static QString forLibraryTrack(const MusicModel& track, const MusicProvider& provider);
};
