/*
 * Builds the time-zone sheet's rows and groups from the player's label list and id list, which are
 * matched by index. buildOptions pairs label and id and marks headers; buildGroups drops the
 * headers, sorts the rest into favourites and regions and labels each group. initialGroupKey and
 * matchesCurrent then locate the player's current zone in that result. Texts come from tables with
 * one column per language, and localizationKey picks the column, with the player's language taking
 * precedence over the app's locale.
 */
#include "domain/settings/time_zone_settings_utils.h"
#include "data/models/device/device_common_settings.h"
#include <QHash>
#include <QSet>

namespace {

// Columns of the label tables; "zh_TW" and "zh_HK" share one.
const QStringList kZoneColumns{"fallback", "zh", "zh_TW", "ar", "de", "es", "fr", "ja", "ko", "pt", "ru"};
using ZoneLabelRow = QStringList;  // one text per column

// Group titles by group key. Texts are picked by position, so each row must follow the order of
// kZoneColumns; a new language needs a column there and a text in each row here and in
// regionLabels.
const QHash<QString, ZoneLabelRow>& groupLabels() {
    static const QHash<QString, ZoneLabelRow> t{
        {"favorites", {"Favorites", "常用", "常用", "المفضلة", "Favoriten", "Favoritos", "Favoris", "お気に入り", "즐겨찾기", "Favoritos", "Избранное"}},
        {"asia", {"Asia", "亚洲", "亞洲", "آسيا", "Asien", "Asia", "Asie", "アジア", "아시아", "Ásia", "Азия"}},
        {"europe", {"Europe", "欧洲", "歐洲", "أوروبا", "Europa", "Europa", "Europe", "ヨーロッパ", "유럽", "Europa", "Европа"}},
        {"america", {"Americas", "美洲", "美洲", "الأمريكتان", "Amerika", "América", "Amériques", "アメリカ", "아메리카", "Américas", "Америка"}},
        {"oceania", {"Oceania", "大洋洲", "大洋洲", "أوقيانوسيا", "Ozeanien", "Oceanía", "Océanie", "オセアニア", "오세아니아", "Oceania", "Океания"}},
        {"africa", {"Africa", "非洲", "非洲", "أفريقيا", "Afrika", "África", "Afrique", "アフリカ", "아프리카", "África", "Африка"}},
        {"other", {"Other", "其他", "其他", "أخرى", "Andere", "Otros", "Autre", "その他", "기타", "Outros", "Другое"}},
    };
    return t;
}

// Header texts by the region part of a zone id. The table is a function-local static, so iterators
// into it stay valid after the call and can be compared with the constEnd() of a later call.
const QHash<QString, ZoneLabelRow>& regionLabels() {
    static const QHash<QString, ZoneLabelRow> t{
        {"Africa", {"Africa", "非洲", "非洲", "أفريقيا", "Afrika", "África", "Afrique", "アフリカ", "아프리카", "África", "Африка"}},
        {"America", {"Americas", "美洲", "美洲", "الأمريكتان", "Amerika", "América", "Amériques", "アメリカ", "아메리카", "Américas", "Америка"}},
        {"Antarctica", {"Antarctica", "南极洲", "南極洲", "القارة القطبية الجنوبية", "Antarktis", "Antártida", "Antarctique", "南極", "남극", "Antártida", "Антарктида"}},
        {"Arctic", {"Arctic", "北极地区", "北極地區", "القطب الشمالي", "Arktis", "Ártico", "Arctique", "北極", "북극", "Ártico", "Арктика"}},
        {"Asia", {"Asia", "亚洲", "亞洲", "آسيا", "Asien", "Asia", "Asie", "アジア", "아시아", "Ásia", "Азия"}},
        {"Atlantic", {"Atlantic", "大西洋", "大西洋", "المحيط الأطلسي", "Atlantik", "Atlántico", "Atlantique", "大西洋", "대서양", "Atlântico", "Атлантика"}},
        {"Australia", {"Australia", "澳大利亚", "澳大利亞", "أستراليا", "Australien", "Australia", "Australie", "オーストラリア", "오스트레일리아", "Austrália", "Австралия"}},
        {"Europe", {"Europe", "欧洲", "歐洲", "أوروبا", "Europa", "Europa", "Europe", "ヨーロッパ", "유럽", "Europa", "Европа"}},
        {"Indian", {"Indian Ocean", "印度洋", "印度洋", "المحيط الهندي", "Indischer Ozean", "Océano Índico", "Océan Indien", "インド洋", "인도양", "Oceano Índico", "Индийский океан"}},
        {"Pacific", {"Pacific", "太平洋", "太平洋", "المحيط الهادئ", "Pazifik", "Pacífico", "Pacifique", "太平洋", "태평양", "Pacífico", "Тихий океан"}},
        {"Etc", {"Other", "其他", "其他", "أخرى", "Andere", "Otros", "Autre", "その他", "기타", "Outros", "Другое"}},
        {"Misc", {"Misc", "杂项", "雜項", "متنوع", "Sonstiges", "Varios", "Divers", "その他", "기타", "Diversos", "Разное"}},
    };
    return t;
}

// Leads from a Chinese header text back to the key of regionLabels, so both tables must spell the
// region the same way.
const QHash<QString, QString>& chineseRegionNames() {
    static const QHash<QString, QString> t{{"非洲", "Africa"},   {"美洲", "America"},  {"南极洲", "Antarctica"},
                                           {"北极地区", "Arctic"}, {"亚洲", "Asia"},     {"大西洋", "Atlantic"},
                                           {"澳大利亚", "Australia"}, {"欧洲", "Europe"}, {"印度洋", "Indian"},
                                           {"太平洋", "Pacific"}, {"其他", "Etc"},      {"杂项", "Misc"}};
    return t;
}

// The column of a localisation key; zh_HK reads the zh_TW column, unknown keys the fallback.
qsizetype zoneColumn(const QString& key) {
    // indexOf gives -1 for a key without a column, such as "en" or "it"; both then read column 0,
    // whose texts are English.
    const qsizetype c = kZoneColumns.indexOf(key == u"zh_HK" ? QStringLiteral("zh_TW") : key);
    return c < 1 ? 0 : c;
}

std::optional<QString> zoneIdAt(const DeviceCommonSettings& s, qsizetype i) {
    // The id list may be shorter than the label list; rows past its end simply have no id, as do
    // rows whose id is blank.
    if (i >= s.timeZoneIdList.size()) return std::nullopt;
    const QString id = s.timeZoneIdList.at(i).trimmed();
    return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
}

}  // namespace

