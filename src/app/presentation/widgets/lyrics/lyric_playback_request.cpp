/*
 * Merges the library row and the device's now-playing report into one lyric request. The leading
 * side is chosen first, each field is then filled from it with the other side as fallback, and the
 * streaming hooks are asked for a service identity last. That identity decides both the music path
 * and the form of the request key, so it must be known before either is built. query() then
 * flattens the finished request for the lyric service.
 */
#include "presentation/widgets/lyrics/lyric_playback_request.h"
#include "domain/playback/managed_music_source_policy.h"
#include "providers/music_provider.h"

namespace {

// Absent, empty and blank texts all become none, so callers need one test only; what is returned
// is trimmed.
std::optional<QString> lyricNonEmpty(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QString t = text->trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// A blank first text counts as missing, so " " and "Blue" give "Blue".
std::optional<QString> lyricFirstOf(const std::optional<QString>& a, const std::optional<QString>& b) {
    if (auto t = lyricNonEmpty(a)) return t;
    return lyricNonEmpty(b);
}

// Zero and negative ids become none, which lets a caller fall back to another id.
std::optional<int> lyricPositive(std::optional<qint64> v) {
    return v && *v > 0 ? std::optional<int>(int(*v)) : std::nullopt;
}

// Case and outer blanks are ignored. The package name counts as local only where the caller allows
// it: preferRealtime allows it for the metadata key source and not for the plain source.
bool lyricIsLocalValue(const std::optional<QString>& v, bool allowPlayerPackage) {
    if (!v) return false;
    const QString t = v->trimmed().toLower();
    return t == u"local" || (allowPlayerPackage && t == u"com.vessany.vsnplayer");
}

}  // namespace

// With one side present, that side leads. With both, the row leads unless the report calls itself
// local: source " Local " gives true, while "com.vessany.vsnplayer" gives true as the metadata key
// source but not as the source.
bool LyricPlaybackRequest::preferRealtime(const std::optional<MusicModel>& local,
                                          const std::optional<ThirdPartyMusicInfo>& info) {
    if (!info) return false;
    if (!local) return true;
    return lyricIsLocalValue(info->source, false) || lyricIsLocalValue(info->metadataKeySource, true);
}

std::optional<int> LyricPlaybackRequest::ceilSeconds(std::optional<qint64> ms) {
    if (!ms || *ms < 1) return std::nullopt;
    // Adding 999 before the integer division rounds up: 1000 ms gives 1999 / 1000 = 1 and 1001 ms
    // gives 2000 / 1000 = 2.
    return int((*ms + 999) / 1000);
}

// Both ways return trimmed text. The result is empty when neither names a source.
QString LyricPlaybackRequest::identitySourceOf(const MusicProvider& music) {
    if (auto p = lyricNonEmpty(music.state().app.activePlaybackPackageName)) return *p;
    return music.reads().controlMetadataKeySource().trimmed();
}

// Absent values become empty strings, and without a report only the path is filled.
ManagedMusicSourcePolicy::TrackSources LyricPlaybackRequest::trackSourcesOf(const std::optional<ThirdPartyMusicInfo>& info,
                                                                            const QString& songPath) {
    ManagedMusicSourcePolicy::TrackSources track;
    if (info) {
        track.metadataKeySource = info->metadataKeySource.value_or(QString());
        track.actualSource = info->actualSource().value_or(QString());
        track.source = info->source.value_or(QString());
    }
    track.songPath = songPath;
    return track;
}

const StreamingPlaybackHooks* LyricPlaybackRequest::playingService(const StreamingPlaybackHookSet& hooks,
                                                                  const std::optional<ThirdPartyMusicInfo>& info,
                                                                  const QString& identitySource,
                                                                  const QString& songPath) {
    return ManagedMusicSourcePolicy::resolve(hooks, identitySource, trackSourcesOf(info, songPath));
}

// The report is asked for the song id first and the path second. None means that no service plays
// or that neither source gave an id; from() then builds a key from the texts.
std::optional<LyricPlaybackRequest::ExternalIdentity> LyricPlaybackRequest::externalIdentity(
    const StreamingPlaybackHookSet& hooks, const std::optional<ThirdPartyMusicInfo>& info,
    const QString& identitySource, const QString& songPath) {
    QString path = songPath;
    // The report's path stands in only when the caller's is blank; the service lookup and the id
    // taken from the path both use the result.
    if (path.trimmed().isEmpty() && info) path = info->songPath.value_or(QString());
    const StreamingPlaybackHooks* service = playingService(hooks, info, identitySource, path);
    if (!service) return std::nullopt;
    const QString external = QStringLiteral("external_") + service->package() + u':';
    // A report the playing service doesn't own is passed over, and the path decides instead.
    // Missing details are filled from the service itself: package "p" and id "42" give the remote
    // id "external_p:42" and the platform "p".
    if (info && service->ownsTrack(*info))
        if (const auto id = lyricNonEmpty(service->lyricSongId(*info)))
            return ExternalIdentity{lyricNonEmpty(service->remoteSourceId(*info)).value_or(external + *id), *id,
                                    lyricNonEmpty(service->sourcePlatform(*info)).value_or(service->package())};
    if (const auto id = lyricNonEmpty(service->lyricSongIdFromPath(path)))
        return ExternalIdentity{external + *id, *id, service->package()};
    return std::nullopt;
}

std::optional<QString> LyricPlaybackRequest::lyricMusicPath(const StreamingPlaybackHookSet& hooks,
                                                            const QString& identitySource, const QString& remoteSourceId,
                                                            const QString& songPath,
                                                            const std::optional<ThirdPartyMusicInfo>& info) {
    // A known remote id is used as the path, unchanged and untrimmed, and no rebinding takes
    // place.
    if (!remoteSourceId.trimmed().isEmpty()) return remoteSourceId;
    QString id;
    // Here the service is looked up by the report alone, not by the identity source. The id stays
    // empty when no service claims the track.
    if (info)
        if (const StreamingPlaybackHooks* service = hooks.forTrack(*info))
            id = service->lyricSongId(*info).value_or(QString());
    return lyricNonEmpty(ManagedMusicSourcePolicy::rebindManagedPathToActiveSource(hooks, identitySource, id, songPath));
}

std::optional<LyricPlaybackRequest> LyricPlaybackRequest::from(const StreamingPlaybackHookSet& hooks,
                                                               const std::optional<MusicModel>& local,
                                                               const std::optional<ThirdPartyMusicInfo>& info,
                                                               const QString& identitySource) {
    const bool realtime = preferRealtime(local, info);
    // Each field falls back by itself, so one request can hold the report's title and the row's
    // album.
    auto pick = [&](std::optional<QString> fromLocal, std::optional<QString> fromInfo) {
        return realtime ? lyricFirstOf(fromInfo, fromLocal) : lyricFirstOf(fromLocal, fromInfo);
    };
    const auto localText = [&](auto get) { return local ? std::optional<QString>(get(*local)) : std::nullopt; };
    const auto infoText = [&](auto get) { return info ? get(*info) : std::nullopt; };

    LyricPlaybackRequest r;
    const auto title = pick(localText([](const MusicModel& m) { return m.displayTitle(); }),
                            infoText([](const ThirdPartyMusicInfo& i) { return i.title; }));
    // A title is the one text a request can't do without; the other fields may stay absent.
    if (!title) return std::nullopt;
    r.title = *title;
    r.artist = pick(localText([](const MusicModel& m) { return m.displayArtist(); }),
                    infoText([](const ThirdPartyMusicInfo& i) { return i.artist; }));
    r.album = pick(local ? local->album : std::nullopt, infoText([](const ThirdPartyMusicInfo& i) { return i.album; }));
    const auto songPath = pick(localText([](const MusicModel& m) { return m.path; }),
                               infoText([](const ThirdPartyMusicInfo& i) { return i.songPath; }));
    const auto localTrack = lyricPositive(local ? local->trackId : std::nullopt);
    const auto infoTrack = lyricPositive(info ? info->trackId : std::nullopt);
    // Both ids were filtered before this choice, so a leading 0 gives way to a positive id from
    // the other side.
    const auto trackId = realtime ? (infoTrack ? infoTrack : localTrack) : (localTrack ? localTrack : infoTrack);
    const auto localMs = local ? local->duration : std::nullopt;
    const auto infoMs = info ? info->durationMs : std::nullopt;
    r.durationSec = ceilSeconds(realtime ? (infoMs ? infoMs : localMs) : (localMs ? localMs : infoMs));

    const QString path = songPath.value_or(QString());
    const auto identity = externalIdentity(hooks, info, identitySource, path);
    r.musicPath = lyricMusicPath(hooks, identitySource, identity ? identity->remoteSourceId : QString(), path, info);
    // A streaming track is keyed by platform and song id alone, so a change in its title or artist
    // text keeps the key. Its track id is left unset.
    if (identity) {
        r.sourcePlatform = identity->sourcePlatform;
        r.songId = identity->songId;
        r.remoteSourceId = identity->remoteSourceId;
        r.requestKey = QStringLiteral("external:") + identity->sourcePlatform + u':' + identity->songId;
    } else {
        r.trackId = trackId;
        // Title "Blue", no artist, path "/Music/A.flac" and track 3 give "blue||/music/a.flac|3".
        // The path is the picked one, not the rebound musicPath. 0 can stand for no track id
        // because real ids are positive.
        r.requestKey = r.title.toLower() + u'|' + r.artist.value_or(QString()).toLower() + u'|' + path.toLower() + u'|' +
                       QString::number(trackId.value_or(0));
    }
    return r;
}

std::optional<LyricPlaybackRequest> LyricPlaybackRequest::fromProvider(const MusicProvider& music) {
    return from(music.playbackHooks(), music.state().track.currentMusic, music.state().app.thirdPartyMusicInfo,
                identitySourceOf(music));
}

// Absent texts become empty strings here, while duration and track id are handed on as they are.
// The request key isn't part of the query.
LyricService::Query LyricPlaybackRequest::query() const {
    LyricService::Query q;
    q.title = title;
    q.album = album.value_or(QString());
    q.artist = artist.value_or(QString());
    q.durationSec = durationSec;
    q.musicPath = musicPath.value_or(QString());
    q.remoteSourceId = remoteSourceId.value_or(QString());
    q.songId = songId.value_or(QString());
    q.sourcePlatform = sourcePlatform.value_or(QString());
    q.trackId = trackId;
    return q;
}
