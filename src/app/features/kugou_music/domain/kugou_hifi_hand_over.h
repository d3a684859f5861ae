#pragma once
#include "app_export.h"
#include "data/models/streaming/third_party_music_info.h"
#include <QJsonObject>
#include <optional>

class PlaybackRules;

// Kugou HiFi playback on the device, as the playback state sees it: the
// optimistic hand-over of a chosen track, the guards that keep it through
// the device's late echoes, the favourite values the app set, and the merge
// every frame handler uses (it resolves those favourites and preview windows).
class APP_EXPORT KugouHifiHandOver {
public:
    using Info = ThirdPartyMusicInfo;
    using Text = std::optional<QString>;

    explicit KugouHifiHandOver(PlaybackRules& rules) : m_rules(rules) {}

    void previewTrack(const QString& songId, const QString& title, const QString& artist, const QString& album,
                      const QString& coverUrl, std::optional<qint64> durationMs, std::optional<bool> isFavorite,
                      const Text& qualityLabel);
    void markPlaybackAwaitingConfirmation();
    void armTrackTransition(const QString& identifier);
    bool isTrackTransitionActive();
    void clearTrackTransition();
    void clearPendingPlayback();
    bool isAwaitingConfirmation();
    bool isTransientPause(const Text& source = std::nullopt, std::optional<qint64> currentMs = std::nullopt);
    void handlePendingFrame(const Info& description, const QString& identifier);

    bool isSameSong(const Info& a, const Info& b);
    std::optional<bool> favoriteOverrideFor(const Text& songId);
    std::optional<bool> resolveFavorite(const Info& incoming, const std::optional<Info>& previous,
                                        std::optional<bool> candidate);
    Info withResolvedFavorite(const Info& incoming);
    // The field-by-field merge of every frame, with favourites and preview windows resolved.
    Info merge(const Info& incoming, const std::optional<Info>& previous, const Text& metadataKeySource,
               bool preserveArtwork = true);

    void updateFavoriteStatus(bool isFavorite, const QString& songId);
    bool rollbackFavoriteStatus(bool failedValue, bool restoreValue, const QString& songId);
    void updateCurrentFavoriteStatus(bool isFavorite);

    Info reconcileD2pHandoff(const Info& frame);
    bool durationConflictsWithRecentProgress(const Info& frame);
    bool isStaleRollback(const Info& frame, const QString& frameIdentifier, bool isDevicePlayerFrame);

    // The device's preview window of the playing song, as decoded from either frame form.
    void applyAuditionInfo(const QJsonObject& map);
    // A device pause report waits while the app has not confirmed the play.
    bool holdsPauseReport() { return isAwaitingConfirmation() || isTransientPause(); }

private:
    PlaybackRules& m_rules;
};
