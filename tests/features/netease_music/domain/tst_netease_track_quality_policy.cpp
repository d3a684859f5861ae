/*
 * Resolves song records, given as JSON, to one quality level and a separate Dolby flag. Level
 * words, bitrates, quality objects and tags may all name a level, so many rows hold two of them to
 * fix which one wins. The flag is checked on its own, because a Dolby song can still have an
 * ordinary level.
 */
#include "features/netease_music/domain/netease_track_quality_policy.h"
#include <QJsonDocument>
#include <QTest>

// One quality level and a Dolby flag from a song record's quality fields.
class TestNetEaseTrackQualityPolicy : public QObject {
    Q_OBJECT
    using P = NetEaseTrackQualityPolicy;

private slots:
    void resolvesLevelAndDolby_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("dolby");
        QTest::newRow("lossless with a Dolby Atmos tag")
            << QByteArray(R"({"maxBrLevel":"lossless","songTag":["Dolby Atmos"]})") << "lossless" << true;
        // 999000 is brought down to 999 before it is compared, while the next row's 1999 is taken
        // as it stands.
        QTest::newRow("bitrate in bits per second") << QByteArray(R"({"songMaxBr":999000})") << "lossless" << false;
        QTest::newRow("1999 is hires, not 2000") << QByteArray(R"({"songMaxBr":1999})") << "hires" << false;
        QTest::newRow("bitrate as text") << QByteArray(R"({"songMaxBr":"320"})") << "high" << false;
        // 96 is too low for a level, whereas 128 further down gives standard.
        QTest::newRow("a low bitrate names no level") << QByteArray(R"({"songMaxBr":96})") << "" << false;
        // The null sq must be skipped; its mere presence would otherwise compete with h.
        QTest::newRow("only a non-null h") << QByteArray(R"({"h":{"br":320000},"sq":null})") << "high" << false;
        QTest::newRow("a null sq contributes nothing") << QByteArray(R"({"sq":null})") << "" << false;
        // dlLevel comes second in the record, but jymaster stands higher in the level table than
        // exhigh, so it wins.
        QTest::newRow("table order beats candidate order")
            << QByteArray(R"({"plLevel":"exhigh","dlLevel":"jymaster"})") << "master" << false;
        // The word only has to contain a known one, not equal it.
        QTest::newRow("containment") << QByteArray(R"({"qualities":["jyeffectplus"]})") << "hifi" << false;
        QTest::newRow("hi-res spelled with a dash") << QByteArray(R"({"songTag":"Hi-Res"})") << "hires" << false;
        QTest::newRow("only sky") << QByteArray(R"({"qualities":["sky"]})") << "sky" << false;
        // Dolby sets the flag here but does not take the level from standard.
        QTest::newRow("ordinary level before the spatial one")
            << QByteArray(R"({"plLevel":"standard","qualities":["dolby"]})") << "standard" << true;
        // The bitrate outranks vivid, and vivid does not set the Dolby flag.
        QTest::newRow("bitrate before the spatial level")
            << QByteArray(R"({"songMaxBr":128,"qualities":["vivid"]})") << "standard" << false;
        // With nothing else to name a level, dolby becomes the level as well as the flag; the
        // blank tag is ignored.
        QTest::newRow("dolby alone") << QByteArray(R"({"songTag":[" DOLBY ",""]})") << "dolby" << true;
        QTest::newRow("nothing") << QByteArray(R"({"name":"S"})") << "" << false;
    }
    void resolvesLevelAndDolby() {
        QFETCH(QByteArray, record);
        QFETCH(QString, level);
        QFETCH(bool, dolby);
        const NetEaseTrackQualityInfo info = P::resolve(QJsonDocument::fromJson(record).object());
        QCOMPARE(info.level ? P::name(*info.level) : QString(), level);
        QCOMPARE(info.hasDolby, dolby);
        // A level's name must read back to the same level. Rows without a level are left out, as
        // they have no name to read.
        if (info.level) QCOMPARE(P::fromName(level), info.level);
    }
};

QTEST_GUILESS_MAIN(TestNetEaseTrackQualityPolicy)
#include "tst_netease_track_quality_policy.moc"
