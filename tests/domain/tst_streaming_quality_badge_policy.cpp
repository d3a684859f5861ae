/*
 * Checks how lists of quality texts from three streaming services turn into a badge. Each `_data`
 * slot fills a table of text lists and expected badge names, and the slot of the same name without
 * the suffix runs once per row, calls that service's resolver and compares the name of its
 * optional result. A missing result is turned into an empty string first, so a row that expects ""
 * means no badge at all. The services rate the same words differently: "Hi-Res" earns hiRes in the
 * first table and lossless in the last.
 */
#include "domain/streaming/streaming_quality_badge_policy.h"
#include <QTest>

// Which service badge a track's quality words earn.
class TestStreamingQualityBadgePolicy : public QObject {
    Q_OBJECT
    using P = StreamingQualityBadgePolicy;

private slots:
    void kugouJoinsTheTexts_data() {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("badge");  // empty: none
        QTest::newRow("192 kHz key") << QStringList{"tape-192khz"} << "superMaster";
        // List order does not decide here: flac stands first, yet the label after it wins.
        QTest::newRow("label beats flac") << QStringList{"flac", "超母带"} << "superMaster";
        QTest::newRow("dsd word") << QStringList{"", "DSD64"} << "dsd";
        // Blanks and capitals around the word do not matter, but the word has to be the whole
        // text; the next row adds "x" and the badge is gone.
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
        // A null QString compares equal to "", so the rows without a badge need no branch of their
        // own.
        const auto t = P::resolveKugouPlaybackQualityBadgeType(values);
        QCOMPARE(t ? P::name(*t) : QString(), badge);
    }

    void qqFirstMatchingTextDecides_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("badge");
        // Both texts could earn a badge in this table; the earlier one wins, so callers must put
        // the text they trust most first.
        QTest::newRow("fetched key first") << QStringList{"master-tape", "sq"} << "masterTape";
        QTest::newRow("empty key skipped") << QStringList{"", "SQ"} << "sq";
        QTest::newRow("dolby equals") << QStringList{"dolby"} << "dolby";
        QTest::newRow("dolby word inside") << QStringList{"Dolby Atmos"} << "dolby";
        QTest::newRow("excellent") << QStringList{"臻品音质"} << "excellent";
        QTest::newRow("lossless is sq") << QStringList{"lossless"} << "sq";
        QTest::newRow("high is hq") << QStringList{"high"} << "hq";
        QTest::newRow("standard words") << QStringList{"标准音质"} << "standard";
        // A text that matches nothing does not end the search: flac is passed over and hq decides.
        QTest::newRow("unmatched then matched") << QStringList{"flac", "hq"} << "hq";
        QTest::newRow("nothing") << QStringList{"flac", "mp3"} << "";
    }
    void qqFirstMatchingTextDecides() {
        QFETCH(QStringList, texts);
        QFETCH(QString, badge);
        const auto t = P::resolveQqMusicPlaybackQualityBadgeType(texts);
        QCOMPARE(t ? P::name(*t) : QString(), badge);
    }

    void netEaseNormalisesAndOrdersRows_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("badge");
        QTest::newRow("sky") << QStringList{"SKY"} << "surround";
        QTest::newRow("dolby with brackets") << QStringList{"Dolby (Atmos)"} << "dolby";
        QTest::newRow("jymaster") << QStringList{"jy_master"} << "master";
        QTest::newRow("spatial audio") << QStringList{"Spatial Audio"} << "highDefinition";
        QTest::newRow("hires is lossless") << QStringList{"Hi-Res"} << "lossless";
        // The brackets here are the full-width characters, which have to be handled like the ASCII
        // ones in the Dolby row.
        QTest::newRow("full-width brackets") << QStringList{"高解析度无损（Hi-Res）"} << "lossless";
        QTest::newRow("exhigh") << QStringList{"exhigh"} << "exhigh";
        QTest::newRow("standard") << QStringList{"standard"} << "standard";
        // An empty text and an unmatched one are both passed over, and hq then maps to exhigh, a
        // name that differs from the word itself.
        QTest::newRow("later text decides") << QStringList{"", "flac", "hq"} << "exhigh";
        QTest::newRow("no match") << QStringList{"flac"} << "";
    }
    void netEaseNormalisesAndOrdersRows() {
        QFETCH(QStringList, texts);
        QFETCH(QString, badge);
        const auto t = P::resolveNetEasePlaybackQualityBadgeType(texts);
        QCOMPARE(t ? P::name(*t) : QString(), badge);
    }
};

// The guiless main creates only a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestStreamingQualityBadgePolicy)
#include "tst_streaming_quality_badge_policy.moc"
