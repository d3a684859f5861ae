/*
 * Feeds lists of quality texts to the policy's resolve() and compares the name of the badge it
 * returns with the expected one. The texts are tried in list order, and one that matches nothing
 * hands over to the next. Each rule is a data row, so a new wording needs only a new row.
 */
#include "features/qq_music/domain/qq_music_quality_badge_policy.h"
#include <QTest>

// Which QQ Music badge a track's quality words earn.
class TestQqMusicQualityBadgePolicy : public QObject {
    Q_OBJECT
    using P = QqMusicQualityBadgePolicy;

private slots:
    void qqFirstMatchingTextDecides_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("badge");
        QTest::newRow("fetched key first") << QStringList{"master-tape", "sq"} << "masterTape";
        QTest::newRow("empty key skipped") << QStringList{"", "SQ"} << "sq";
        QTest::newRow("dolby equals") << QStringList{"dolby"} << "dolby";
        QTest::newRow("dolby word inside") << QStringList{"Dolby Atmos"} << "dolby";
        QTest::newRow("excellent") << QStringList{"臻品音质"} << "excellent";
        QTest::newRow("lossless is sq") << QStringList{"lossless"} << "sq";
        QTest::newRow("high is hq") << QStringList{"high"} << "hq";
        QTest::newRow("standard words") << QStringList{"标准音质"} << "standard";
        // "flac" earns no badge by itself, so the second text decides.
        QTest::newRow("unmatched then matched") << QStringList{"flac", "hq"} << "hq";
        QTest::newRow("nothing") << QStringList{"flac", "mp3"} << "";
        // A null string, an empty one and "Hi-Res" are all passed over; the fourth text matches
        // although it holds more than the bare "SQ".
        QTest::newRow("none, blank and Hi-Res before SQ 无损") << QStringList{QString(), "", "Hi-Res", "SQ 无损"} << "sq";
        // A plain substring search for "dolby" would break this row.
        QTest::newRow("dolby_atmos matches nothing") << QStringList{"dolby_atmos"} << "";
        QTest::newRow("dolby_atmos skipped for Dolby Atmos") << QStringList{"dolby_atmos", "Dolby Atmos"} << "dolby";
        QTest::newRow("master tape in capitals with a hyphen") << QStringList{"MASTER-TAPE"} << "masterTape";
        QTest::newRow("臻品全景声 is excellent, not dolby") << QStringList{"臻品全景声"} << "excellent";
    }
    void qqFirstMatchingTextDecides() {
        QFETCH(QStringList, texts);
        QFETCH(QString, badge);
        const auto t = P::resolve(texts);
        // No badge becomes a null QString, which compares equal to the "" in the rows.
        QCOMPARE(t ? P::name(*t) : QString(), badge);
    }
};

QTEST_GUILESS_MAIN(TestQqMusicQualityBadgePolicy)
#include "tst_qq_music_quality_badge_policy.moc"
