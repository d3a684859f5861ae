/*
 * Answers what QML needs to draw a cover: how large to decode it and which image source to use.
 * Network addresses go through the artwork rule and the image provider, resource paths are used
 * directly, and anything else gives an empty string.
 */
#include "features/netease_music/presentation/netease_sheet_screens.h"
#include "presentation/widgets/streaming/streaming_row_marks.h"
#include "features/netease_music/domain/netease_image_resolver.h"
#include "features/netease_music/application/netease_music_artwork.h"
#include "core/log/log_categories.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "presentation/widgets/artwork_image_provider.h"
#include <QJSEngine>
#include <cmath>

NetEaseSheetScreens::NetEaseSheetScreens(NetEaseSongSheet& sheet, NetEaseQualitySheetDevice& quality, QObject* parent)
    : QObject(parent), m_sheet(sheet), m_quality(quality) {}

void NetEaseSheetScreens::usePlayback(RegistryRowMarks* marks) { m_marks = marks; }

QSize NetEaseSheetScreens::decodeSize(qreal width, qreal height, qreal devicePixelRatio) const {
    // An infinite or negative side is dropped along with NaN and 0, so a box of 48 by 0 reaches
    // the resolver as 48 and nullopt.
    const auto side = [](qreal v) -> std::optional<qreal> {
        if (!std::isfinite(v) || v <= 0) return std::nullopt;
        return v;
    };
    return NetEaseImageResolver::decodeSize(side(width), side(height), devicePixelRatio);
}

bool NetEaseSheetScreens::showsCover(const QString& address) const {
    return m_artwork && m_artwork->showsCover(address);
}

QString NetEaseSheetScreens::imageSource(const QString& address) const {
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty()) return {};
    // A network address that showsCover refuses ends here with an empty string and never reaches
    // the resource checks below.
    if (NetEaseImageResolver::looksLikeNetworkUrl(trimmed))
        return showsCover(trimmed) ? ArtworkImageProvider::imageSource(NetEaseImageResolver::normalizeRawUrl(trimmed))
                                   : QString();
    if (trimmed.startsWith(u"assets/")) return u"qrc:/Vessany/"_qs + trimmed;
    if (trimmed.startsWith(u"qrc:/")) return trimmed;
    return {};
}
#include "moc_netease_sheet_screens.cpp"
