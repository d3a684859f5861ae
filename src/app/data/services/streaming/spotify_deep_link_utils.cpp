/*
 * Decides whether a link points at a Spotify track and cuts the track id out of it.
 * supportedTrackUrl() is the gate: the other two public methods go through it, and a link it
 * accepts comes back trimmed but otherwise as given, query included. The path helpers serve the
 * https form alone, since the app form is matched by one pattern.
 */
#include "data/services/streaming/spotify_deep_link_utils.h"
#include "platform/url_launcher_plugin.h"
#include <QRegularExpression>
#include <QUrl>

namespace {

// The index of the "track" segment of a web-player path, or -1.
qsizetype spotifyTrackSegment(const QStringList& segments) {
    // The segment after "track" has to match this, so "/track" and "/track/" name no track.
    static const QRegularExpression id(QStringLiteral("^[A-Za-z0-9]+$"));
    qsizetype at = -1;
    for (qsizetype i = 0; i < segments.size(); ++i)
        if (segments.at(i).compare(u"track", Qt::CaseInsensitive) == 0) {
            // The first "track" decides; a later one is not tried.
            at = i;
            break;
        }
    if (at < 0 || at + 1 >= segments.size()) return -1;
    // "track" may lead the path or follow one locale segment: "/track/4uLU" gives 0,
    // "/intl-de/track/4uLU" gives 1, "/album/track/4uLU" gives -1.
    const bool placed = at == 0 || (at == 1 && segments.first().toLower().startsWith(QLatin1String("intl-")));
    return placed && id.match(segments.at(at + 1)).hasMatch() ? at : -1;
}

QStringList spotifyPathSegments(const QUrl& url) {
    QStringList s = url.path().split(u'/');
    // The leading slash makes split() yield an empty first entry, which would shift the positions
    // spotifyTrackSegment() tests.
    if (!s.isEmpty() && s.first().isEmpty()) s.removeFirst();
    return s;
}

}  // namespace

const QString SpotifyDeepLinkUtils::kWebPlayerHost = QStringLiteral("open.spotify.com");

std::optional<QString> SpotifyDeepLinkUtils::supportedTrackUrl(const QString& link) {
    const QString l = link.trimmed();
    if (l.isEmpty()) return std::nullopt;
    // Strict parsing refuses a malformed link, where the tolerant mode would try to repair it.
    const QUrl url(l, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"spotify") {
        // Opened by the player's own Spotify app, never on this machine.
        static const QRegularExpression track(QStringLiteral("^track:[A-Za-z0-9]+$"),
                                              QRegularExpression::CaseInsensitiveOption);
        return track.match(url.path()).hasMatch() ? std::optional<QString>(l) : std::nullopt;
    }
    // A web link must also pass the rule for links opened in other applications.
    if (scheme != u"https" || !UrlLauncherPlugin::isAllowed(url, {QStringLiteral("https")})) return std::nullopt;
    // The whole host has to be equal; a subdomain or a longer name does not pass.
    if (url.host().toLower() != kWebPlayerHost) return std::nullopt;
    return spotifyTrackSegment(spotifyPathSegments(url)) >= 0 ? std::optional<QString>(l) : std::nullopt;
}

std::optional<QString> SpotifyDeepLinkUtils::trackId(const QString& link) {
    const auto supported = supportedTrackUrl(link);
    if (!supported) return std::nullopt;
    const QUrl url(*supported, QUrl::StrictMode);
    // 6 is the length of "track:", so "track:4uLU" leaves "4uLU"; the pattern in
    // supportedTrackUrl() has already matched that prefix, in any case.
    if (url.scheme().toLower() == u"spotify") return url.path().mid(6);
    const QStringList segments = spotifyPathSegments(url);
    // The same text passed the same segment check above, so the index is not -1 here and an entry
    // follows it.
    return segments.at(spotifyTrackSegment(segments) + 1);
}

std::optional<QString> SpotifyDeepLinkUtils::firstSupportedTrackUrl(const QList<std::optional<QString>>& links) {
    // List order is preference order: null and unsupported entries are passed over.
    for (const auto& link : links)
        if (link)
            if (auto supported = supportedTrackUrl(*link)) return supported;
    return std::nullopt;
}
