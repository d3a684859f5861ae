/*
 * Checks how a device's parallel lists of zone labels and ids become options, groups and a
 * preselected group. One fixture feeds almost all tests: buildOptions keeps a row for each label,
 * headers included, while buildGroups sorts the zones into favourites and continents.
 * initialGroupKey then picks a group for the current id, and matchesCurrent tells whether an
 * option is the device's zone. Header texts follow the device language first and the UI locale
 * only when that language is empty.
 */
#include "domain/settings/time_zone_settings_utils.h"
#include "data/models/device/device_common_settings.h"
#include <QTest>

namespace {
// A small device list: a Chinese header, Shanghai, Tokyo, an unknown header,
// Paris, an Atlantic zone and a row whose id is missing (list too short).
DeviceCommonSettings zoneFixture(const QString& language, const QString& currentId = {}) {
    // Labels and ids pair up by index, so a new row must go into both lists at the same place. The
    // tests address rows by number: 0 and 3 are headers, 1 is Shanghai, 2 Tokyo, 6 the row without
    // an id. The blanks around Asia/Shanghai are there to be trimmed, and `timeZone` equals the
    // last label so that this row can be matched by its text.
    DeviceCommonSettings s;
    s.language = language;
    s.timeZoneId = currentId;
    s.timeZone = "UTC+0";
    s.timeZoneList = {"--亚洲--", "上海", "东京", "-- Mars --", "巴黎", "亚速尔群岛", "UTC+0"};
    s.timeZoneIdList = {"", " Asia/Shanghai ", "Asia/Tokyo", "", "Europe/Paris", "Atlantic/Azores"};
    return s;
}

// Keeps the order of the groups, so one comparison checks both which groups exist and how they are
// sorted.
QStringList zoneGroupKeys(const QList<TimeZoneOptionGroup>& groups) {
    QStringList keys;
    for (const auto& g : groups) keys << g.key;
    return keys;
}
}  // namespace

