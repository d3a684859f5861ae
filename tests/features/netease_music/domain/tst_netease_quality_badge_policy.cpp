/*
 * Checks which badge a list of quality texts earns once spelling differences such as case,
 * brackets and separators are evened out. The texts go to resolve() together, and a result without
 * a badge is compared as an empty name.
 */
#include "features/netease_music/domain/netease_quality_badge_policy.h"
#include <QTest>

// Which NetEase Cloud Music badge a track's quality words earn.
class TestNeteaseQualityBadgePolicy : public QObject {
    Q_OBJECT
    using P = NeteaseQualityBadgePolicy;

private slots:
    void netEaseNormalisesAndOrdersRows_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("badge");
        QTest::newRow("sky") << QStringList{"SKY"} << "surround";
        QTest::newRow("dolby with brackets") << QStringList{"Dolby (Atmos)"} << "dolby";
        QTest::newRow("jymaster") << QStringList{"jy_master"} << "master";
        QTest::newRow("spatial audio") << QStringList{"Spatial Audio"} << "highDefinition";
        QTest::newRow("hires is lossless") << QStringList{"Hi-Res"} << "lossless";
        // Full-width brackets must be treated like plain ones, or the Hi-Res inside would be
        // missed.
        QTest::newRow("full-width brackets") << QStringList{"高解析度无损（Hi-Res）"} << "lossless";
        QTest::newRow("exhigh") << QStringList{"exhigh"} << "exhigh";
        QTest::newRow("standard") << QStringList{"standard"} << "standard";
        // The blank text and flac earn nothing, so the search goes on to hq.
        QTest::newRow("later text decides") << QStringList{"", "flac", "hq"} << "exhigh";
        // Here flac alone earns no badge, unlike Hi-Res.
        QTest::newRow("no match") << QStringList{"flac"} << "";
    }
    void netEaseNormalisesAndOrdersRows() {
        QFETCH(QStringList, texts);
        QFETCH(QString, badge);
        const auto t = P::resolve(texts);
        QCOMPARE(t ? P::name(*t) : QString(), badge);
    }
};

QTEST_GUILESS_MAIN(TestNeteaseQualityBadgePolicy)
#include "tst_netease_quality_badge_policy.moc"
