#include "domain/recent/recent_music_source_resolver.h"
#include "data/models/library/music_model.h"
#include <QUrl>

namespace {

std::optional<RecentMusicSourceIdentity> resolveVsnMediaPath(const QString& path) {
    const QUrl url(path, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().toLower() != u"vsnmedia") return std::nullopt;
    QStringList segments = url.path(QUrl::FullyDecoded).split(u'/');
    if (!segments.isEmpty() && segments.first().isEmpty()) segments.removeFirst();
    if (segments.size() < 3 || segments.at(1).compare(u"song", Qt::CaseInsensitive) != 0)
        return RecentMusicSourceIdentity::unsupported();
    const QString mediaId = segments.mid(2).join(u'/').trimmed();
    if (mediaId.isEmpty()) return RecentMusicSourceIdentity::unsupported();
    const QString host = url.host().toLower();
    const QString service = segments.first().toLower();
    RecentMusicOrigin origin = RecentMusicOrigin::unsupported;
    if (host == u"com.vessany.vsnapplemusic" && service == u"apple_music") origin = RecentMusicOrigin::appleMusic;
    else if (host == u"com.vessany.vsncloudmusic" && service == u"netease") origin = RecentMusicOrigin::netease;
    else if (host == u"com.vessany.kugouhifi"
             && (service == u"kugou" || service == u"kugou_hifi" || service == u"kugouhifi"))
        origin = RecentMusicOrigin::kugou;
    return RecentMusicSourceIdentity{origin, mediaId};
}

std::optional<RecentMusicOrigin> originFromSourceValue(const QString& value) {
    const QString v = value.trimmed().toLower();
    if (v == u"com.vessany.vsnapplemusic" || v == u"apple_music") return RecentMusicOrigin::appleMusic;
    if (v == u"com.vessany.vsncloudmusic" || v == u"netease") return RecentMusicOrigin::netease;
    if (v == u"com.vessany.kugouhifi" || v == u"kugou" || v == u"kugou_hifi" || v == u"kugouhifi")
        return RecentMusicOrigin::kugou;
    return std::nullopt;
}

}  // namespace

RecentMusicSourceIdentity RecentMusicSourceResolver::resolve(const MusicModel& record) {
    const QString path = record.path.trimmed();
    if (const auto media = resolveVsnMediaPath(path)) return *media;
    if (path.toLower().startsWith(QLatin1String("vsnmedia://"))) return RecentMusicSourceIdentity::unsupported();
    const auto origin = originFromSourceValue(record.sourcePlatform);
    if (!origin) return RecentMusicSourceIdentity::local();
    return {*origin, record.sourceId.trimmed()};
}
