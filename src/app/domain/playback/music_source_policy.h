#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

class StreamingPlaybackHookSet;

// Where the track the device plays comes from, as the player's top bar shows it.
enum class MusicSourceType { local, baiduNetdisk, webdav, velink, dlna, cd, airplay, qplay, thirdParty };

// Classifies the device's source strings and picks the top bar's source icon.
class APP_EXPORT MusicSourcePolicy {
public:
    // Not trimmed on purpose: the device sends its identifiers exactly.
    static MusicSourceType fromString(const std::optional<QString>& value);
    // The device's current audio input, compared exactly.
    static MusicSourceType fromAudioInput(const std::optional<QString>& input);
    // The canonical device app of a source value, package, id or path: the
    // package of the service whose app it names; "" when none.
    static QString playlistSourceFromValue(const StreamingPlaybackHookSet& hooks, const std::optional<QString>& value);
    // Which of the active package and the app track's actual source names the source.
    static std::optional<QString> activeSourceForDisplay(const std::optional<QString>& active,
                                                         const std::optional<QString>& actual);
    static bool isKnownPlayerApp(const QString& package);
    // Asset path of the source icon (the local icon for anything unlisted);
    // the streaming services' own apps are theirs to picture.
    static QString sourceIconAsset(MusicSourceType kind, const std::optional<QString>& package);
    static QString resolveThirdPartySourceIconPath(const QString& iconName);
    // What the source icon is called: a catalogue key, or a name that reads
    // the same in every language; a player app by its Chinese or English name.
    struct SourceName {
        QString key;
        QString text;
        bool operator==(const SourceName&) const = default;
    };
    static SourceName sourceName(MusicSourceType kind, const std::optional<QString>& package, bool chinese);
    static QString name(MusicSourceType kind);
};