bool TimeZoneSettingsUtils::isHeaderLabel(const QString& label) {
    const QString t = label.trimmed();
    // Both tests may match the same characters, so "--" alone also counts as a header.
    return t.startsWith(QLatin1String("--")) && t.endsWith(QLatin1String("--"));
}

std::optional<QString> TimeZoneSettingsUtils::deviceLanguageLocalizationKey(const QString& deviceLanguage) {
    // The text is lowercased here, so the literals it is compared with below must be lower case
    // too.
    const QString l = deviceLanguage.trimmed().toLower();
    if (l.isEmpty()) return std::nullopt;
    if (l.contains(u"简体") || l == u"zh" || l.startsWith(QLatin1String("zh-cn")) || l.startsWith(QLatin1String("zh_hans")))
        return QStringLiteral("zh");
    if (l.contains(u"繁体") || l.contains(u"繁體") || l.startsWith(QLatin1String("zh-tw"))
        || l.startsWith(QLatin1String("zh-hk")) || l.startsWith(QLatin1String("zh_hant")))
        return QStringLiteral("zh_TW");
    // Languages the player reports by their own name rather than by code. They are looked up
    // before the code is cut out, since a name such as "deutsch" is no column key.
    static const QHash<QString, QString> names{{"english", "en"}, {"日本語", "ja"},   {"한국어", "ko"},
                                               {"deutsch", "de"}, {"français", "fr"}, {"español", "es"},
                                               {"русский", "ru"}, {"العربية", "ar"},  {"português", "pt"}};
    if (const auto it = names.constFind(l); it != names.constEnd()) return *it;
    // Keeps the part before the first separator: "pt_BR" was lowercased to "pt_br" and gives "pt".
    const QString code = QString(l).replace(u'_', u'-').section(u'-', 0, 0);
    // "en" has no column but is still a recognised answer, which stops localizationKey from going
    // on to the app's locale. "fallback" is a column title, not a language, so it is refused.
    if (code == u"en" || (kZoneColumns.contains(code) && code != u"fallback")) return code;
    return std::nullopt;
}

