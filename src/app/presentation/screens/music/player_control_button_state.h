#pragma once
#include "app_export.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include <QList>
#include <QString>
#include <optional>

class MusicProvider;

// What the transport row is built from; the row is rebuilt only when a new
// snapshot differs. The enable rules are plain functions of it.
struct APP_EXPORT PlayerControlButtonState {
    bool hasTrack = false;
    bool isDlnaOrAirPlay = false;
    bool isAirPlay = false;
    QString metadataSource;          // lower-cased; empty: none
    QString activePlaybackPackage;   // lower-cased; empty: none
    QString appSongPath;
    bool isLocalSource = false;
    bool isPlaying = false;
    bool hasNowPlayingCapabilities = false;
    bool canPlay = true;
    bool canRestartInactiveLocalTrack = false;
    bool canPause = true;
    bool canPrevious = true;
    bool canNext = true;
    bool canChangePlayMode = true;
    bool canBrowseQueue = true;
    bool isMixedSkipQueue = false;
    bool streamingAppOwnsControls = false;  // a streaming service's app owns the playback
    QString managedServicePackage;          // the managed service the playback belongs to; empty: none
    bool controlsManagedSkipSource = false; // the control package is one whose skips the player takes

    static PlayerControlButtonState from(const MusicProvider& music, bool mixedSkipQueue);
    bool operator==(const PlayerControlButtonState&) const = default;

    bool controlsEnabled() const;
    bool ownedByStreamingApp() const;
    bool localPlayback() const;
    QString controlPackage() const;
    double trackOpacity() const { return hasTrack ? 1.0 : 0.3; }
    double controlOpacity() const { return controlsEnabled() ? 1.0 : 0.3; }
    bool playPauseEnabled() const;
    bool skipEnabled(bool next) const;
    bool playModeEnabled() const;
    bool queueEnabled() const;

    // The package of the service the row's playback belongs to; empty for none.
    QString managedPackage() const { return managedServicePackage; }

    // Next play mode: the device's supported modes when it lists them, else
    // the playing service's own cycle, else 0→1→2→3→0.
    static int nextPlayMode(int current, const QList<int>& supportedModes, const StreamingPlaybackHooks& service);
    static QString playModeIcon(int mode);
};
