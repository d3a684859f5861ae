/*
 * Turns a message key and its arguments into the text of one locale, read from the constant tables
 * behind catalogueData(). A language and region become a canonical locale name, then a table
 * index, which is all a catalogue object holds. Reading a message goes through resolve for the
 * entry, chooseForm where a count decides the wording, and substitute for the arguments. Callers
 * by name, such as QML, enter through message, which turns the name into a key index first.
 */
#include "generated/l10n/message_catalogue.h"
#include "generated/l10n/catalogue_data.h"
#include <QDebug>
#include <QMutex>
#include <QSet>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <memory>
#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include "core/log/log_categories.h"

namespace {

// A code listed here must also be the name of a table: resolveLocaleName returns it as it is, and
// lookup uses the resulting index without a check.
const QStringList kLanguages{"ar", "de", "en", "es", "fr", "ja", "ko", "pl", "pt", "ru", "zh"};
const char* const kCategories[] = {"zero", "one", "two", "few", "many", "other"};
// The values index both kCategories and an entry's forms, so all three must keep the same order.
enum Category { Zero, One, Two, Few, Many, Other };

int localeIndex(const QString& name) {
    const CatalogueData& data = catalogueData();
    for (int i = 0; i < data.localeCount; ++i)
        if (name == QLatin1String(data.locales[i].name)) return i;
    return -1;
}

// A binary search, so it depends on the table being sorted by key. The locale must be a valid
// table index; a key the table lacks gives null.
const CatalogueEntry* find(int locale, int key) {
    const CatalogueLocaleTable& table = catalogueData().locales[locale];
    const CatalogueEntry* end = table.entries + table.count;
    const CatalogueEntry* e = std::lower_bound(table.entries, end, key,
                                               [](const CatalogueEntry& a, int k) { return a.key < k; });
    return e != end && e->key == key ? e : nullptr;
}

// The entry that answers for a key in a locale: its own table, then its
// parent's, each also through the key it repeats; English last.
const CatalogueEntry* resolve(int locale, int key) {
    const CatalogueData& data = catalogueData();
    // Guards the aliasOf read below, and lets an unknown key's -1 end as null.
    if (key < 0 || key >= data.keyCount) return nullptr;
    for (int l = locale; l >= 0; l = data.locales[l].parent) {
        if (const auto* e = find(l, key)) return e;
        // The repeated key is tried before moving to the parent, so for zh_HK its text in zh_HK
        // wins over the key's own text in zh.
        if (data.aliasOf[key] >= 0)
            if (const auto* e = find(l, data.aliasOf[key])) return e;
    }
    return find(data.englishLocale, key);
}

QString fromTable(const char16_t* text) {
    return text ? QString::fromUtf16(text) : QString();
}

}  // namespace

MessageCatalogue::MessageCatalogue() : m_locale(catalogueData().englishLocale) {}

// Only pt_BR, zh_HK and zh_TW keep their region; elsewhere it is dropped, so "de" with "AT" gives
// "de" and "zh" with "SG" gives "zh".
QString MessageCatalogue::resolveLocaleName(const QString& languageCode, const QString& regionCode) {
    const QString language = languageCode.toLower();
    const QString region = regionCode.toUpper();
    if (language == u"pt" && region == u"BR") return QStringLiteral("pt_BR");
    if (language == u"zh" && (region == u"HK" || region == u"TW")) return language + u'_' + region;
    if (kLanguages.contains(language)) return language;
    // The catalogue has no such language: show English rather than fail. Said
    // once per locale: pages ask again for every text they build.
    const QString name = region.isEmpty() ? language : language + u'_' + region;
    static QMutex reportedMutex;
    static QSet<QString> reported;
    bool first = false;
    {
        // The set is shared by all threads. The lock ends with this block, before the warning is
        // written, so no message handler runs while it is held.
        QMutexLocker lock(&reportedMutex);
        first = !reported.contains(name);
        if (first) reported.insert(name);
    }
    if (first) qCWarning(lcUi).noquote() << "[S] no catalogue for locale" << name << "- using en";
    return QStringLiteral("en");
}

