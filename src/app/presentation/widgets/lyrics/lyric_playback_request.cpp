#include "presentation/widgets/lyrics/lyric_playback_request.h"
#include "domain/playback/managed_music_source_policy.h"
#include "providers/music_provider.h"

namespace {

std::optional<QString> lyricNonEmpty(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QString t = text->trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

std::optional<QString> lyricFirstOf(const std::optional<QString>& a, const std::optional<QString>& b) {
    if (auto t = lyricNonEmpty(a)) return t;
    return lyricNonEmpty(b);
}

std::optional<int> lyricPositive(std::optional<qint64> v) {
    return v && *v > 0 ? std::optional<int>(int(*v)) : std::nullopt;
}

bool lyricIsLocalValue(const std::optional<QString>& v, bool allowPlayerPackage) {
    if (!v) return false;
    const QString t = v->trimmed().toLower();
    return t == u"local" || (allowPlayerPackage && t == u"com.vessany.vsnplayer");
}

}  // namespace

bool LyricPlaybackRequest::preferRealtime(const std::optional<MusicModel>& local,
                                          const std::optional<ThirdPartyMusicInfo>& info) {
    if (!info) return false;
    if (!local) return true;
    return lyricIsLocalValue(info->source, false) || lyricIsLocalValue(info->metadataKeySource, true);
}

std::optional<int> LyricPlaybackRequest::ceilSeconds(std::optional<qint64> ms) {
    if (!ms || *ms < 1) return std::nullopt;
    return int((*ms + 999) / 1000);
}

QString LyricPlaybackRequest::identitySourceOf(const MusicProvider& music) {
    if (auto p = lyricNonEmpty(music.state().app.activePlaybackPackageName)) return *p;
    return music.reads().controlMetadataKeySource().trimmed();
}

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

std::optional<LyricPlaybackRequest::ExternalIdentity> LyricPlaybackRequest::externalIdentity(
    const std::optional<ThirdPartyMusicInfo>& info, const QString& identitySource, const QString& songPath) {
    QString path = songPath;
    if (path.trimmed().isEmpty() && info) path = info->songPath.value_or(QString());
    const std::optional<ManagedMusicSource> source =
        ManagedMusicSourcePolicy::resolve(identitySource, trackSourcesOf(info, path));
    if (info) {
        struct Service {
            bool is;
            ManagedMusicSource source;
            ThirdPartyMusicInfo::Text id, remote, platform;
            const char* prefix;
            const char* package;
        };
        const Service services[] = {
            {info->isKugouHifi(), ManagedMusicSource::kugouHifi, info->kugouHifiSongId(), info->kugouHifiRemoteSourceId(),
             info->kugouHifiSourcePlatform(), "external_com.vessany.kugouhifi:", "com.vessany.kugouhifi"},
            {info->isCloudMusic(), ManagedMusicSource::vsnCloudMusic, info->cloudMusicSongId(),
             info->cloudMusicRemoteSourceId(), info->cloudMusicSourcePlatform(), "external_com.vessany.vsncloudmusic:",
             "com.vessany.vsncloudmusic"},
            {info->isAppleMusic(), ManagedMusicSource::vsnAppleMusic, info->appleMusicSongId(),
             info->appleMusicRemoteSourceId(), info->appleMusicSourcePlatform(), "external_com.vessany.vsnapplemusic:",
             "com.vessany.vsnapplemusic"},
        };
        for (const Service& s : services) {
            const std::optional<QString> id = s.is ? lyricNonEmpty(s.id) : std::nullopt;
            if (source != s.source || !id) continue;
            return ExternalIdentity{lyricNonEmpty(s.remote).value_or(QLatin1String(s.prefix) + *id), *id,
                                    lyricNonEmpty(s.platform).value_or(QLatin1String(s.package))};
        }
    }
    if (source == ManagedMusicSource::vsnCloudMusic) {
        const auto id = lyricNonEmpty(ThirdPartyMusicInfo::extractCloudMusicSongId(path));
        const auto remote = lyricNonEmpty(ThirdPartyMusicInfo::buildCloudMusicRemoteSourceId(id));
        if (id && remote) return ExternalIdentity{*remote, *id, QStringLiteral("com.vessany.vsncloudmusic")};
    }
    return std::nullopt;
}

std::optional<QString> LyricPlaybackRequest::lyricMusicPath(const QString& identitySource, const QString& remoteSourceId,
                                                            const QString& songPath,
                                                            const std::optional<ThirdPartyMusicInfo>& info) {
    if (!remoteSourceId.trimmed().isEmpty()) return remoteSourceId;
    QString id;
    if (info) {
        const auto songId = info->isKugouHifi()    ? info->kugouHifiSongId()
                            : info->isCloudMusic() ? info->cloudMusicSongId()
                            : info->isAppleMusic() ? info->appleMusicSongId()
                                                   : std::nullopt;
        id = songId.value_or(QString());
    }
    return lyricNonEmpty(ManagedMusicSourcePolicy::rebindManagedPathToActiveSource(identitySource, id, songPath));
}

std::optional<LyricPlaybackRequest> LyricPlaybackRequest::from(const std::optional<MusicModel>& local,
                                                               const std::optional<ThirdPartyMusicInfo>& info,
                                                               const QString& identitySource) {
    const bool realtime = preferRealtime(local, info);
    auto pick = [&](std::optional<QString> fromLocal, std::optional<QString> fromInfo) {
        return realtime ? lyricFirstOf(fromInfo, fromLocal) : lyricFirstOf(fromLocal, fromInfo);
    };
    const auto localText = [&](auto get) { return local ? std::optional<QString>(get(*local)) : std::nullopt; };
    const auto infoText = [&](auto get) { return info ? get(*info) : std::nullopt; };

    LyricPlaybackRequest r;
    const auto title = pick(localText([](const MusicModel& m) { return m.displayTitle(); }),
                            infoText([](const ThirdPartyMusicInfo& i) { return i.title; }));
    if (!title) return std::nullopt;
    r.title = *title;
    r.artist = pick(localText([](const MusicModel& m) { return m.displayArtist(); }),
                    infoText([](const ThirdPartyMusicInfo& i) { return i.artist; }));
    r.album = pick(local ? local->album : std::nullopt, infoText([](const ThirdPartyMusicInfo& i) { return i.album; }));
    const auto songPath = pick(localText([](const MusicModel& m) { return m.path; }),
                               infoText([](const ThirdPartyMusicInfo& i) { return i.songPath; }));
    const auto localTrack = lyricPositive(local ? local->trackId : std::nullopt);
    const auto infoTrack = lyricPositive(info ? info->trackId : std::nullopt);
    const auto trackId = realtime ? (infoTrack ? infoTrack : localTrack) : (localTrack ? localTrack : infoTrack);
    const auto localMs = local ? local->duration : std::nullopt;
    const auto infoMs = info ? info->durationMs : std::nullopt;
    r.durationSec = ceilSeconds(realtime ? (infoMs ? infoMs : localMs) : (localMs ? localMs : infoMs));

    const QString path = songPath.value_or(QString());
    const auto identity = externalIdentity(info, identitySource, path);
    r.musicPath = lyricMusicPath(identitySource, identity ? identity->remoteSourceId : QString(), path, info);
    if (identity) {
        r.sourcePlatform = identity->sourcePlatform;
        r.songId = identity->songId;
        r.remoteSourceId = identity->remoteSourceId;
        r.requestKey = QStringLiteral("external:") + identity->sourcePlatform + u':' + identity->songId;
    } else {
        r.trackId = trackId;
        r.requestKey = r.title.toLower() + u'|' + r.artist.value_or(QString()).toLower() + u'|' + path.toLower() + u'|' +
                       QString::number(trackId.value_or(0));
    }
    return r;
}

std::optional<LyricPlaybackRequest> LyricPlaybackRequest::fromProvider(const MusicProvider& music) {
    return from(music.state().track.currentMusic, music.state().app.thirdPartyMusicInfo, identitySourceOf(music));
}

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
