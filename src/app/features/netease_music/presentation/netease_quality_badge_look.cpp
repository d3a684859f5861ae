/*
 * Turns a badge's type name and a locale into the icon, words and highlight that the view draws.
 * The type is kept as a plain string, and each getter resolves it again through fromName(), so a
 * name that matches no kind gives an empty icon, an empty label and no highlight. The static
 * helpers take a resolved kind and borrow icons and the Simplified Chinese test from the quality
 * sheet's controller.
 */
#include "features/netease_music/presentation/netease_quality_badge_look.h"
#include "app_localizations.h"
#include "features/netease_music/presentation/netease_quality_sheet_controller.h"

void NetEaseQualityBadgeLook::setType(const QString& type) {
    if (type == m_type) return;
    m_type = type;
    emit changed();
}

void NetEaseQualityBadgeLook::setLocaleName(const QString& localeName) {
    if (localeName == m_localeName) return;
    m_localeName = localeName;
    emit changed();
}

std::optional<NetEasePlaybackQualityBadgeType> NetEaseQualityBadgeLook::fromName(const QString& name) {
    // The scan relies on the enum running without gaps from 0 to `standard` as its last value; a
    // kind added after it would not be found.
    for (int i = 0; i <= int(Type::standard); ++i)
        if (NeteaseQualityBadgePolicy::name(Type(i)) == name) return Type(i);
    return std::nullopt;
}

QString NetEaseQualityBadgeLook::iconOf(Type type) {
    // Each kind wears the icon of the sheet's quality it stands for.
    using P = NetEasePlaybackQualityPreference;
    // Indexed by the enum's value, so the entries must keep the enum's order, with one for each
    // kind.
    static const P kinds[] = {P::sky, P::dolby, P::jymaster, P::jyeffect, P::lossless, P::exhigh, P::standard};
    return NetEaseQualitySheetController::iconAsset(kinds[int(type)]);
}

QString NetEaseQualityBadgeLook::labelOf(Type type, const QString& localeName) {
    if (type == Type::dolby) return {};
    if (NetEaseQualitySheetController::isSimplifiedChinese(localeName)) return NeteaseQualityBadgePolicy::label(type);
    const int cut = localeName.indexOf(u'_');
    // "en_US" is looked up as "en" and "US"; a name without an underscore is passed whole.
    const S s = cut < 0 ? lookupS(localeName) : lookupS(localeName.left(cut), localeName.mid(cut + 1));
    switch (type) {
    case Type::surround: return s.neteaseQualityBadgeSurround();
    case Type::master: return s.neteaseQualityMaster();
    case Type::highDefinition: return s.neteaseQualityBadgeHighDefinition();
    case Type::lossless: return s.uiLossless();
    case Type::exhigh: return s.neteaseQualityBadgeExhigh();
    case Type::standard: return s.neteasePlaybackQualityStandard();
    // Already answered at the top; listed here so that the switch names the kind.
    case Type::dolby: break;
    }
    return {};
}

bool NetEaseQualityBadgeLook::isHighlight(Type type) {
    return type == Type::surround || type == Type::dolby || type == Type::master;
}

QString NetEaseQualityBadgeLook::icon() const { return kind() ? iconOf(*kind()) : QString(); }
QString NetEaseQualityBadgeLook::label() const { return kind() ? labelOf(*kind(), m_localeName) : QString(); }
bool NetEaseQualityBadgeLook::highlight() const { return kind() && isHighlight(*kind()); }
#include "moc_netease_quality_badge_look.cpp"
