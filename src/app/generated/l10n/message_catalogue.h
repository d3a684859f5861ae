#pragma once
#include "app_export.h"
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>

struct CatalogueEntry;

// The lookup behind the generated catalogue class `S`: one locale's texts,
// with the gaps filled from its parent locale (pt_BR from pt, zh_HK and zh_TW
// from zh), then from the key it repeats, then from English.
class APP_EXPORT MessageCatalogue {
public:
    // English.
    MessageCatalogue();

    // The catalogue for a language and region code ("zh", "HK"). A language
    // without a catalogue gets English instead of failing.
    static MessageCatalogue lookup(const QString& languageCode, const QString& regionCode = {});
    static MessageCatalogue lookup(const QLocale& locale);
    // Canonical catalogue locale name for the codes ("pt_BR", "zh", "en").
    static QString resolveLocaleName(const QString& languageCode, const QString& regionCode = {});
    // Same, for a language tag as a desktop or a user writes it: "zh-Hant-TW",
    // "pt_BR", "en_GB.UTF-8". A script subtag is not looked at.
    static QString resolveLocaleTag(const QString& tag);
    // The fourteen catalogue locales: ar, de, en, es, fr, ja, ko, pl, pt, pt_BR, ru, zh, zh_HK, zh_TW.
    static QStringList supportedLocales();
    static bool isSupported(const QString& languageCode);

    QString localeName() const;

    // Keys by name, for QML and for checks over the whole catalogue.
    static int keyCount();
    static int keyIndex(const QString& name);  // -1 when unknown
    static QString keyName(int key);
    static int argumentCount(int key);
    // The raw text of a key in one locale's own table (no fallback), or a null string.
    static QString ownText(const QString& localeName, int key);

    // Any key by name with its arguments: fixed texts ignore them.
    QString message(const QString& keyName, const QVariantList& arguments = {}) const;

    // Puts each argument in place of its {n} in one pass: inserted text is
    // never read again, and a {n} without an argument stays as it is.
    static QString substitute(const QString& pattern, const QStringList& arguments);
    static QString substitute(const QString& pattern, const QString* arguments, int count);
    // Plain decimal without grouping.
    static QString integer(qint64 value);
    // Shortest form that reads back as the same value, with at least one
    // digit after the point: 48.0, 44.1.
    static QString decimal(double value);
    // The text form of any value: numbers as above, everything else as QVariant writes it.
    static QString textOf(const QVariant& value);
    // CLDR cardinal category ("one", "few", ...) for a locale name, from ICU.
    static QString pluralCategory(const QString& localeName, qint64 count);

protected:
    explicit MessageCatalogue(int localeIndex) : m_locale(localeIndex) {}
    QString text(int key) const;
    QString format(int key, const QStringList& arguments) const;
    QString format(int key, const QString* arguments, int count) const;
    QString plural(int key, qint64 count) const;

private:
    // The plural form of an entry with forms for a count, by this locale's rules.
    const char16_t* chooseForm(const CatalogueEntry& entry, qint64 count) const;

    int m_locale;
};
