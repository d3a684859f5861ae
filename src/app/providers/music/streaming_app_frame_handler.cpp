#include "providers/music/streaming_app_frame_handler.h"
#include "core/log/log_categories.h"
#include "providers/music/app_track_preference.h"
#include "providers/music/device_player_frame_handler.h"
#include "providers/music/kugou_frame_identity_guards.h"
#include "providers/music/kugou_hifi_hand_over.h"
#include "providers/music/music_provider_frame_access.h"
#include "providers/music/playback_text_rules.h"
#include "providers/music/vsn_music_info_merge.h"

using Info = ThirdPartyMusicInfo;
using Text = std::optional<QString>;
using R = PlaybackTextRules;
using Merge = VsnMusicInfoMerge;

namespace {
template <typename T>
std::optional<T> streamingFrameElseCurrent(const std::optional<T>& frame, const std::optional<T>& current) {
    return frame ? frame : current;
}

Text streamingChosenCover(const Text& frame, const Text& current) {
    if (Merge::shouldApplyArtworkUpdate(frame, current)) return frame;
    return AppTrackPreference::isUnreachableExternalCoverArtwork(current) ? std::nullopt : current;
}

bool streamingArtworkImproves(const Info& frame, const Info& current) {
    return Merge::shouldApplyArtworkUpdate(frame.artworkUrl, current.artworkUrl) ||
           Merge::shouldApplyArtworkUpdate(frame.artworkThumbnailUrl, current.artworkThumbnailUrl);
}
}  // namespace

Info StreamingAppFrameHandler::coverOnlyCopy(const Info& current, const Info& frame, bool previewOnly) {
    Info out = current;
    out.artworkUrl = streamingChosenCover(frame.artworkUrl, current.artworkUrl);
    out.artworkThumbnailUrl = streamingChosenCover(frame.artworkThumbnailUrl, current.artworkThumbnailUrl);
    out.isAudition = streamingFrameElseCurrent(frame.isAudition, current.isAudition);
    out.auditionFinal = streamingFrameElseCurrent(frame.auditionFinal, current.auditionFinal);
    out.trialBeginMs = streamingFrameElseCurrent(frame.trialBeginMs, current.trialBeginMs);
    out.trialEndMs = streamingFrameElseCurrent(frame.trialEndMs, current.trialEndMs);
    if (previewOnly) return out;
    out.genre = streamingFrameElseCurrent(frame.genre, current.genre);
    out.format = streamingFrameElseCurrent(frame.format, current.format);
    out.qualityLabel = streamingFrameElseCurrent(frame.qualityLabel, current.qualityLabel);
    out.bitRateKbps = streamingFrameElseCurrent(frame.bitRateKbps, current.bitRateKbps);
    out.sampleRateKhz = streamingFrameElseCurrent(frame.sampleRateKhz, current.sampleRateKhz);
    out.channels = streamingFrameElseCurrent(frame.channels, current.channels);
    out.bitDepth = streamingFrameElseCurrent(frame.bitDepth, current.bitDepth);
    out.collect = streamingFrameElseCurrent(frame.collect, current.collect);
    out.trackId = streamingFrameElseCurrent(frame.trackId, current.trackId);
    out.startOffset = streamingFrameElseCurrent(frame.startOffset, current.startOffset);
    out.endOffset = streamingFrameElseCurrent(frame.endOffset, current.endOffset);
    return out;
}

