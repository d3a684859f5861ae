#pragma once
#include "app_export.h"
#include "domain/playback/player_streaming_entry.h"
#include <QString>
#include <optional>

// Where the track the device plays comes from, as the player's top bar shows it.
enum class MusicSourceType { local, baiduNetdisk, webdav, velink, dlna, cd, airplay, qplay, thirdParty };

// Classifies the device's source strings and picks the top bar's source icon.
class APP_EXPORT MusicSourcePolicy {
public:
    // Not trimmed on purpose: the device sends its identifiers exactly.
    static MusicSourceType fromString(const std::optional<QString>& value);
    // The device's current audio input, compared exactly.
    static MusicSourceType fromAudioInput(const std::optional<QString>& input);
    // The canonical device app of a source value, package, id or path; "" when none.
    static QString playlistSourceFromValue(const std::optional<QString>& value);
    static bool isAppleMusicSourceValue(const std::optional<QString>& value);
    // Which of the active package and the app track's actual source names the source.
    static std::optional<QString> activeSourceForDisplay(const std::optional<QString>& active,
                                                         const std::optional<QString>& actual);
    static bool isKnownPlayerApp(const QString& package);
    // Asset path of the source icon (the local icon for anything unlisted).
    static QString sourceIconAsset(MusicSourceType kind, const std::optional<QString>& package);
    static QString resolveThirdPartySourceIconPath(const QString& iconName);
    // The in-app streaming page the source icon leads to, for app sources only.
    static std::optional<PlayerStreamingEntry> streamingEntryFor(MusicSourceType kind, const std::optional<QString>& package);
    // "player-source-entry-" + the entry's name.
    static QString streamingEntryKey(PlayerStreamingEntry entry);
    static QString streamingEntryLabel(PlayerStreamingEntry entry);
    static QString name(MusicSourceType kind);
};
