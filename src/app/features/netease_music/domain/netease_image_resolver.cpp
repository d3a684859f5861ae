/*
 * Turns an image address from a record into an ordered list of addresses to try, and into a cache
 * key. The text is cleaned, parsed, given the CDN's size query if its host is on the image domain,
 * and then paired with its other scheme. The key is the head of that same list, so changing how
 * candidates are built or ordered changes the keys too. The decode size is worked out apart from
 * this.
 */
#include "features/netease_music/domain/netease_image_resolver.h"
#include <QtMath>
#include <cmath>

QString NetEaseImageResolver::normalizeRawUrl(const QString& text) {
    QString out = text.trimmed();
    if (out.isEmpty()) return out;
    const qsizetype escaped = out.indexOf(u"%7C");
    const qsizetype bar = out.indexOf(u'|');
    qsizetype cut = -1;
    // The earlier of the two marks wins; when one is missing its index is -1 and must stay out of
    // the minimum.
    if (escaped >= 0 && bar >= 0) cut = qMin(escaped, bar);
    else cut = escaped >= 0 ? escaped : bar;
    // A mark at index 0 is left in, since cutting there would leave nothing: "a.jpg|b" gives
    // "a.jpg", but "|b" stays "|b".
    if (cut > 0) out.truncate(cut);
    if (out.startsWith(u"//")) out.prepend(u"https:");
    return out;
}

bool NetEaseImageResolver::looksLikeNetworkUrl(const QString& text) {
    return text.startsWith(u"http://") || text.startsWith(u"https://") || text.startsWith(u"//");
}

bool NetEaseImageResolver::isCdnHost(const QString& host, const Settings& settings) {
    const QString h = host.toLower();
    const QString domain = settings.imageDomain.trimmed().toLower();
    return !domain.isEmpty() && !h.isEmpty() && (h == domain || h.endsWith(u'.' + domain));
}

QString NetEaseImageResolver::displayUrl(const QUrl& address, const Settings& settings) {
    if (!isCdnHost(address.host(), settings)) return address.toString(QUrl::FullyEncoded);
    QStringList parts;
    bool hasImageView = false, hasThumbnail = false;
    for (const QString& part : address.query(QUrl::FullyEncoded).split(u'&', Qt::SkipEmptyParts)) {
        // The key is decoded and lower-cased for the comparison only; other parts go back as
        // written. "param=1&Thumbnail=200y200" becomes "param=1&thumbnail=640y640&imageView".
        const QString key = QUrl::fromPercentEncoding(part.section(u'=', 0, 0).toUtf8()).toLower();
        if (key == u"imageview") {
            hasImageView = true;
            parts << part;
        } else if (key == u"thumbnail") {
            hasThumbnail = true;
            parts << QStringLiteral("thumbnail=640y640");
        } else {
            parts << part;
        }
    }
    if (!hasImageView) parts << QStringLiteral("imageView");
    if (!hasThumbnail) parts << QStringLiteral("thumbnail=640y640");
    QUrl out(address);
    out.setQuery(parts.join(u'&'), QUrl::StrictMode);
    return out.toString(QUrl::FullyEncoded);
}

QStringList NetEaseImageResolver::networkCandidates(const QString& text, const Settings& settings) {
    const QUrl parsed(normalizeRawUrl(text), QUrl::TolerantMode);
    if (!parsed.isValid() || parsed.host().isEmpty()) return {};
    const QString scheme = parsed.scheme().toLower();
    if (scheme != u"http" && scheme != u"https") return {};
    const QString display = displayUrl(parsed, settings);
    const bool cdn = isCdnHost(parsed.host(), settings);
    QStringList raw;
    if (cdn && scheme == u"http") {
        raw << u"https://"_qs + display.mid(7) << display;
    } else if (display.startsWith(u"https://")) {
        raw << display;
        // Only the CDN is asked again over plain http.
        if (cdn) raw << u"http://"_qs + display.mid(8);
    } else {
        raw << display;
    }
    QStringList out;
    for (const QString& c : raw) {
        const QString t = c.trimmed();
        if (!t.isEmpty() && !out.contains(t)) out << t;
    }
    return out;
}

std::optional<QString> NetEaseImageResolver::cacheKey(const QString& text, const Settings& settings) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    if (!looksLikeNetworkUrl(t)) return t;
    const QStringList candidates = networkCandidates(t, settings);
    if (candidates.isEmpty()) return std::nullopt;
    // On the CDN the http and https spellings of one image share this key, because https leads the
    // list for both.
    return candidates.first();
}

namespace {
std::optional<qreal> neteaseUsableSide(std::optional<qreal> side) {
    if (!side || !std::isfinite(*side) || !(*side > 0)) return std::nullopt;
    return qBound<qreal>(48, *side, 240);
}
int neteaseDecodePixels(qreal logical, qreal ratio) {
    if (!std::isfinite(logical) || !(logical > 0)) logical = 160;
    return qBound(96, int(std::round(logical * ratio)), 640);  // std::round: half away from zero
}
}  // namespace

QSize NetEaseImageResolver::decodeSize(std::optional<qreal> width, std::optional<qreal> height, qreal devicePixelRatio) {
    const qreal ratio = std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 2;
    const auto w = neteaseUsableSide(width);
    const auto h = neteaseUsableSide(height);
    // A box 100 wide with no height, at ratio 2, takes 100 for both sides and decodes at 200 ×
    // 200. A side of 300 is held to 240 first; at ratio 3 that makes 720, cut to 640.
    const qreal hint = w ? *w : h ? *h : 160;
    return {neteaseDecodePixels(w.value_or(hint), ratio), neteaseDecodePixels(h.value_or(hint), ratio)};
}
