#include "domain/recent/recent_source_badge.h"

QString RecentSourceBadge::assetFor(const QString& sourceKind) {
    // The bundled files are named by service, not by the kind a source is registered under.
    static const struct {
        const char16_t* kind;
        const char16_t* file;
    } badges[] = {{u"local", u"local"}, {u"netease", u"netease"}, {u"appleMusic", u"apple_music"}, {u"kugou", u"kugou"}};
    for (const auto& badge : badges)
        if (sourceKind == badge.kind)
            return u"assets/images/recent_badge_"_qs + QString::fromUtf16(badge.file) + u".png"_qs;
    return {};
}
