#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "data/models/streaming/third_party_music_info.h"
#include "data/services/commands/play_commands.h"
#include "providers/theme_provider.h"
#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What the mini player shows and sends, decided from plain inputs: the title
// and artist lines, whether the buttons work, the cover chain, the artwork
// identity that ignores timestamp noise, the colours and the play/pause plan.
struct APP_EXPORT MiniPlayerRules {
    using Local = std::optional<MusicModel>;
    using Realtime = std::optional<ThirdPartyMusicInfo>;

    // Picks the default cover of an app track without a title, in every language.
    static const QString kUnknownSong;  // "未知歌曲"
    static const QString kSharedCoverAsset;
    static const QString kNoTitleCoverAsset;

    // ---- song info
    static bool preferRealtimeInfo(const Local& local, const Realtime& rt);
    struct SongInfo {
        QString title;
        QString artist;  // empty: no artist line
        bool operator==(const SongInfo&) const = default;
    };
    // The lines shown for what is missing, in the user's language.
    struct Placeholders {
        QString noPlayback;
        QString unknownSong;
        QString unknownArtist;
    };
    static SongInfo songInfo(bool externalSource, const Local& local, const Realtime& rt, const QString& hostTitle,
                             const QString& hostArtist, const Placeholders& placeholders);
    static bool hasContent(bool externalSource, const QString& hostTitle, const QString& artworkUrl, bool hasLocal,
                           bool hasRealtime);

    // ---- colours
    static QColor fallbackBackground(ThemeProvider::AppTheme theme);
    // The toolkit's brightness estimate: dark when (L + 0.05)² <= 0.15.
    static bool isDark(const QColor& background);
    static QColor primaryContentOn(const QColor& background);
    static QColor secondaryContentOn(const QColor& background);
    // 38 % of the way towards 0xFF0B0D10.
    static QColor blendWithDarkOverlay(const QColor& color);

    // ---- artwork
    static bool isUnreachableArtwork(const QString& reference);
    static QString normalizeArtworkIdentity(const QString& reference);
    static QString thumbnailRealtimeArtwork(const ThirdPartyMusicInfo& rt);
    static QString preferredRealtimeArtwork(const ThirdPartyMusicInfo& rt);
    static QString realtimeArtworkIdentity(const QString& preferred, const ThirdPartyMusicInfo& rt);
    // One of six covers picked by a fixed hash of the title; the plain note without a title.
    static QString defaultCoverAsset(const QString& title);
    // "widget:<url>", "default:<asset>", or empty.
    static QString backgroundCoverKey(const QString& artworkUrl, const QString& hostTitle);

    // The cover chain. Candidates are tried in order; a failed load moves on.
    enum class CoverStep { External, LocalFile, Realtime, DeviceCover, Default };
    struct CoverInputs {
        bool externalSource = false;
        QString artworkUrl;
        QString hostTitle;
        Local local;
        Realtime rt;
        QString deviceBaseUrl;
        std::function<bool(const QString&)> fileExists;
    };
    struct Cover {
        CoverStep step = CoverStep::Default;
        QStringList candidates;  // artwork references, local paths or asset names
        QString realtimeIdentity;
        QString defaultTitle;
    };
    static Cover cover(const CoverInputs& in);

    // ---- play/pause
    struct PlayPauseInputs {
        bool deviceReady = false;
        QString source;
        std::optional<QString> songPath;
        std::optional<QString> songName;
        std::optional<qint64> realtimeTrackId;
        std::optional<qint64> localTrackId;
        bool wasPlaying = false;
        bool requiresConcreteControlSongPath = false;
        bool canRestartInactiveLocalTrack = false;
        bool hasRequiredControlSongPath = true;
        // The playing service's app resumes its own session when a play names no song.
        bool resumesWithoutSongPath = false;
        bool blockPause = false;
        bool shellRules = false;  // the shell's guard reads hasRequiredControlSongPath
    };
    enum class Action { NotReady, MissingTarget, IgnorePause, Pause, Play };
    struct PlayPausePlan {
        Action action = Action::NotReady;
        QString songName;
        QString songPath;
        int trackId = 0;
        PlayMusicOptions options;
    };
    static PlayPausePlan planPlayPause(const PlayPauseInputs& in);
};
