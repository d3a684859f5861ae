/*
 * Turns the foreground poll's answers into changes of the playback state. The methods that write
 * wrap one PlaybackRules call in a lambda and run it through the provider's `apply`, so the rules
 * are reached nowhere else in this class. The two const queries bypass `apply`: one reads the
 * current state, the other asks a static check. Nothing is cached between calls.
 */
#include "presentation/app/music_provider_poll_sink.h"
#include "providers/music_provider.h"
#include <limits>

namespace {
// The device reports audio figures far below int's range; clamp anything odd.
int pollSinkClampedInt(qint64 value) {
    // Compared as qint64, before narrowing: 3'000'000'000 becomes 2'147'483'647 instead of
    // wrapping to a negative int.
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
}  // namespace

void MusicProviderPollSink::configureHttpNowPlayingV2(bool enabled) {
    // The lambda captures by reference, here and in the methods below, so it is valid only while
    // this call lasts and must not be stored to run later.
    m_music.apply([&](PlaybackRules& r) { r.configureHttpNowPlayingV2(enabled); });
}

bool MusicProviderPollSink::applyNowPlayingV2Contract(const NowPlayingSnapshot& snapshot,
                                                      const std::optional<CurrentPlaylistItem>& currentPlayingItem) {
    // The inner `return` carries the rules' verdict out through `apply`; without it the lambda
    // would yield void and there would be no bool to hand back.
    return m_music.apply([&](PlaybackRules& r) { return r.applyNowPlayingV2Contract(snapshot, currentPlayingItem); });
}

void MusicProviderPollSink::updateOutputAudioInfo(qint64 bitDepth, qint64 channels, const QString& format,
                                                  qint64 sampleRate) {
    m_music.apply([&](PlaybackRules& r) {
        // Each number is clamped on its own, so one odd figure does not disturb the others; a
        // sample rate of 192'000 passes unchanged.
        r.updateOutputAudioInfo(pollSinkClampedInt(bitDepth), pollSinkClampedInt(channels), format,
                                pollSinkClampedInt(sampleRate));
    });
}

void MusicProviderPollSink::syncInactivePlaybackFromHttp(const QString& reason) {
    m_music.apply([&](PlaybackRules& r) { r.syncInactivePlaybackFromHttp(reason); });
}

void MusicProviderPollSink::prepareForAuthoritativeHttpPlaybackSource(const std::optional<QString>& artist,
                                                                      const std::optional<MusicModel>& track,
                                                                      const std::optional<QString>& mediaId,
                                                                      const std::optional<QString>& sourcePackage,
                                                                      const std::optional<QString>& title) {
    // Four of the five arguments share the type std::optional<QString>, so swapping two of them
    // still compiles. Keep the order artist, track, mediaId, sourcePackage, title. A missing value
    // is passed on as nullopt, not as an empty string.
    m_music.apply([&](PlaybackRules& r) {
        r.prepareForAuthoritativeHttpPlaybackSource(artist, track, mediaId, sourcePackage, title);
    });
}

bool MusicProviderPollSink::syncThirdPartyPlaybackSnapshotFromHttp(
    const std::optional<QString>& album, const std::optional<QString>& artist, const std::optional<MusicModel>& track,
    qint64 duration, const std::optional<QString>& mediaId, const std::optional<QString>& mediaIdentity,
    const std::optional<QString>& sourcePackage, const std::optional<QString>& title,
    qint64 clientRequestStartedAtElapsedMs) {
    // The request's start time is passed on as the caller measured it; no clock is read here.
    return m_music.apply([&](PlaybackRules& r) {
        return r.syncThirdPartyPlaybackSnapshotFromHttp(album, artist, track, duration, mediaId, mediaIdentity,
                                                        sourcePackage, title, clientRequestStartedAtElapsedMs);
    });
}

void MusicProviderPollSink::syncCurrentPlayingMusicFromHttp(const MusicModel& model,
                                                            qint64 clientRequestStartedAtElapsedMs) {
    m_music.apply([&](PlaybackRules& r) { r.syncCurrentPlayingMusicFromHttp(model, clientRequestStartedAtElapsedMs); });
}

bool MusicProviderPollSink::isThirdPartyPlaybackPackage(const QString& package) const {
    // Depends on the package name alone, not on what is playing now.
    return MusicProvider::isThirdPartyPlaybackPackage(package);
}

std::optional<QString> MusicProviderPollSink::activePlaybackPackageName() const {
    // Read at the moment of the call and returned by value, so the caller's copy does not follow
    // later changes of the state.
    return m_music.state().app.activePlaybackPackageName;
}

void MusicProviderPollSink::updateRealTimeProgress(qint64 position, qint64 duration, std::optional<bool> isPlaying,
                                                   const std::optional<QString>& artist,
                                                   const std::optional<QString>& mediaId,
                                                   const std::optional<QString>& sourcePackage,
                                                   const std::optional<QString>& title, bool isHttpNowPlayingV2) {
    // `isPlaying` has three states, and nullopt is handed on as such: turning it into false would
    // report a pause the caller never stated.
    m_music.apply([&](PlaybackRules& r) {
        r.updateRealTimeProgress(position, duration, isPlaying, artist, mediaId, sourcePackage, title,
                                 isHttpNowPlayingV2);
    });
}