QString TimeZoneSettingsUtils::localizationKey(const QLocale& uiLocale, const QString& deviceLanguage) {
    if (const auto key = deviceLanguageLocalizationKey(deviceLanguage)) return *key;
    // The C locale's name is "C", which is no language code, so it is answered before the name is
    // split.
    if (uiLocale.language() == QLocale::C) return QStringLiteral("en");
    const QString language = uiLocale.name().section(u'_', 0, 0);
    if (language == u"zh") {
        const QString country = uiLocale.name().section(u'_', 1, 1).toUpper();
        if (country == u"TW") return QStringLiteral("zh_TW");
        if (country == u"HK") return QStringLiteral("zh_HK");
    }
    // May be a language without a column: "it_IT" gives "it", which zoneColumn turns into the
    // fallback texts.
    return language;
}

QString TimeZoneSettingsUtils::localizedHeaderLabel(const QString& label, const QLocale& uiLocale,
                                                    const QString& deviceLanguage) {
    // With a Japanese key, "-- 亚洲 --" is stripped to "亚洲", mapped to "Asia" and rebuilt as "-- アジア
    // --". An English region name skips the mapping because value() returns it unchanged.
    QString region = QString(label).remove(u'-').trimmed();
    region = chineseRegionNames().value(region, region);
    const auto row = regionLabels().constFind(region);
    // An unknown region keeps the player's own label, dashes included.
    if (row == regionLabels().constEnd()) return label;
    return QStringLiteral("-- ") + row->at(zoneColumn(localizationKey(uiLocale, deviceLanguage))) + QStringLiteral(" --");
}

// Matches case-sensitive prefixes, slash included. Australia and Pacific share "oceania"; ids such
// as "UTC" or "Atlantic/Azores" fall into "other".
QString TimeZoneSettingsUtils::groupKeyForTimeZoneId(const QString& id) {
    if (id.startsWith(QLatin1String("Asia/"))) return QStringLiteral("asia");
    if (id.startsWith(QLatin1String("Europe/"))) return QStringLiteral("europe");
    if (id.startsWith(QLatin1String("America/"))) return QStringLiteral("america");
    if (id.startsWith(QLatin1String("Australia/")) || id.startsWith(QLatin1String("Pacific/"))) return QStringLiteral("oceania");
    if (id.startsWith(QLatin1String("Africa/"))) return QStringLiteral("africa");
    return QStringLiteral("other");
}

QList<TimeZoneOption> TimeZoneSettingsUtils::buildOptions(const std::optional<DeviceCommonSettings>& settings,
                                                          const QLocale& uiLocale) {
    QList<TimeZoneOption> out;
    if (!settings) return out;
    for (qsizetype i = 0; i < settings->timeZoneList.size(); ++i) {
        const QString& label = settings->timeZoneList.at(i);
        const auto id = zoneIdAt(*settings, i);
        // A row with an id is a real zone even if its label is wrapped in dashes, so it stays
        // selectable.
        const bool header = !id && isHeaderLabel(label);
        out.append({label, header ? localizedHeaderLabel(label, uiLocale, settings->language) : label, id, header});
    }
    return out;
}

