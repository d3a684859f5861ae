/*
 * Derives a badge's look from a type name and a locale name. Both setters emit the one signal that
 * all the properties share, and the getters work out their answer afresh on each read, so nothing
 * derived is stored. An unrecognised type gives an invalid badge with width 0 and an empty label.
 */
#include "features/kugou_music/presentation/kugou_quality_badge_look.h"
#include "features/kugou_music/domain/kugou_quality_badge_policy.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include <QLocale>

void KugouQualityBadgeLook::setType(const QString& type) {
    if (m_type == type) return;
    m_type = type;
    emit changed();
}

void KugouQualityBadgeLook::setLocaleName(const QString& localeName) {
    if (m_localeName == localeName) return;
    m_localeName = localeName;
    emit changed();
}

bool KugouQualityBadgeLook::valid() const { return KugouQualityBadgePolicy::fromName(m_type).has_value(); }

bool KugouQualityBadgeLook::isChineseUi(const QString& localeName) {
    // QLocale maps the deprecated codes ("zh_CN" spellings, "chi") to the current one.
    const QString name = localeName.trimmed();
    if (name.isEmpty()) return false;
    return QLocale(name).language() == QLocale::Chinese;
}

bool KugouQualityBadgeLook::picture() const { return valid() && isChineseUi(m_localeName); }

// The aspect is multiplied by the height of 20, so an aspect of 2.5 gives a width of 50. The
// locale plays no part here; picture() decides that.
double KugouQualityBadgeLook::pictureWidth() const {
    const auto t = KugouQualityBadgePolicy::fromName(m_type);
    return t ? KugouQualityBadgePolicy::pictureAspect(*t) * kHeight : 0;
}

QString KugouQualityBadgeLook::label() const {
    const auto t = KugouQualityBadgePolicy::fromName(m_type);
    if (!t) return {};
    return localizeHardcodedUiText(UiTextContext::forLocale(QLocale(m_localeName)), KugouQualityBadgePolicy::label(*t));
}
#include "moc_kugou_quality_badge_look.cpp"
