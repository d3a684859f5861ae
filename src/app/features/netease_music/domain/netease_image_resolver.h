#pragma once
#include "app_export.h"
#include "features/netease_music/domain/netease_artwork_rules.h"
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// NetEase's image addresses as its records hold them: cleaned, asked of the
// CDN at 640 × 640, tried over https first and, on the CDN only, over http
// after; and the pixel size a cover box decodes at. Pure.
struct APP_EXPORT NetEaseImageResolver {
    using Settings = NeteaseArtworkRules::Settings;

    // Trimmed, cut at the first "|" or "%7C" past the start, "//" made https.
    static QString normalizeRawUrl(const QString& text);
    static bool looksLikeNetworkUrl(const QString& text);
    static bool isCdnHost(const QString& host, const Settings& settings);
    // On the CDN: the query keeps its parts, with "imageView" and "thumbnail=640y640".
    static QString displayUrl(const QUrl& address, const Settings& settings);
    // The addresses to try in order; none for an address without a host.
    static QStringList networkCandidates(const QString& text, const Settings& settings);
    // The key something derived from the image is kept under; an asset path is its own.
    static std::optional<QString> cacheKey(const QString& text, const Settings& settings);
    // The decoded pixel size of a box (absent or unusable sides: the other one, else 160),
    // each side clamped to 48..240 logical, the pixels to 96..640.
    static QSize decodeSize(std::optional<qreal> width, std::optional<qreal> height, qreal devicePixelRatio);
};