void StreamingAppFrameHandler::handle(const QJsonObject& frame) {
    MusicProviderFrameAccess a(m_provider);
    KugouHifiHandOver kugou(m_provider);
    const qint64 now = a.nowMs();
    const auto since = [now](const std::optional<qint64>& at) { return at ? now - *at : qint64(10'000); };
    auto& current = a.info();

    Info d = kugou.withResolvedFavorite(Info::fromJson(frame));

    // The local player's short notice: the fuller device-player frame decides.
    if (d.metadataKeySource == std::optional<QString>(QLatin1String(R::kLocalPlayerPackage))) {
        const QString id = a.identifierOf(d);
        if (a.currentTrackIdentifier() && *a.currentTrackIdentifier() != id) {
            DevicePlayerFrameHandler(m_provider).handle(frame, true);
            return;
        }
        if (a.lastThirdPartySnapshotAt() && since(a.lastThirdPartySnapshotAt()) < kRecentAppFrameMs) {
            qCDebug(lcApp).noquote() << "[MusicProvider] 近期有第三方消息，忽略VSN通用消息";
            return;
        }
        if (a.lastDevicePlayerFrameAt() && since(a.lastDevicePlayerFrameAt()) < kRecentDevicePlayerFrameMs) {
            if (current && streamingArtworkImproves(d, *current)) {
                current = coverOnlyCopy(*current, d, true);
                m_provider.notifyListeners();
            }
            return;
        }
        DevicePlayerFrameHandler(m_provider).handle(frame, true);
        return;
    }

    if (d.hasDisplayableInfo() || AppTrackPreference::hasUsableArtwork(d.artworkUrl) ||
        AppTrackPreference::hasUsableArtwork(d.artworkThumbnailUrl))
        a.lastThirdPartySnapshotAt() = now;

    const Text key = Merge::deriveEffectiveThirdPartyMetadataKeySource(d, current, a.lastThirdPartyPackageName());
    if (key != d.metadataKeySource) {
        d.metadataKeySource = key;
        d = kugou.withResolvedFavorite(d);
    }
    QString id = a.identifierOf(d);

    const bool anchored = KugouFrameIdentityGuards::shouldAnchorWeakFrameToCurrentSong(d, current);
    if (anchored) {
        const QString currentId = a.identifierOf(current);
        if (!currentId.isEmpty()) id = currentId;
    }
    if (kugou.isStaleRollback(d, id, false)) return;

    const bool hasKey = !R::isBlank(key);
    if (hasKey) {
        a.lastThirdPartySnapshotAt() = now;
        if (R::isAppPackage(R::trimmedOrNone(key))) a.lastThirdPartyPackageName() = R::trimmedOrNone(key);
    }

    bool changed = false;
    if (anchored && current) {
        const Info before = *current;
        const Text mergeKey = R::isBlank(current->metadataKeySource) ? d.metadataKeySource : current->metadataKeySource;
        current = kugou.merge(d, current, mergeKey);
        changed = !(*current == before);
        if (const QString merged = a.identifierOf(current); !merged.isEmpty()) id = merged;
    }

    const bool nearEnd = a.storedProgressPercentage() >= kNearEndPercent;
    if (a.lastThirdPartyIdentifier() == std::optional<QString>(id)) {
        if (current && streamingArtworkImproves(d, *current)) {
            current = coverOnlyCopy(*current, d);
            m_provider.notifyListeners();
            return;
        }
        const bool fullDescription = (!current || R::isBlank(current->metadataKeySource)) && hasKey;
        const qint64 interval = since(a.lastThirdPartyIdentifierAt());
        if (!fullDescription && !changed && !nearEnd && interval < kDuplicateWindowMs) {
            qCDebug(lcApp).noquote() << QStringLiteral("[MusicProvider] 第三方消息重复（去重），忽略 (进度: %1%, 间隔: %2ms)")
                                            .arg(QString::number(a.storedProgressPercentage(), 'f', 1))
                                            .arg(interval);
            return;
        }
    }

    if (key == std::optional<QString>(QLatin1String(R::kLocalPlayerPackage))) return;

    if (hasKey) {
        if (!d.hasDisplayableInfo()) {
            if (current) {
                current.reset();
                m_provider.notifyListeners();
            }
            return;
        }
        const bool newTrack = a.currentTrackIdentifier() != std::optional<QString>(id);
        const bool replay = !newTrack && nearEnd;
        if (newTrack || replay) {
            m_provider.resetProgress();
            a.currentTrackIdentifier() = id;
            if (d.isKugouHifi() && newTrack && (a.isPlaying() || a.explicitPlayingState() == true))
                kugou.armTrackTransition(id);
        }
        a.lastThirdPartyIdentifier() = id;
        a.lastThirdPartyIdentifierAt() = now;
        if (newTrack || !current) current = d;
        else current = kugou.merge(d, current, key);
        a.currentMusic().reset();
        if (d.durationMs.value_or(0) > 0) {
            a.totalDuration() = *d.durationMs / 1000.0;
            m_provider.updateProgressPercentage();
        }
        if (!a.isPlaying() && (newTrack || replay) && a.explicitPlayingState() != false &&
            m_provider.canApplyDevicePlayingState(true))
            a.isPlaying() = true;
        if (a.isPlaying()) m_provider.startProgressTimer();
        m_provider.notifyListeners();
        return;
    }

    // No source at all: only a placeholder with a cover and a title counts.
    if (!AppTrackPreference::hasUsableArtwork(d.artworkUrl) || R::isBlank(d.title)) return;
    if (current && current->title == d.title) {
        if (!Merge::shouldApplyArtworkUpdate(d.artworkUrl, current->artworkUrl)) return;
        Info updated = coverOnlyCopy(*current, d);
        updated.artworkUrl = d.artworkUrl;
        if (AppTrackPreference::hasUsableArtwork(d.artworkThumbnailUrl)) updated.artworkThumbnailUrl = d.artworkThumbnailUrl;
        current = updated;
        m_provider.notifyListeners();
        return;
    }
    current = d;
    const QString placeholderId = a.identifierOf(d);
    a.currentTrackIdentifier() = placeholderId;
    a.lastThirdPartyIdentifier() = placeholderId;
    a.lastThirdPartyIdentifierAt() = now;
    if (a.currentMusic() && !m_provider.isSameAsCurrentLocalSong(d)) {
        qCDebug(lcApp).noquote() << "[MusicProvider] 占位第三方消息与本地歌曲不一致，清除本地音乐信息";
        a.currentMusic().reset();
    }
    m_provider.notifyListeners();
}
