/*
 * Fills in missing artist pictures. enrich() gathers artists without artwork, once per identity
 * key, and runs lookUp() on them in small groups. lookUp() asks the process-wide cache first, then
 * fetchBySearch(), which tries storefronts in turn: findArtist() accepts a single exact name
 * match, whose own artwork wins over the og:image of its page. Failures come back as empty values,
 * so an artist without a result keeps its place and stays as it was.
 */
#include "features/apple_music/data/apple_music_artist_artwork.h"
#include "features/apple_music/data/apple_music_api_client.h"
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <deque>
#include <vector>

namespace {
// One map for the whole process, every service instance shares it.
struct AmArtistArtworkCache {
    QHash<QString, QString> urls;
    // Holds the same keys as urls; both must change together, or eviction removes the wrong entry
    // or none.
    std::deque<QString> order;  // first inserted first
};
AmArtistArtworkCache& amArtworkCache() {
    static AmArtistArtworkCache cache;
    return cache;
}

// At the limit of 200, a new key first drops the one at the front of the order. A known key only
// gets its new URL and keeps its place.
void amRemember(const QString& key, const QString& url) {
    AmArtistArtworkCache& cache = amArtworkCache();
    if (!cache.urls.contains(key)) {
        if (cache.urls.size() >= AppleMusicArtistArtwork::kCacheLimit && !cache.order.empty()) {
            cache.urls.remove(cache.order.front());
            cache.order.pop_front();
        }
        cache.order.push_back(key);
    }
    cache.urls.insert(key, url);
}
}  // namespace

int AppleMusicArtistArtwork::cachedCount() { return int(amArtworkCache().urls.size()); }
void AppleMusicArtistArtwork::clearCacheForTests() {
    amArtworkCache().urls.clear();
    amArtworkCache().order.clear();
}

// The prefixes keep an id apart from an equal name. An id " 42 " gives "id:42"; without an id,
// "ABBA" gives "name:abba".
QString AppleMusicArtistArtwork::identityKey(const AppleMusicItem& artist) {
    const QString id = artist.id.trimmed();
    if (!id.isEmpty()) return QStringLiteral("id:") + id;
    return QStringLiteral("name:") + artist.title.trimmed().toLower();
}

// Fills the size and format placeholders: "{w}x{h}.{f}" becomes "360x360.jpg". Blank input gives
// an empty text, which callers take as no picture.
QString AppleMusicArtistArtwork::normalizeArtworkUrl(const QString& value) {
    QString url = value.trimmed();
    if (url.startsWith(u"//")) url.prepend(QStringLiteral("https:"));
    url.replace(u"{w}"_qs, u"360"_qs).replace(u"{h}"_qs, u"360"_qs).replace(u"{f}"_qs, u"jpg"_qs);
    return url;
}

QString AppleMusicArtistArtwork::decodeHtmlAttribute(QString value) {
    value.replace(u"&amp;"_qs, u"&"_qs)
        .replace(u"&quot;"_qs, u"\""_qs)
        .replace(u"&#39;"_qs, u"'"_qs)
        .replace(u"&apos;"_qs, u"'"_qs)
        .replace(u"&lt;"_qs, u"<"_qs)
        .replace(u"&gt;"_qs, u">"_qs)
        .replace(u"\\u0026"_qs, u"&"_qs);
    return value;
}

QString AppleMusicArtistArtwork::extractOpenGraphImage(const QString& html) {
    static const QRegularExpression propertyFirst(
        QStringLiteral(R"(<meta\s+[^>]*?(?:property|name)\s*=\s*["']og:image["'][^>]*?content\s*=\s*["']([^"']+)["'])"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression contentFirst(
        QStringLiteral(R"(<meta\s+[^>]*?content\s*=\s*["']([^"']+)["'][^>]*?(?:property|name)\s*=\s*["']og:image["'])"),
        QRegularExpression::CaseInsensitiveOption);
    // The attributes may stand in either order, hence two patterns; [^>]*? keeps a match inside
    // one tag. A blank content trims to nothing and moves on to the next pattern.
    for (const QRegularExpression* pattern : {&propertyFirst, &contentFirst}) {
        const QRegularExpressionMatch m = pattern->match(html);
        if (!m.hasMatch()) continue;
        const QString url = normalizeArtworkUrl(decodeHtmlAttribute(m.captured(1)));
        if (!url.isEmpty()) return url;
    }
    return {};
}

