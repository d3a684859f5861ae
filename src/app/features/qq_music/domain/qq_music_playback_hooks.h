#pragma once
#include "app_export.h"
#include "domain/streaming/streaming_playback_hooks.h"

// QQ Music's say in what the playback rules believe is playing.
class APP_EXPORT QqMusicPlaybackHooks final : public StreamingPlaybackHooks {
public:
    QString package() const override { return QStringLiteral("com.vessany.qqmusic"); }
    bool isOwnValue(const Text& value) const override;
    bool ownsTrack(const ThirdPartyMusicInfo& track) const override;
    Text songId(const ThirdPartyMusicInfo& track) const override;
    // A row's song matches the player's by id or by mid; the player may name its song by the bare mid.
    QStringList songKeys(const ThirdPartyMusicInfo& track) const override;
    // A row's typed record (`QqMusicRowRecord`) names its song's id and mid.
    QStringList rowSongKeys(const QVariant& record) const override;

    // The favourite and the karaoke page name the song by its identity, from the path or the player's media id.
    Text favoriteSongId(const QString& songPath, const QString& mediaIdentity) const override;
    // The favourite always names the built path.
    bool favoriteNamesTrackPath() const override { return false; }
    Text karaokeSongId(const std::optional<ThirdPartyMusicInfo>& track, const QString& songPath) const override;
    // Its karaoke sheet lists only the modes the song offers.
    bool karaokeListsOnlySupportedModes() const override { return true; }
    // The lyrics name its songs by title and path, not by an id.
    Text lyricSongId(const ThirdPartyMusicInfo& track) const override {
        Q_UNUSED(track);
        return std::nullopt;
    }

    // --- now-playing sample ---
    // The entry of the sample's media id or song path with agreeing title and artist; it
    // carries the audio facts the sample leaves out.
    bool isSampleEntry(const NowPlayingSnapshot& sample, const CurrentPlaylistItem& entry) const override;
    bool entryLendsAudio() const override { return true; }

    // --- play queue ---
    // Its entries carry the song's mid as the sample's media id does.
    Text queueEntrySongId(const QString& value) const override;

    // --- policies ---
    bool isManagedSourceName(const QString& value) const override;
    bool isManagedSongPath(const QString& path) const override;
    Text songIdInValue(const QString& value) const override;
};
