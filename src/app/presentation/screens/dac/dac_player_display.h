#pragma once
#include "app_export.h"
#include "data/models/device/service_info.h"
#include "data/models/library/music_model.h"
#include "data/models/streaming/third_party_music_info.h"
#include "data/services/dac/dac_playback_state.h"
#include <QList>
#include <QString>
#include <optional>

class UiTextContext;

// What the DAC player page shows of the track. A DAC that plays a network
// stream (Spotify Connect, TIDAL, AirPlay…) often reports little of it, so
// unless it names a physical input the app's own streaming record and current
// track fill in the title, artist, artwork and format.
struct APP_EXPORT DacPlayerDisplay {
    struct Inputs {
        DacPlaybackState state;
        std::optional<ServiceInfo> device;
        std::optional<MusicModel> currentTrack;
        std::optional<ThirdPartyMusicInfo> streaming;
        std::optional<QString> activePackage;
    };

    bool fallbackAllowed = false;
    // The streaming record's data comes before the DAC's own.
    bool preferRealtime = false;
    QString logo;  // an asset under images/svg/, or empty
    QString header;
    QString title;
    QString artist;
    QString artworkUrl;
    QString badge;
    QString formatText;
    bool hasQualityInfo = false;
    // One line of what was decided, for the log when it changes.
    QString decision;

    static DacPlayerDisplay decide(const Inputs& in, const UiTextContext& texts);

    // No fallback for a physical input (USB, Bluetooth, coaxial, optical…).
    static bool allowsStreamingFallback(const std::optional<QString>& providerName,
                                        const std::optional<QString>& sourceLabel);
    // The first source naming a known service gives its logo.
    static QString providerLogo(const QList<std::optional<QString>>& sources);
    static QString headerText(const QList<std::optional<QString>>& sources, const std::optional<QString>& providerName);
    // The badge of a streaming format ("flac" → "FLAC", "lossless" → the
    // catalogue's word); an unknown format upper-cased. Empty for none.
    static QString formatBadge(const std::optional<QString>& format, const UiTextContext& texts);
};
