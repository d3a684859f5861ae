#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include <QString>
#include <optional>

// The home strip's words for the signal the player makes: format, rate and
// the line that joins them ("FLAC · 44.1kHz", "DSF · DSD64").
struct APP_EXPORT HomeAudioSignal {
    // The output rate once the player reported one, else the track's.
    static double effectiveRate(double outputRateHz, const std::optional<MusicModel>& track);
    // "DSD64" … "DSD1024" for an exact multiple of 44.1 or 48 kHz; none otherwise.
    static std::optional<QString> dsdRate(double rateHz);
    // In kHz: "44.1", "48", "11.0"; "--" without a rate.
    static QString sampleRate(double rateHz);
    // The container for DSD (ISO, DSF, DFF), else the output's format, else the track's; "--" without one.
    static QString format(bool isDsd, const std::optional<MusicModel>& track, const QString& outputFormat);
    // The strip's text; `placeholder` when nothing is current.
    static QString label(bool hasTrack, const QString& format, const QString& rate, const QString& unit,
                         const QString& placeholder);
};