QList<TimeZoneOptionGroup> TimeZoneSettingsUtils::buildGroups(const std::optional<DeviceCommonSettings>& settings,
                                                              const QLocale& uiLocale) {
    static const QStringList favourites{
        "Asia/Shanghai", "Asia/Hong_Kong", "Asia/Taipei", "Asia/Urumqi", "Asia/Tokyo", "Asia/Seoul", "Europe/London",
        "America/New_York", "America/Los_Angeles", "America/Toronto", "America/Vancouver", "Europe/Berlin",
        "Europe/Paris", "Europe/Madrid", "America/Mexico_City", "Europe/Moscow", "Asia/Dubai", "Europe/Lisbon",
        "America/Sao_Paulo", "Europe/Rome", "Asia/Singapore", "Asia/Manila", "Asia/Ho_Chi_Minh",
        "Africa/Johannesburg", "Africa/Lagos"};
    static const QStringList order{"favorites", "asia", "europe", "america", "oceania", "africa", "other"};
    QHash<QString, QList<TimeZoneOption>> lists;
    QHash<QString, TimeZoneOption> byId;
    QList<TimeZoneOption> rows;
    for (const auto& option : buildOptions(settings, uiLocale)) {
        if (option.isHeader) continue;
        rows.append(option);
        // The first row with a given id is the one shown among the favourites; later duplicates
        // still appear in their region group.
        if (option.timeZoneId && !byId.contains(*option.timeZoneId)) byId.insert(*option.timeZoneId, option);
    }
    // Walks the fixed list rather than the rows, so favourites keep this order whatever the player
    // sends, and zones the player lacks are skipped.
    for (const QString& id : favourites)
        if (byId.contains(id)) lists[QStringLiteral("favorites")].append(byId.value(id));
    // Favourites are not taken out here: "Asia/Tokyo" is listed under both "favorites" and "asia".
    // Rows without an id go to "other".
    for (const auto& option : rows)
        lists[option.timeZoneId ? groupKeyForTimeZoneId(*option.timeZoneId) : QStringLiteral("other")].append(option);
    const qsizetype column = zoneColumn(localizationKey(uiLocale, settings ? settings->language : QString()));
    QList<TimeZoneOptionGroup> groups;
    for (const QString& key : order) {
        // value() reads without inserting, and a group without rows gets no chip.
        if (lists.value(key).isEmpty()) continue;
        groups.append({key, groupLabels().value(key).value(column, key), lists.value(key)});
    }
    return groups;
}

QString TimeZoneSettingsUtils::initialGroupKey(const std::optional<DeviceCommonSettings>& settings,
                                               const QList<TimeZoneOptionGroup>& groups) {
    const QString current = settings ? settings->timeZoneId.value_or(QString()).trimmed() : QString();
    if (!current.isEmpty()) {
        // Favourites are searched before the region because a favourite zone sits in both groups.
        // A row without an id never equals the current one, which is not empty here.
        for (const auto& g : groups)
            if (g.key == u"favorites")
                for (const auto& o : g.options)
                    if (o.timeZoneId == current) return g.key;
        const QString key = groupKeyForTimeZoneId(current);
        // The region is used only if its group was built; otherwise the first group opens, or
        // "favorites" when there are no groups at all.
        for (const auto& g : groups)
            if (g.key == key) return key;
    }
    return groups.isEmpty() ? QStringLiteral("favorites") : groups.first().key;
}

bool TimeZoneSettingsUtils::matchesCurrent(const TimeZoneOption& option,
                                           const std::optional<DeviceCommonSettings>& settings) {
    if (option.isHeader || !settings) return false;
    const QString current = settings->timeZoneId.value_or(QString()).trimmed();
    // Without this check for an empty current id, only the raw label would be left to decide. That
    // label is compared as the player sent it, not in its translated form.
    if (!current.isEmpty() && option.timeZoneId == current) return true;
    return option.rawValue == settings->timeZone;
}