QCoro::Task<QList<AppleMusicItem>> AppleMusicArtistArtwork::enrich(QList<AppleMusicItem> artists) {
    QList<AppleMusicItem> pending;
    QSet<QString> seen;
    for (const AppleMusicItem& a : artists) {
        // The search goes by name, so an artist without a title cannot be looked up.
        if (!a.artworkUrl.trimmed().isEmpty() || a.title.trimmed().isEmpty()) continue;
        const QString key = identityKey(a);
        if (seen.contains(key)) continue;
        seen.insert(key);
        pending.append(a);
    }
    if (pending.isEmpty()) co_return artists;
    QHash<QString, QString> found;
    for (qsizetype start = 0; start < pending.size(); start += kGroup) {
        // Coroutine tasks start at once: a group is in flight together, then awaited in order.
        std::vector<QCoro::Task<QString>> group;
        for (qsizetype i = start; i < qMin(start + kGroup, pending.size()); ++i) group.push_back(lookUp(pending.at(i)));
        for (qsizetype i = 0; i < qsizetype(group.size()); ++i) {
            const QString url = co_await group[size_t(i)];
            if (!url.isEmpty()) found.insert(identityKey(pending.at(start + i)), url);
        }
    }
    // Goes over the full list by key, so duplicates skipped above get the picture of the one
    // looked up.
    for (AppleMusicItem& a : artists) {
        if (!a.artworkUrl.trimmed().isEmpty()) continue;
        const QString url = found.value(identityKey(a));
        if (!url.isEmpty()) a.artworkUrl = url;
    }
    co_return artists;
}

QCoro::Task<QString> AppleMusicArtistArtwork::lookUp(AppleMusicItem artist) {
    const QString key = QStringLiteral("cn|") + identityKey(artist);
    const QString cached = amArtworkCache().urls.value(key);
    if (!cached.isEmpty()) co_return cached;
    const QString url = co_await fetchBySearch(artist.title);
    // Only a found URL is kept; an artist without one is searched again on the next call.
    if (!url.isEmpty()) amRemember(key, url);
    co_return url;
}

QCoro::Task<QString> AppleMusicArtistArtwork::fetchBySearch(QString name) {
    for (const QString storefront : {u"cn"_qs, u"us"_qs, u"hk"_qs, u"jp"_qs}) {
        // A failed search, an unclear match or a match without a picture leads to the next
        // storefront; the first picture ends the loop.
        const std::optional<AppleMusicItem> artist = co_await findArtist(name, storefront);
        if (!artist) continue;
        const QString own = normalizeArtworkUrl(artist->artworkUrl);
        if (!own.isEmpty()) co_return own;
        const QString fromPage = co_await fetchFromPage(artist->url);
        if (!fromPage.isEmpty()) co_return fromPage;
    }
    co_return QString();
}

QCoro::Task<std::optional<AppleMusicItem>> AppleMusicArtistArtwork::findArtist(QString name, QString storefront) {
    StrictUrlQuery q;
    q.add(QStringLiteral("term"), name);
    q.add(QStringLiteral("types"), QStringLiteral("artists"));
    q.add(QStringLiteral("limit"), QStringLiteral("5"));
    const auto reply = co_await m_client.get({u"v1"_qs, u"catalog"_qs, storefront, u"search"_qs}, q);
    if (!reply) co_return std::nullopt;
    const QString wanted = name.trimmed().toLower();
    std::optional<AppleMusicItem> match;
    // A missing or wrongly typed level becomes an empty object, so the chain ends in an undefined
    // value instead of failing.
    const QJsonValue data =
        reply->value(u"results").toObject().value(u"artists").toObject().value(u"data");
    for (const AppleMusicItem& a : AppleMusicItem::fromApiList(data)) {
        // Only equal names count: for "abba", "ABBA" matches and "ABBA Tribute" does not.
        if (a.title.trimmed().toLower() != wanted) continue;
        if (match) co_return std::nullopt;  // two equal names: neither is surely the one
        match = a;
    }
    co_return match;
}

QCoro::Task<QString> AppleMusicArtistArtwork::fetchFromPage(QString link) {
    link = link.trimmed();
    if (link.isEmpty()) co_return QString();
    const auto page = co_await m_client.getPage(QUrl(link));
    if (!page) co_return QString();
    co_return extractOpenGraphImage(*page);
}