class TestTimeZoneSettingsUtils : public QObject {
    Q_OBJECT
private slots:
    void translatesHeaderRows_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("uiLocale");
        QTest::addColumn<QString>("header");
        // The UI locale disagrees with the device language on purpose: the header comes out in
        // English although the locale is Chinese.
        QTest::newRow("English device") << "English" << "zh_CN" << "-- Asia --";
        QTest::newRow("simplified Chinese device") << "中文简体" << "en_US" << "-- 亚洲 --";
        QTest::newRow("German device") << "Deutsch" << "en_US" << "-- Asien --";
        QTest::newRow("zh-hk device uses zh_TW") << "ZH-HK" << "en_US" << "-- 亞洲 --";
        QTest::newRow("no device language, HK locale") << "" << "zh_HK" << "-- 亞洲 --";
        // With no device language the locale decides, and Polish has no header text of its own
        // here, so English is used.
        QTest::newRow("Polish locale falls back") << "" << "pl_PL" << "-- Asia --";
        QTest::newRow("tag of a known language") << "fr_CA" << "en_US" << "-- Asie --";
    }
    void translatesHeaderRows() {
        QFETCH(QString, language);
        QFETCH(QString, uiLocale);
        QFETCH(QString, header);
        const auto options = TimeZoneSettingsUtils::buildOptions(zoneFixture(language), QLocale(uiLocale));
        // Seven labels give seven options: headers and the row without an id are kept, so option
        // indexes equal fixture indexes.
        QCOMPARE(options.size(), 7);
        QVERIFY(options.at(0).isHeader);
        QCOMPARE(options.at(0).displayLabel, header);
        QVERIFY(options.at(3).isHeader);  // unknown region: kept as sent, still a header
        QCOMPARE(options.at(3).displayLabel, "-- Mars --");
        QCOMPARE(options.at(1).timeZoneId, std::optional<QString>("Asia/Shanghai"));
        QCOMPARE(options.at(6).timeZoneId, std::nullopt);
    }

    void groupsZonesAndChoosesTheFirstGroup() {
        const auto groups = TimeZoneSettingsUtils::buildGroups(zoneFixture("English", "Asia/Shanghai"), QLocale("en_US"));
        // Groups without a zone are left out, which is why america and oceania do not appear.
        QCOMPARE(zoneGroupKeys(groups), (QStringList{"favorites", "asia", "europe", "other"}));
        QCOMPARE(groups.at(0).label, "Favorites");
        QCOMPARE(groups.at(0).options.size(), 3);  // Shanghai, Tokyo, Paris in favourite order
        QCOMPARE(groups.at(0).options.at(0).rawValue, "上海");
        QCOMPARE(groups.at(1).options.at(0).rawValue, "上海");  // also in its continent
        QCOMPARE(groups.at(3).options.size(), 2);  // Atlantic and the row without id

        // Shanghai is in both favorites and asia, and the earlier group wins. Azores is found only
        // in other. Lagos is in no group and the last call has no id, so both fall back to
        // favorites.
        QCOMPARE(TimeZoneSettingsUtils::initialGroupKey(zoneFixture("", " Asia/Shanghai "), groups), "favorites");
        QCOMPARE(TimeZoneSettingsUtils::initialGroupKey(zoneFixture("", "Atlantic/Azores"), groups), "other");
        QCOMPARE(TimeZoneSettingsUtils::initialGroupKey(zoneFixture("", "Africa/Lagos"), groups), "favorites");
        QCOMPARE(TimeZoneSettingsUtils::initialGroupKey(zoneFixture(""), groups), "favorites");

        const auto german = TimeZoneSettingsUtils::buildGroups(zoneFixture("deutsch"), QLocale("en_US"));
        QCOMPARE(german.at(3).label, "Andere");
        QVERIFY(TimeZoneSettingsUtils::buildGroups(std::nullopt, QLocale("en_US")).isEmpty());
        // The fallback key does not depend on the groups: it is returned even when there are none.
        QCOMPARE(TimeZoneSettingsUtils::initialGroupKey(std::nullopt, {}), "favorites");
    }

    void sortsIdsIntoContinents_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("key");
        QTest::newRow("pacific") << "Pacific/Auckland" << "oceania";
        QTest::newRow("australia") << "Australia/Sydney" << "oceania";
        // Only some region prefixes have a group; Indian goes to other, together with ids that
        // have no region or are empty.
        QTest::newRow("indian") << "Indian/Maldives" << "other";
        QTest::newRow("utc") << "UTC" << "other";
        QTest::newRow("empty") << "" << "other";
        QTest::newRow("america") << "America/Lima" << "america";
    }
    void sortsIdsIntoContinents() {
        QFETCH(QString, id);
        QFETCH(QString, key);
        QCOMPARE(TimeZoneSettingsUtils::groupKeyForTimeZoneId(id), key);
    }

    void matchesTheCurrentZone() {
        // The current id is Tokyo while the fixture's `timeZone` text is "UTC+0", so two rows
        // match: row 2 by its id and row 6, which has none, by its label.
        const auto settings = zoneFixture("", "Asia/Tokyo");
        const auto options = TimeZoneSettingsUtils::buildOptions(settings, QLocale("en_US"));
        QVERIFY(TimeZoneSettingsUtils::matchesCurrent(options.at(2), settings));
        QVERIFY(!TimeZoneSettingsUtils::matchesCurrent(options.at(1), settings));
        QVERIFY(TimeZoneSettingsUtils::matchesCurrent(options.at(6), settings));  // no id, label equals "time_zone"
        QVERIFY(!TimeZoneSettingsUtils::matchesCurrent(options.at(0), settings));
    }
};

QTEST_GUILESS_MAIN(TestTimeZoneSettingsUtils)
#include "tst_time_zone_settings_utils.moc"