QString MessageCatalogue::resolveLocaleTag(const QString& tag) {
    QString t = tag.trimmed();
    // Both positions come from the uncut tag, and left() with -1 keeps the whole string. In
    // "de_DE.UTF-8@euro" the first cut leaves "de_DE"; the second, at 11, is past its end and
    // changes nothing.
    t = t.left(t.indexOf(u'.')).left(t.indexOf(u'@'));  // en_GB.UTF-8, sr_RS@latin
    const QStringList parts = t.split(QRegularExpression(QStringLiteral("[-_]")), Qt::SkipEmptyParts);
    QString region;
    // Starts after the language and takes the first part shaped like a region: in "zh-Hant-TW" the
    // four letters of "Hant" are passed over and "TW" is taken.
    for (int i = 1; i < parts.size(); ++i) {
        const QString& p = parts[i];
        const bool letters = std::all_of(p.begin(), p.end(), [](QChar c) { return c.isLetter(); });
        const bool digits = std::all_of(p.begin(), p.end(), [](QChar c) { return c.isDigit(); });
        if ((p.size() == 2 && letters) || (p.size() == 3 && digits)) {
            region = p;
            break;
        }
    }
    return resolveLocaleName(parts.value(0), region);
}

MessageCatalogue MessageCatalogue::lookup(const QString& languageCode, const QString& regionCode) {
    return MessageCatalogue(localeIndex(resolveLocaleName(languageCode, regionCode)));
}

MessageCatalogue MessageCatalogue::lookup(const QLocale& locale) {
    const QString region =
        locale.territory() == QLocale::AnyTerritory ? QString() : QLocale::territoryToCode(locale.territory());
    return lookup(QLocale::languageToCode(locale.language()), region);
}

QStringList MessageCatalogue::supportedLocales() {
    QStringList names;
    const CatalogueData& data = catalogueData();
    for (int i = 0; i < data.localeCount; ++i) names << QLatin1String(data.locales[i].name);
    return names;
}

bool MessageCatalogue::isSupported(const QString& languageCode) {
    return kLanguages.contains(languageCode.toLower());
}

QString MessageCatalogue::localeName() const {
    return QLatin1String(catalogueData().locales[m_locale].name);
}

int MessageCatalogue::keyCount() {
    return catalogueData().keyCount;
}

int MessageCatalogue::keyIndex(const QString& name) {
    // Built once, on the first call, and only read afterwards.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const CatalogueData& data = catalogueData();
        for (int i = 0; i < data.keyCount; ++i) h.insert(QLatin1String(data.keyNames[i]), i);
        return h;
    }();
    return index.value(name, -1);
}

QString MessageCatalogue::keyName(int key) {
    return key >= 0 && key < keyCount() ? QLatin1String(catalogueData().keyNames[key]) : QString();
}

int MessageCatalogue::argumentCount(int key) {
    return key >= 0 && key < keyCount() ? catalogueData().argumentCounts[key] : 0;
}

QString MessageCatalogue::ownText(const QString& localeName, int key) {
    const int l = localeIndex(localeName);
    const CatalogueEntry* e = l < 0 ? nullptr : find(l, key);
    return e ? fromTable(e->text) : QString();
}

QString MessageCatalogue::text(int key) const {
    const CatalogueEntry* e = resolve(m_locale, key);
    return e ? fromTable(e->text) : QString();
}

QString MessageCatalogue::format(int key, const QStringList& arguments) const {
    return format(key, arguments.constData(), int(arguments.size()));
}

QString MessageCatalogue::format(int key, const QString* arguments, int count) const {
    const CatalogueEntry* e = resolve(m_locale, key);
    if (!e) return {};
    // A message with several arguments may choose its wording by one of them.
    const int n = e->forms ? e->countArgument : 0;
    bool ok = false;
    // The count is read back from the argument's text. With countArgument 2 and the arguments
    // "Mix" and "1", value is 1 and a form is chosen; text that is no whole number, or a missing
    // argument, leaves ok false and the entry's plain text is used.
    const qint64 value = n >= 1 && n <= count ? arguments[n - 1].toLongLong(&ok) : 0;
    return substitute(fromTable(ok ? chooseForm(*e, value) : e->text), arguments, count);
}

QString MessageCatalogue::plural(int key, qint64 count) const {
    const CatalogueEntry* e = resolve(m_locale, key);
    if (!e) return {};
    return substitute(fromTable(e->forms ? chooseForm(*e, count) : e->text), {integer(count)});
}

