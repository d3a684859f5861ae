/*
 * Picks the language of the app out of a fixed list of options and keeps the stored choice, the
 * layout direction and QML in step with it. Locales from the desktop, the store or the user pass
 * through resolveSupportedLocale() before they reach m_locale, so it holds one of the options. A
 * change is written to the store first, then put in m_locale, then applied to the layout
 * direction, and localeChanged() comes last so that listeners find everything already updated.
 */
#include "providers/locale_provider.h"
#include "my_app.h"
#include "generated/l10n/message_catalogue.h"
#include "platform/preferences_plugin.h"
#include <QDebug>
#include <QGuiApplication>
#include <QJSEngine>
#include <QLocale>
#include <QPointer>
#include <QVariantMap>
#include "core/log/log_categories.h"

LocaleProvider::LocaleProvider(PreferencesPlugin* preferences, const Locale& desktopLocale,
                               PreferenceWriteFeedback::Tell tell, QObject* parent)
    : QObject(parent),
      m_preferences(preferences),
      m_tell(std::move(tell)),
      m_desktopLocale(desktopLocale),
      m_locale(resolveSupportedLocale(desktopLocale)) {
    // Sets the direction for the desktop's language at once, before loadLocale() has read a stored
    // choice.
    applyLayoutDirection();
}

LocaleProvider::Locale LocaleProvider::desktopLocale() {
    const QLocale system = QLocale::system();
    // A system locale without a territory gives an empty region, not a code for "any".
    const QString region =
        system.territory() == QLocale::AnyTerritory ? QString() : QLocale::territoryToCode(system.territory());
    return {QLocale::languageToCode(system.language()), region};
}

const QList<AppLanguageOption>& LocaleProvider::languageOptions() {
    static const QList<AppLanguageOption> options{
        {"zh", {}, QStringLiteral("简体中文")},
        {"zh", "TW", QStringLiteral("繁體中文（台灣）")},
        {"zh", "HK", QStringLiteral("繁體中文（香港）")},
        {"en", {}, QStringLiteral("English")},
        {"ja", {}, QStringLiteral("日本語")},
        {"ko", {}, QStringLiteral("한국어")},
        {"de", {}, QStringLiteral("Deutsch")},
        {"fr", {}, QStringLiteral("Français")},
        {"es", {}, QStringLiteral("Español")},
        {"pl", {}, QStringLiteral("Polski")},
        {"ru", {}, QStringLiteral("Русский")},
        {"ar", {}, QStringLiteral("العربية")},
        {"pt", "BR", QStringLiteral("Português (Brasil)")},
    };
    return options;
}

QString LocaleProvider::localeName() const {
    return MessageCatalogue::resolveLocaleName(m_locale.language, m_locale.region);
}

// The form for comparing locales, whatever their case: {"ZH", "tw"} gives "zh-TW". The dash stays
// without a region, so {"en", ""} gives "en-".
QString LocaleProvider::localeKey(const Locale& locale) {
    return locale.language.toLower() + u'-' + locale.region.toUpper();
}

QString LocaleProvider::languageTag(const Locale& locale) {
    return locale.region.isEmpty() ? locale.language : locale.language + u'-' + locale.region;
}

LocaleProvider::Locale LocaleProvider::localeFromLanguageTag(const QString& tag) {
    // A copy, because replace() changes the string in place. "zh_TW" becomes zh with TW; "en" has
    // one part and gets no region.
    QString t = tag;
    const QStringList parts = t.replace(u'_', u'-').split(u'-');
    // Middle parts are a script: zh-Hant-TW is zh in TW.
    return {parts.first().toLower(), parts.size() >= 2 ? parts.last().toUpper() : QString()};
}

