/*
 * Classifies a record in steps, the first answer deciding: a media URI in the path, then the
 * source platform, and local when neither applies. Services are asked in the order of
 * `hooks.all()`, so the first to claim a record gets it. An unsupported answer from the URI step
 * is final, even if the platform would name a service.
 */
#include "domain/recent/recent_music_source_resolver.h"
#include "data/models/library/music_model.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include <QUrl>

namespace {

std::optional<RecentMusicSourceIdentity> resolveVsnMediaPath(const QString& path, const StreamingPlaybackHookSet& hooks) {
    const QUrl url(path, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().toLower() != u"vsnmedia") return std::nullopt;
    QStringList segments = url.path(QUrl::FullyDecoded).split(u'/');
    if (!segments.isEmpty() && segments.first().isEmpty()) segments.removeFirst();
    if (segments.size() < 3 || segments.at(1).compare(u"song", Qt::CaseInsensitive) != 0)
        return RecentMusicSourceIdentity::unsupported();
    const QString mediaId = segments.mid(2).join(u'/').trimmed();
    if (mediaId.isEmpty()) return RecentMusicSourceIdentity::unsupported();
    const QString host = url.host().toLower();
    const QString segment = segments.first().toLower();
    for (const StreamingPlaybackHooks* h : hooks.all())
        if (h->isRecentPlayMedia(host, segment)) return RecentMusicSourceIdentity::streaming(h->package(), mediaId);
    // A media URI no service claims keeps its id, but nothing plays it.
    return RecentMusicSourceIdentity{RecentMusicOrigin::unsupported, mediaId, {}};
}

}  // namespace

RecentMusicSourceIdentity RecentMusicSourceResolver::resolve(const MusicModel& record, const StreamingPlaybackHookSet& hooks) {
    const QString path = record.path.trimmed();
    if (const auto media = resolveVsnMediaPath(path, hooks)) return *media;
    // Only a URI that strict parsing rejected gets here with this prefix; it must not pass as a
    // platform or local record.
    if (path.toLower().startsWith(QLatin1String("vsnmedia://"))) return RecentMusicSourceIdentity::unsupported();
    const QString platform = record.sourcePlatform.trimmed().toLower();
    if (!platform.isEmpty())
        for (const StreamingPlaybackHooks* h : hooks.all())
            if (h->isRecentPlaySource(platform))
                return RecentMusicSourceIdentity::streaming(h->package(), record.sourceId.trimmed());
    return RecentMusicSourceIdentity::local();
}