// Callers must have checked that the entry has forms. The result is null when even the other form
// is absent, which fromTable turns into a null string.
const char16_t* MessageCatalogue::chooseForm(const CatalogueEntry& e, qint64 count) const {
    const auto form = [&e](int c) { return e.forms[c]; };
    const char16_t* chosen = nullptr;
    // Exact 0, 1 and 2 take their own forms where the message has them.
    if (count >= 0 && count <= 2) chosen = form(Zero + int(count));
    if (!chosen) {
        // Brazilian Portuguese has no forms of its own: the entry may be pt's, but
        // the rules follow this catalogue's name either way.
        const QString category = pluralCategory(localeName(), count);
        // An unknown keyword stays at Other. A missing two form falls back to few, and whatever is
        // still missing falls back to other.
        int c = Other;
        for (int i = Zero; i <= Other; ++i)
            if (category == QLatin1String(kCategories[i])) c = i;
        chosen = form(c);
        if (!chosen && c == Two) chosen = form(Few);
        if (!chosen) chosen = form(Other);
    }
    return chosen;
}

QString MessageCatalogue::message(const QString& keyName, const QVariantList& arguments) const {
    const int key = keyIndex(keyName);
    if (key < 0) return {};
    const CatalogueEntry* e = resolve(m_locale, key);
    if (e && e->forms && argumentCount(key) == 1 && !arguments.isEmpty()) return plural(key, arguments.first().toLongLong());
    QStringList texts;
    // Whole doubles must come out without a point here: format parses the counting argument as an
    // integer, so "12" selects a plural form while "12.0" would not.
    for (const QVariant& a : arguments) texts << textOf(a);
    return format(key, texts);
}

QString MessageCatalogue::substitute(const QString& pattern, const QStringList& arguments) {
    return substitute(pattern, arguments.constData(), int(arguments.size()));
}

QString MessageCatalogue::substitute(const QString& pattern, const QString* arguments, int count) {
    QString out;
    out.reserve(pattern.size() + 16);
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        // A brace that does not open a complete {n} is copied alone and the scan goes on right
        // behind it, so "{{1}" with "a" gives "{a".
        if (c == u'{') {
            qsizetype j = i + 1;
            while (j < pattern.size() && pattern.at(j).isDigit()) ++j;
            if (j > i + 1 && j < pattern.size() && pattern.at(j) == u'}') {
                const int n = QStringView(pattern).mid(i + 1, j - i - 1).toInt();
                // A number too large for toInt becomes 0, so it fails this test and stays in the
                // text.
                if (n >= 1 && n <= count) {
                    out += arguments[n - 1];
                    i = j + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

QString MessageCatalogue::integer(qint64 value) {
    return QString::number(value);
}

QString MessageCatalogue::decimal(double value) {
    QString s = QString::number(value, 'f', QLocale::FloatingPointShortest);
    // Infinity and NaN have no point either, but must not get ".0" appended.
    if (std::isfinite(value) && !s.contains(u'.')) s += QStringLiteral(".0");
    return s;
}

QString MessageCatalogue::textOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Short: case QMetaType::UShort:
        return value.toString();
    case QMetaType::Double: case QMetaType::Float: {
        // QML hands whole numbers over as double: 12 reads "12", not "12.0".
        const double d = value.toDouble();
        // Below this bound a double holds whole numbers exactly and the cast to qint64 cannot
        // overflow; larger ones take the general form.
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.0e15) return integer(qint64(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    default:
        return value.toString();
    }
}

QString MessageCatalogue::pluralCategory(const QString& localeName, qint64 count) {
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray name = localeName.toLatin1();
    // The rules are built anew on each call and owned here. For "ru", 22 gives "few" and 5 gives
    // "many"; if ICU fails, the answer is "other".
    std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(icu::Locale(name.constData()), status));
    if (U_FAILURE(status) || !rules) return QStringLiteral("other");
    const icu::UnicodeString keyword = rules->select(double(count));
    // ICU's buffer need not end in a null, so the length is passed along.
    return QString(reinterpret_cast<const QChar*>(keyword.getBuffer()), keyword.length());
}