// Tries an exact match first, then the language alone, then English. "pt-PT" has no option of its
// own and gets the first one for pt, which is pt-BR; "en-GB" gets en; "it" is not listed and ends
// at en.
LocaleProvider::Locale LocaleProvider::resolveSupportedLocale(const Locale& locale) {
    const auto option = [](const AppLanguageOption& o) { return Locale{o.language, o.region}; };
    const QString key = localeKey(locale);
    for (const auto& o : languageOptions())
        if (localeKey(option(o)) == key) return option(o);
    const QString language = locale.language.toLower();
    // Chinese has several options, so a region without its own, such as SG, goes to plain zh here
    // instead of depending on the order of the list.
    if (language == u"zh") {
        const QString region = locale.region.toUpper();
        if (region == u"TW" || region == u"HK") return {"zh", region};
        return {"zh", {}};
    }
    for (const auto& o : languageOptions())
        if (o.language == language) return option(o);
    return {"en", {}};
}

Qt::LayoutDirection LocaleProvider::layoutDirectionOf(const Locale& locale) {
    const QLocale::Language language = QLocale::codeToLanguage(locale.language);
    // A code Qt does not know reads left to right.
    if (language == QLocale::AnyLanguage) return Qt::LeftToRight;
    return QLocale(language).textDirection();
}

void LocaleProvider::applyLayoutDirection() const {
    // Services and guiless tests have no GUI application to set it on.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setLayoutDirection(layoutDirection());
}

bool LocaleProvider::isSelected(const Locale& locale) const {
    // The asked locale is resolved first, so "de-AT" counts as selected while German is shown.
    return localeKey(m_locale) == localeKey(resolveSupportedLocale(locale));
}

QString LocaleProvider::getLanguageDisplayName() const {
    for (const auto& o : languageOptions())
        if (localeKey({o.language, o.region}) == localeKey(m_locale)) return o.nativeName;
    return QStringLiteral("English");
}

void LocaleProvider::setLocale(const Locale& locale) {
    const Locale resolved = resolveSupportedLocale(locale);
    if (localeKey(resolved) == localeKey(m_locale)) return;
    const QString tag = languageTag(resolved);
    // A language that cannot be stored is not taken: the sheet keeps showing the stored choice.
    if (m_preferences && !PreferenceWriteFeedback::write(*m_preferences, QLatin1String(kPreferenceKey), tag, m_tell)) return;
    if (!m_preferences)
        qCDebug(lcUi).noquote() << "[LocaleProvider] 保存语言设置失败: " + QStringLiteral("preference store unavailable");
    m_locale = resolved;
    m_followsSystem = false;
    applyLayoutDirection();
    emit localeChanged();
    qCDebug(lcUi).noquote() << "[LocaleProvider] 语言已切换: " + tag;
}

void LocaleProvider::loadLocale() {
    if (!m_preferences) {
        qCDebug(lcUi).noquote() << "[LocaleProvider] 加载语言设置失败: " + QStringLiteral("preference store unavailable");
        return;
    }
    const QVariant stored = m_preferences->value(QLatin1String(kPreferenceKey));
    // A stored value that is not a string counts as no choice, and the desktop's language stays.
    const QString tag = stored.typeId() == QMetaType::QString ? stored.toString() : QString();
    if (tag.isEmpty()) return;
    m_locale = resolveSupportedLocale(localeFromLanguageTag(tag));
    m_followsSystem = false;
    applyLayoutDirection();
    // Emitted even when the stored language equals the one shown, because followsSystem may have
    // changed.
    emit localeChanged();
}

void LocaleProvider::followSystem() {
    if (m_followsSystem) return;
    // When the stored choice cannot be removed nothing changes here, since the next loadLocale()
    // would bring that choice back.
    if (m_preferences && !PreferenceWriteFeedback::remove(*m_preferences, QLatin1String(kPreferenceKey), m_tell)) return;
    m_followsSystem = true;
    // This is the desktop locale given to the constructor; a later change of the desktop's
    // language is not picked up here.
    m_locale = resolveSupportedLocale(m_desktopLocale);
    applyLayoutDirection();
    emit localeChanged();
}

QVariantList LocaleProvider::languageOptionsForQml() const {
    QVariantList list;
    // The tags have the form setLanguageTag() takes apart again, such as "pt-BR".
    for (const auto& o : languageOptions())
        list << QVariantMap{{"tag", languageTag({o.language, o.region})}, {"nativeName", o.nativeName}};
    return list;
}

LocaleProvider* LocaleProvider::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::localeProvider); }
#include "moc_locale_provider.cpp"
