#include "features/kugou_music/domain/kugou_quality_badge_policy.h"
#include <QTest>

// Which Kugou badge a track's quality words earn.
class TestKugouQualityBadgePolicy : public QObject {
    Q_OBJECT
    using P = KugouQualityBadgePolicy;

private slots:
    void kugouJoinsTheTexts_data() {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("badge");  // empty: none
        QTest::newRow("192 kHz key") << QStringList{"tape-192khz"} << "superMaster";
        QTest::newRow("label beats flac") << QStringList{"flac", "超母带"} << "superMaster";
        QTest::newRow("dsd word") << QStringList{"", "DSD64"} << "dsd";
        QTest::newRow("super alone is dsd") << QStringList{" Super "} << "dsd";
        QTest::newRow("super beside another text") << QStringList{"super", "x"} << "";
        QTest::newRow("hi-res before flac") << QStringList{"Hi-Res", "flac"} << "hiRes";
        QTest::newRow("lossless") << QStringList{"无损"} << "lossless";
        QTest::newRow("96 kHz master") << QStringList{"tape_96khz"} << "master";
        QTest::newRow("master alone") << QStringList{"master"} << "master";
        QTest::newRow("blank texts") << QStringList{"", "  "} << "";
        QTest::newRow("mp3") << QStringList{"mp3", "320k"} << "";
    }
    void kugouJoinsTheTexts() {
        QFETCH(QStringList, values);
        QFETCH(QString, badge);
        const auto t = P::resolve(values);
        QCOMPARE(t ? P::name(*t) : QString(), badge);
    }
};

QTEST_GUILESS_MAIN(TestKugouQualityBadgePolicy)
#include "tst_kugou_quality_badge_policy.moc"
