/*
 * Feeds settings maps to TimeZoneSelectorController and checks the groups it forms, the group it
 * opens on, the rows it offers and the ones it marks as current. The grouping table runs one fixed
 * sequence, open(), then perhaps pickGroup(), then perhaps setCommonSettings(), and compares the
 * end state. A second test covers choosing by index and opening again. No window is involved: the
 * controller's lists are read directly as variant maps.
 */
#include "presentation/widgets/time_zone_selector_controller.h"
#include <QSignalSpy>
#include <QTest>

namespace {

// Labels and ids belong together by index, and ids may be left empty. An empty zoneId is stored as
// no id at all rather than as an empty string.
QVariantMap zoneSettings(const QString& zone, const QString& zoneId, const QStringList& labels, const QStringList& ids) {
    DeviceCommonSettings s = DeviceCommonSettings::empty();
    s.language = QStringLiteral("English");
    s.timeZone = zone;
    s.timeZoneId = zoneId.isEmpty() ? std::nullopt : std::optional<QString>(zoneId);
    s.timeZoneList = labels;
    s.timeZoneIdList = ids;
    return s.toJson().toVariantMap();
}

// The current id has spaces around it, yet the Shanghai row is expected to be marked, so the match
// must ignore them. The two headers must not turn up among the offered rows.
QVariantMap mixedZones() {
    return zoneSettings("Shanghai", " Asia/Shanghai ", {"-- Asia --", "Shanghai", "Tokyo", "Kolkata", "-- Europe --", "London"},
                        {"", "Asia/Shanghai", "Asia/Tokyo", "Asia/Kolkata", "", "Europe/London"});
}

// Takes one field out of each row, in order; with onlyCurrent it keeps just the rows marked
// isCurrent. A missing field yields an empty string, so a wrong field name shows up as blanks.
QStringList column(const QVariantList& rows, const char* field, bool onlyCurrent = false) {
    QStringList out;
    for (const auto& row : rows) {
        const auto map = row.toMap();
        if (!onlyCurrent || map.value("isCurrent").toBool()) out.append(map.value(field).toString());
    }
    return out;
}

}  // namespace

class TestTimeZoneSelectorController : public QObject {
    Q_OBJECT
private slots:
    void grouping_data() {
        // An empty "picked" means no chip is touched; "rebuild" hands the same settings over again
        // while the controller is open.
        QTest::addColumn<QVariantMap>("settings");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<bool>("rebuild");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("current");

        const QStringList all{"favorites", "asia", "europe"};
        QTest::newRow("single group has no chips")
            << zoneSettings("GMT+1", "", {"GMT+1", "GMT+2"}, {}) << "" << false << QStringList{"other"} << "other"
            << QStringList{"GMT+1", "GMT+2"} << QStringList{"GMT+1"};
        QTest::newRow("favourite opens on favourites")
            << mixedZones() << "" << false << all << "favorites" << QStringList{"Shanghai", "Tokyo", "London"}
            << QStringList{"Shanghai"};
        QTest::newRow("favourite also marked in its continent")
            << mixedZones() << "asia" << false << all << "asia" << QStringList{"Shanghai", "Tokyo", "Kolkata"}
            << QStringList{"Shanghai"};
        QTest::newRow("picked chip survives a rebuild")
            << mixedZones() << "europe" << true << all << "europe" << QStringList{"London"} << QStringList{};
        QTest::newRow("picked chip without its group falls back")
            << mixedZones() << "africa" << true << all << "favorites" << QStringList{"Shanghai", "Tokyo", "London"}
            << QStringList{"Shanghai"};
        // No row carries the player's id: open on that id's continent, mark only by value.
        const QVariantMap noIdZone =
            zoneSettings("GMT+8 Beijing", "Asia/Shanghai", {"GMT+8 Beijing", "Tokyo"}, {"", "Asia/Tokyo"});
        // The id matches no row, but its "Asia/" part still decides the opening group. Tokyo is
        // the only row there and stays unmarked.
        QTest::newRow("unknown id opens on its continent")
            << noIdZone << "" << false << QStringList{"favorites", "asia", "other"} << "asia" << QStringList{"Tokyo"}
            << QStringList{};
        // The row without an id lands in "other" and is marked because its label equals the
        // device's zone text.
        QTest::newRow("zone without id is current by value")
            << noIdZone << "other" << false << QStringList{"favorites", "asia", "other"} << "other"
            << QStringList{"GMT+8 Beijing"} << QStringList{"GMT+8 Beijing"};
        // With no groups at all the active key is still "favorites", not an empty string.
        QTest::newRow("no settings") << QVariantMap() << "" << false << QStringList{} << "favorites" << QStringList{}
                                     << QStringList{};
    }
    void grouping() {
        QFETCH(QVariantMap, settings);
        QFETCH(QString, picked);
        QFETCH(bool, rebuild);
        QFETCH(QStringList, keys);
        QFETCH(QString, active);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, current);

        TimeZoneSelectorController c;
        c.setLocaleName(QStringLiteral("en_US"));
        c.open(settings);
        if (!picked.isEmpty()) c.pickGroup(picked);
        if (rebuild) c.setCommonSettings(settings);

        QCOMPARE(column(c.groups(), "key"), keys);
        // Chips need at least two groups, so the expected value follows from the keys column.
        QCOMPARE(c.showsChips(), keys.size() > 1);
        QCOMPARE(c.activeKey(), active);
        QCOMPARE(column(c.options(), "label"), labels);
        QCOMPARE(column(c.options(), "label", true), current);
    }

    void choosingReportsTheRowAndReopeningForgetsTheChip() {
        TimeZoneSelectorController c;
        c.setLocaleName(QStringLiteral("en_US"));
        c.open(mixedZones());
        c.pickGroup(QStringLiteral("asia"));
        QSignalSpy chosen(&c, &TimeZoneSelectorController::optionChosen);
        // Asia offers Shanghai, Tokyo and Kolkata, so 2 is Kolkata. 3 is one past the end and -1
        // before the start; neither may emit, which leaves one signal.
        c.choose(2);
        c.choose(3);
        c.choose(-1);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0), (QVariantList{"Kolkata", "Kolkata", "Asia/Kolkata"}));

        // open() starts afresh, so the earlier pick of "asia" is gone, whereas setCommonSettings()
        // keeps a pick whose group still exists.
        c.open(mixedZones());
        QCOMPARE(c.activeKey(), QStringLiteral("favorites"));
    }
};

QTEST_MAIN(TestTimeZoneSelectorController)
#include "tst_time_zone_selector_controller.moc"
